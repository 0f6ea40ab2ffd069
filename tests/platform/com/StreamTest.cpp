/*
 * Exercises movable global memory blocks and the `IStream` laid over them, including growth,
 * seeking and failure under a memory limit. Tests share a fixture that compares the number of
 * blocks and live objects before and after. Who frees a block depends on the stream: with
 * `DeleteOnRelease::Yes` its last release does, otherwise the test must.
 */
#include "platform/com/Stream.h"
#include "platform/com/ComPtr.h"
#include "platform/com/GlobalMemory.h"
#include "platform/com/LiveObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace com;

class ComMemory : public ::testing::Test {
  protected:
    // Runs after the test body's local pointers are gone, so streams they held have been released
    // by now. The limit is process-wide state and is lifted first, so that a test that stops early
    // does not leave it to the next one.
    void TearDown() override {
        set_global_memory_limit(std::nullopt);
        EXPECT_EQ(global_blocks_in_use(), m_blocks_before) << "a memory block was not freed";
        EXPECT_EQ(m_check.leaked(), 0);
    }

    // A block holding `text`, as the host copies the stored state.
    HGLOBAL block_with(const std::string& text) {
        // The caller owns the block: it must free it or give it to a stream that deletes on
        // release.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
        EXPECT_NE(block, nullptr);
        std::memcpy(GlobalLock(block), text.data(), text.size());
        GlobalUnlock(block);
        return block;
    }

    // Taken when the fixture is built, before the test body allocates, so blocks that existed
    // earlier do not count as leaks.
    std::size_t m_blocks_before = global_blocks_in_use();
    LiveObjectCheck m_check;
};

// Asks for `ask` bytes and cuts the buffer to what was delivered. A short read is still S_OK, so
// the count is the sole sign of the end.
std::string read_all(IStream& stream, ULONG ask) {
    std::string out(ask, '\0');
    ULONG got = 0;
    EXPECT_EQ(stream.Read(out.data(), ask, &got), S_OK);
    out.resize(got);
    return out;
}

TEST_F(ComMemory, GlobalBlocksLockResizeAndFree) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 16, 0), 16) << "zero-filled";
    bytes[0] = 7;
    // Locks nest: this second lock gives the same address and needs an unlock of its own before
    // the block can be resized.
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE), nullptr) << "a locked block cannot move";
    EXPECT_FALSE(GlobalUnlock(block));
    // The result says whether the block is still locked, so the last valid unlock and one too many
    // both give false.
    EXPECT_FALSE(GlobalUnlock(block)) << "not locked at all";

    EXPECT_EQ(GlobalReAlloc(block, 32, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 32u);
    bytes = static_cast<uint8_t*>(GlobalLock(block));
    EXPECT_EQ(bytes[0], 7) << "contents kept";
    EXPECT_EQ(bytes[31], 0) << "growth zero-filled";
    GlobalUnlock(block);

    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "a freed handle names no block";
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

TEST_F(ComMemory, AllocationFailsPastTheMemoryLimit) {
    // The limit covers the sum of the blocks: 60 + 60 is refused although each would fit alone.
    set_global_memory_limit(100);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 60);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 60), nullptr);
    EXPECT_EQ(GlobalReAlloc(a, 101, GMEM_MOVEABLE), nullptr);
    // A refused resize leaves the old block valid at its old size, and it still has to be freed.
    EXPECT_EQ(GlobalSize(a), 60u);
    GlobalFree(a);
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 100);
    EXPECT_NE(b, nullptr) << "freed memory is available again";
    GlobalFree(b);
}

