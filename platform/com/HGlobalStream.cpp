/*
 * Presents a global memory block as a seekable stream. The stream keeps just the handle and a
 * position; size and address are asked for anew in each call, so changes made to the block through
 * its handle are seen. Each copy locks the block briefly and unlocks it again, because a block
 * left locked could not grow on a later write.
 */
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace com {

namespace {

class HGlobalStream final : public ComObject<IStream> {
  public:
    HGlobalStream(HGLOBAL block, DeleteOnRelease on_release)
        : m_block(block), m_on_release(on_release) {}

    // Applies to a block the caller passed in as well as to one made by CreateStreamOnHGlobal.
    ~HGlobalStream() override {
        if (m_on_release == DeleteOnRelease::Yes)
            GlobalFree(m_block);
    }

    HGLOBAL block() const { return m_block; }

    HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
        if (read != nullptr)
            *read = 0;
        if (buffer == nullptr)
            return STG_E_INVALIDPOINTER;
        uint64_t const total = GlobalSize(m_block);
        // A seek or a shrink can leave the position past the end, where the plain subtraction
        // would wrap. With 10 bytes, position 8 and a request for 5, 2 bytes are available.
        uint64_t const available = m_position < total ? total - m_position : 0;
        auto const count = static_cast<ULONG>(std::min<uint64_t>(size, available));
        // GlobalLock gives null for an empty block, which would otherwise turn a plain end of data
        // into a read fault.
        if (count > 0) {
            auto* bytes = static_cast<const uint8_t*>(GlobalLock(m_block));
            if (bytes == nullptr)
                return STG_E_READFAULT;
            std::memcpy(buffer, bytes + m_position, count);
            GlobalUnlock(m_block);
            m_position += count;
        }
        if (read != nullptr)
            *read = count;
        return S_OK;
    }

    HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
        if (written != nullptr)
            *written = 0;
        if (buffer == nullptr)
            return STG_E_INVALIDPOINTER;
        // Leaves before the growth step, so an empty write past the end does not enlarge the
        // block.
        if (size == 0)
            return S_OK;
        uint64_t const end = m_position + size;
        // Growing has to come before locking, since GlobalReAlloc refuses a locked block; a lock
        // held elsewhere therefore also ends in STG_E_MEDIUMFULL. Any gap reads as zeros: 4 bytes,
        // position 6 and a write of 2 give 8 bytes, with bytes 4 and 5 zero.
        if (end > GlobalSize(m_block)) {
            if (end > std::numeric_limits<std::size_t>::max() ||
                GlobalReAlloc(m_block, static_cast<std::size_t>(end), GMEM_MOVEABLE) == nullptr)
                return STG_E_MEDIUMFULL;
        }
        auto* bytes = static_cast<uint8_t*>(GlobalLock(m_block));
        if (bytes == nullptr)
            return STG_E_MEDIUMFULL;
        std::memcpy(bytes + m_position, buffer, size);
        GlobalUnlock(m_block);
        // Moved after the copy, so a failed write leaves the position where it was.
        m_position = end;
        if (written != nullptr)
            *written = size;
        return S_OK;
    }

    // Both range tests run before the position changes, so a refused seek leaves it and
    // `new_position` untouched. From position 10, a move of -4 gives 6 and a move of -11 is
    // refused.
    HRESULT Seek(int64_t move, DWORD origin, uint64_t* new_position) override {
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<int64_t>(m_position);
            break;
        case STREAM_SEEK_END:
            base = static_cast<int64_t>(GlobalSize(m_block));
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // Before the start is refused; past the end is allowed, and a write
        // there grows the block.
        if ((move < 0 && base + move < 0) ||
            (move > 0 && base > std::numeric_limits<int64_t>::max() - move))
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<uint64_t>(base + move);
        if (new_position != nullptr)
            *new_position = m_position;
        return S_OK;
    }

    // The position stays put even when the block shrinks below it; reads there then return no
    // bytes.
    HRESULT SetSize(uint64_t size) override {
        if (size > std::numeric_limits<std::size_t>::max() ||
            GlobalReAlloc(m_block, static_cast<std::size_t>(size), GMEM_MOVEABLE) == nullptr)
            return STG_E_MEDIUMFULL;
        return S_OK;
    }

    HRESULT Stat(STATSTG* stat, DWORD) override {
        if (stat == nullptr)
            return STG_E_INVALIDPOINTER;
        *stat = STATSTG{STGTY_STREAM, GlobalSize(m_block)};
        return S_OK;
    }

  private:
    // Stays valid across growth, because GlobalReAlloc resizes the block under the same handle.
    HGLOBAL m_block;
    DeleteOnRelease m_on_release;
    uint64_t m_position = 0;
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, DeleteOnRelease on_release, IStream** stream) {
    if (stream == nullptr)
        return E_INVALIDARG;
    *stream = nullptr;
    if (block == nullptr) {
        // Zero bytes suffice, as the first non-empty write grows the block.
        block = GlobalAlloc(GHND, 0);
        if (block == nullptr)
            return E_OUTOFMEMORY;
    } else if (!is_global_block(block)) {
        return E_INVALIDARG;
    }
    *stream = make<HGlobalStream>(block, on_release).detach();
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
    if (block == nullptr)
        return E_INVALIDARG;
    *block = nullptr;
    // Recognises this stream class by its runtime type; a null stream also yields null here. The
    // handle returned is still subject to the stream's release choice.
    auto* ours = dynamic_cast<HGlobalStream*>(stream);
    if (ours == nullptr)
        return E_INVALIDARG;
    *block = ours->block();
    return S_OK;
}

} // namespace com
