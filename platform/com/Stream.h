#pragma once

// Stand-in for the platform's stream interfaces and CreateStreamOnHGlobal,
// the stream over a global memory block through which the player loads its
// stored state. Reading past the end gives what is there (S_OK, fewer bytes);
// writing past the end grows the block. Left out of IStream: CopyTo, Commit,
// Revert, LockRegion, UnlockRegion and Clone, which nothing here calls.

#include "platform/com/GlobalMemory.h"
#include "platform/com/Unknown.h"

#include <cstdint>

namespace com {

class ISequentialStream : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
    using Base = IUnknown;

    // `read` (may be null) receives how many bytes came.
    virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG size, ULONG* written) = 0;
};

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;

// What Stat tells; the stream over a memory block has no name.
struct STATSTG {
    DWORD type = STGTY_STREAM;
    uint64_t cbSize = 0;
};

class IStream : public ISequentialStream {
  public:
    static constexpr IID kIid = make_guid("{0000000C-0000-0000-C000-000000000046}");
    using Base = ISequentialStream;

    // `new_position` (may be null) receives the position after the move.
    virtual HRESULT Seek(int64_t move, DWORD origin, uint64_t* new_position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
};

enum class DeleteOnRelease : uint8_t { No, Yes };

// A stream over `block` at position 0 (a new empty block when `block` is
// null). With DeleteOnRelease::Yes the stream frees the block when its last
// reference goes. E_INVALIDARG for a null `stream` or a handle naming no
// block, E_OUTOFMEMORY when no block can be made.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, DeleteOnRelease on_release, IStream** stream);

// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for
// any other stream.
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);

} // namespace com
