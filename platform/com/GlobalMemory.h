#pragma once

// Stand-in for the platform's global memory blocks (GlobalAlloc, GlobalLock,
// GlobalUnlock, GlobalSize, GlobalReAlloc, GlobalFree). A handle names a
// block kept in a process-wide table, so a stale or made-up handle is
// refused instead of followed. Blocks are always zero-filled. Left out:
// discardable blocks and the other GMEM flags, which are accepted and ignored.

#include "platform/com/Types.h"

#include <cstddef>
#include <optional>

namespace com {

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null when the memory is not available.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes, counting one lock more; null for a bad handle or an
// empty block.
void* GlobalLock(HGLOBAL block);
// False once the lock count is back at zero, or for a bad handle.
bool GlobalUnlock(HGLOBAL block);
// 0 for a bad handle.
std::size_t GlobalSize(HGLOBAL block);
// The same handle with the new size (contents kept, growth zero-filled), or
// null when the block is locked, the handle is bad or the memory is not there.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// Null on success; the handle itself when it names no block.
HGLOBAL GlobalFree(HGLOBAL block);

// Whether `block` names a block that has not been freed.
bool is_global_block(HGLOBAL block);

// Blocks allocated and not yet freed, for leak checks.
std::size_t global_blocks_in_use();

// Makes allocation fail once the bytes of all blocks would pass `limit`
// (no limit: nullopt), so tests can reproduce a machine out of memory.
void set_global_memory_limit(std::optional<std::size_t> limit);

} // namespace com
