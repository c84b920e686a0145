/*
 * Checks an allocator that has to place its blocks below 2 GiB, and the base class that sends new
 * and delete to it. LowLiveBlocks serves as the leak check: counts are compared with the one taken
 * at the start of the test, so blocks held elsewhere do not disturb it.
 */
#include "platform/LowMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>

namespace {

// The size is included so that the last byte lies low too; the end itself may equal 2^31.
bool Low(const void* p, std::size_t size) {
    return reinterpret_cast<std::uintptr_t>(p) + size <= (std::uintptr_t{1} << 31);
}

TEST(LowMemory, BlocksLieBelow2To31AlignedAndApart) {
    const std::size_t before = LowLiveBlocks();
    std::set<char*> blocks;
    for (std::size_t size : {1u, 8u, 16u, 100u, 1000u, 1024u, 5000u, 3000000u}) {
        auto* p = static_cast<char*>(LowAllocate(size));
        EXPECT_TRUE(Low(p, size)) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
        std::memset(p, 0xAB, size);  // the whole block is usable
        blocks.insert(p);
    }
    // A set drops duplicates, so a block handed out twice would leave fewer than eight entries.
    EXPECT_EQ(blocks.size(), 8u);
    EXPECT_EQ(LowLiveBlocks(), before + 8);
    for (char* p : blocks) LowFree(p);
    EXPECT_EQ(LowLiveBlocks(), before);
    LowFree(nullptr);
    EXPECT_EQ(LowLiveBlocks(), before);
}

TEST(LowMemory, FreedBlocksAreReused) {
    void* first = LowAllocate(40);
    LowFree(first);
    void* second = LowAllocate(40);
    EXPECT_EQ(first, second);
    LowFree(second);
}

TEST(LowMemory, MoreThanTheLowAreaHoldsIsBadAlloc) {
    const std::size_t before = LowLiveBlocks();
    // 3 GiB cannot fit below the 2 GiB limit. A failed request must not change the count either.
    EXPECT_THROW(LowAllocate(std::size_t{3} << 30), std::bad_alloc);
    EXPECT_THROW(LowAllocate(SIZE_MAX), std::bad_alloc);  // its rounded size would wrap to a small block
    EXPECT_EQ(LowLiveBlocks(), before);
}

// Inherits the allocation operators, so a plain new TNode takes its memory from the low area.
struct TNode : TLowMemoryObject {
    double Value = 1.5;
};

TEST(LowMemory, LowMemoryObjectsAreAllocatedLow) {
    const std::size_t before = LowLiveBlocks();
    auto* node = new TNode;
    EXPECT_TRUE(Low(node, sizeof(TNode)));
    EXPECT_EQ(node->Value, 1.5);
    EXPECT_EQ(LowLiveBlocks(), before + 1);
    delete node;
    EXPECT_EQ(LowLiveBlocks(), before);
}

}  // namespace
