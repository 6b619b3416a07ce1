/*
 * Checks that ReserveWholeBlock gives a byte vector, and a u16string, at least the asked capacity
 * for sizes from zero to 97 MiB, and that the reserved block can be resized and every 4093rd byte
 * written and read back.
 */
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(Memory, BlocksOfEverySizeAreReservedWhole)
{
    // The largest is made ready on several threads.
    for (size_t size : { size_t { 0 }, size_t { 100 }, size_t { 5 } << 20, size_t { 97 } << 20 }) {
        std::vector<uint8_t> block;
        ReserveWholeBlock(block, size);
        ASSERT_GE(block.capacity(), size);
        block.resize(size);
        for (size_t at = 0; at < size; at += 4093)
            block[at] = static_cast<uint8_t>(at);
        for (size_t at = 0; at < size; at += 4093)
            ASSERT_EQ(block[at], static_cast<uint8_t>(at)) << at;
    }
    std::u16string text;
    ReserveWholeBlock(text, size_t { 40 } << 20);
    EXPECT_GE(text.capacity(), size_t { 40 } << 20);
}
