#include "platform/LowMemory.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace {

// Size classes of 16 bytes up to 1 KiB, carved from 1 MiB chunks; larger
// blocks get a mapping of their own. A header of 16 bytes keeps the size.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestSmall = 1024;
constexpr std::size_t kChunk = 1 << 20;

struct TFreeBlock {
    TFreeBlock* Next;
};

// A run compiles its worlds on its own thread while the window's thread lives on.
struct TArena {
    std::mutex Mutex;
    std::array<TFreeBlock*, kLargestSmall / kGranule + 1> FreeLists{};
    char* ChunkCursor = nullptr;
    char* ChunkEnd = nullptr;
    std::size_t Live = 0;
};

TArena& TheArena() {
    static TArena arena;
    return arena;
}

void* MapLow(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (reinterpret_cast<std::uintptr_t>(p) + bytes > (std::uintptr_t{1} << 31)) {
        munmap(p, bytes);
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

void* LowAllocate(std::size_t size) {
    // Nothing this large fits below 2^31; refusing it also keeps the rounding below from wrapping.
    if (size >= std::size_t{1} << 31) throw std::bad_alloc();
    TArena& arena = TheArena();
    const std::lock_guard lock(arena.Mutex);
    const std::size_t total = (size + kGranule - 1) / kGranule * kGranule + kGranule;
    char* block;
    if (total <= kLargestSmall) {
        TFreeBlock*& head = arena.FreeLists[total / kGranule];
        if (head) {
            block = reinterpret_cast<char*>(head);
            head = head->Next;
        } else {
            if (arena.ChunkCursor == nullptr ||
                arena.ChunkEnd - arena.ChunkCursor < static_cast<std::ptrdiff_t>(total)) {
                arena.ChunkCursor = static_cast<char*>(MapLow(kChunk));
                arena.ChunkEnd = arena.ChunkCursor + kChunk;
            }
            block = arena.ChunkCursor;
            arena.ChunkCursor += total;
        }
    } else {
        block = static_cast<char*>(MapLow(total));
    }
    *reinterpret_cast<std::size_t*>(block) = total;
    ++arena.Live;
    return block + kGranule;
}

void LowFree(void* p) noexcept {
    if (!p) return;
    TArena& arena = TheArena();
    const std::lock_guard lock(arena.Mutex);
    char* block = static_cast<char*>(p) - kGranule;
    const std::size_t total = *reinterpret_cast<std::size_t*>(block);
    --arena.Live;
    if (total <= kLargestSmall) {
        auto* freed = reinterpret_cast<TFreeBlock*>(block);
        freed->Next = arena.FreeLists[total / kGranule];
        arena.FreeLists[total / kGranule] = freed;
    } else {
        munmap(block, total);
    }
}

std::size_t LowLiveBlocks() noexcept {
    TArena& arena = TheArena();
    const std::lock_guard lock(arena.Mutex);
    return arena.Live;
}
