#pragma once

// Stand-in for IPersist and IPersistStreamInit, through which a control loads
// the state it once saved of itself, or starts empty. Left out: IPersistStream
// (IPersistStreamInit without InitNew) and storage-based persistence.

#include "platform/com/Stream.h"
#include "platform/com/Unknown.h"

namespace com {

enum class ClearDirty : uint8_t { No, Yes };

class IPersist : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{0000010C-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

class IPersistStreamInit : public IPersist {
  public:
    static constexpr IID kIid = make_guid("{7FD52380-4E07-101B-AE2D-08002B2EC713}");
    using Base = IPersist;

    // S_OK when changed since the last save, S_FALSE when not.
    virtual HRESULT IsDirty() = 0;
    // Reads the state from the stream's current position.
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, ClearDirty clear_dirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
    // Starts without stored state.
    virtual HRESULT InitNew() = 0;
};

} // namespace com
