/*
 * Keeps memory blocks in one process-wide table and hands out each block's address as its handle.
 * The functions look a handle up in the table before touching the block, so an unknown handle is
 * compared but not dereferenced. They share the table's mutex, byte total and optional limit. That
 * mutex is not recursive, so code holding it must use the internal helpers and not call another
 * function of the public set.
 */
#include "platform/com/GlobalMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace com {

struct GlobalBlock {
    std::vector<uint8_t> bytes;
    // GlobalLock calls not yet matched by GlobalUnlock; while above zero, GlobalReAlloc refuses
    // the block.
    unsigned locks = 0;
};

namespace {

// The process's blocks: platform stand-in state, guarded like the platform's heap.
struct BlockTable {
    std::mutex mutex;
    std::map<const GlobalBlock*, std::unique_ptr<GlobalBlock>> blocks;
    // Sum of the sizes of the blocks in the table; allocation, resizing and freeing must each keep
    // it in step.
    std::size_t bytes_in_use = 0;
    std::optional<std::size_t> limit;
};

BlockTable& block_table() {
    static BlockTable table;
    return table;
}

// The caller must hold the table's mutex, and keep it for as long as it uses the returned pointer.
GlobalBlock* find(BlockTable& table, HGLOBAL handle) {
    auto it = table.blocks.find(handle);
    return it == table.blocks.end() ? nullptr : it->second.get();
}

// Testing `more` against the limit first keeps the unsigned subtraction from wrapping. With a
// limit of 100 and 80 in use, 30 more fails because 80 > 70.
bool fits(const BlockTable& table, std::size_t more) {
    return !table.limit || (more <= *table.limit && table.bytes_in_use <= *table.limit - more);
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    if (!fits(table, bytes))
        return nullptr;
    try {
        auto block = std::make_unique<GlobalBlock>();
        block->bytes.resize(bytes);
        // Taken before the move below empties `block`.
        HGLOBAL handle = block.get();
        table.blocks.emplace(handle, std::move(block));
        // Counted after the insertion, so an exception on the way leaves the total as it was.
        table.bytes_in_use += bytes;
        return handle;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL handle) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    GlobalBlock* block = find(table, handle);
    if (block == nullptr || block->bytes.empty())
        return nullptr;
    ++block->locks;
    return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL handle) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    GlobalBlock* block = find(table, handle);
    if (block == nullptr || block->locks == 0)
        return false;
    // Two locks give true and leave one; the last unlock gives false, the same answer as a bad
    // handle.
    return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL handle) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    GlobalBlock* block = find(table, handle);
    return block == nullptr ? 0 : block->bytes.size();
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, UINT) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    GlobalBlock* block = find(table, handle);
    // A locked block has handed out its address; moving it would leave that
    // address dangling.
    if (block == nullptr || block->locks > 0)
        return nullptr;
    std::size_t const old_size = block->bytes.size();
    // Growth alone is tested against the limit, so shrinking still works when a lowered limit is
    // already exceeded.
    if (bytes > old_size && !fits(table, bytes - old_size))
        return nullptr;
    try {
        block->bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
    // The old size is part of the total, so subtracting it first cannot wrap: 100 in use, resized
    // from 40 to 10, gives 70.
    table.bytes_in_use = table.bytes_in_use - old_size + bytes;
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    auto it = table.blocks.find(handle);
    if (it == table.blocks.end())
        return handle;
    // The size must be read before the erase destroys the block. Locks are not consulted, so
    // addresses from GlobalLock end here too.
    table.bytes_in_use -= it->second->bytes.size();
    table.blocks.erase(it);
    return nullptr;
}

bool is_global_block(HGLOBAL handle) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    return find(table, handle) != nullptr;
}

std::size_t global_blocks_in_use() {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    return table.blocks.size();
}

void set_global_memory_limit(std::optional<std::size_t> limit) {
    BlockTable& table = block_table();
    std::lock_guard lock(table.mutex);
    table.limit = limit;
}

} // namespace com