TEST_F(ComMemory, StreamReadsSeeksAndReadsPastTheEndGiveWhatIsThere) {
    HGLOBAL block = block_with("dOdU record bytes");
    ComPtr<IStream> stream;
    // From here the stream owns the block, so the test never calls `GlobalFree` on it.
    ASSERT_EQ(CreateStreamOnHGlobal(block, DeleteOnRelease::Yes, stream.put()), S_OK);
    EXPECT_EQ(read_all(*stream, 4), "dOdU") << "positioned at the first byte";
    EXPECT_EQ(read_all(*stream, 100), " record bytes") << "only what is there";
    EXPECT_EQ(read_all(*stream, 10), "") << "at the end: nothing, and still S_OK";

    uint64_t position = 99;
    EXPECT_EQ(stream->Seek(5, STREAM_SEEK_SET, &position), S_OK);
    EXPECT_EQ(position, 5u);
    EXPECT_EQ(read_all(*stream, 6), "record");
    // Counted back from the end: 17 - 6 = 11, where " bytes" begins. Reading it leaves the
    // position at 17, and the next seek goes back 12 to 5.
    EXPECT_EQ(stream->Seek(-6, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(read_all(*stream, 6), " bytes");
    EXPECT_EQ(stream->Seek(-12, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 5u);
    // 5 - 6 would be -1. A null position pointer is allowed when the caller does not want the
    // result.
    EXPECT_EQ(stream->Seek(-6, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION)
        << "before the start";
    EXPECT_EQ(stream->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 5u) << "a refused seek leaves the position";
    EXPECT_EQ(stream->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);

    STATSTG stat;
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.cbSize, 17u);

    stream = nullptr;
    EXPECT_FALSE(is_global_block(block)) << "delete-on-release freed the block";
}

TEST_F(ComMemory, StreamWritesGrowTheBlockWhichOutlivesTheStreamWithoutDeleteOnRelease) {
    HGLOBAL block = block_with("abc");
    {
        ComPtr<IStream> stream;
        ASSERT_EQ(CreateStreamOnHGlobal(block, DeleteOnRelease::No, stream.put()), S_OK);
        ULONG written = 0;
        // Seeking past the three bytes is allowed. The write then covers offsets 5 to 7, which
        // makes the block 8 bytes long and leaves a gap at 3 and 4.
        ASSERT_EQ(stream->Seek(5, STREAM_SEEK_SET, nullptr), S_OK);
        EXPECT_EQ(stream->Write("xyz", 3, &written), S_OK);
        EXPECT_EQ(written, 3u);
        HGLOBAL under = nullptr;
        EXPECT_EQ(GetHGlobalFromStream(stream.get(), &under), S_OK);
        // Growth keeps the handle, so the caller's own copy of it still names the block once the
        // stream is gone.
        EXPECT_EQ(under, block);
    }
    ASSERT_TRUE(is_global_block(block));
    ASSERT_EQ(GlobalSize(block), 8u);
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    // Both strings are given their length, since the zeros in the gap would otherwise end them
    // after "abc".
    EXPECT_EQ(std::string(bytes, 8), std::string("abc\0\0xyz", 8)) << "the gap is zero-filled";
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(ComMemory, StreamOnANewBlockAndFailures) {
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, DeleteOnRelease::Yes, stream.put()), S_OK);
    EXPECT_EQ(read_all(*stream, 4), "") << "a new block is empty";
    EXPECT_EQ(stream->Write("hello", 5, nullptr), S_OK);
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(read_all(*stream, 5), "hello");

    // Set below what is already in use: the existing five bytes stay, but any growth fails.
    set_global_memory_limit(0);
    // Starts at 9 so that the failed write must be seen to set it to zero.
    ULONG written = 9;
    EXPECT_EQ(stream->Write("more", 4, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(written, 0u);
    ComPtr<IStream> none;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, DeleteOnRelease::Yes, none.put()), E_OUTOFMEMORY);
    set_global_memory_limit(std::nullopt);

    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(freed);
    // A freed handle is an invalid argument, unlike a null one, which asks for a new block.
    EXPECT_EQ(CreateStreamOnHGlobal(freed, DeleteOnRelease::Yes, none.put()), E_INVALIDARG);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, DeleteOnRelease::Yes, nullptr), E_INVALIDARG);
    EXPECT_FALSE(none);
}

} // namespace
