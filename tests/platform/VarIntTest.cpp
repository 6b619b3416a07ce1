/*
 * Tests the seven-bits-per-byte integer helpers: AppendVarInt writes a uint64_t in as many bytes
 * as VarIntSize reports, ReadVarInt reads one from a pointer, and ReadVarIntWithin reads one only
 * when it ends inside the given bytes and fits in 64 bits, moving the position past it only then.
 */
#include "platform/VarInt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

std::vector<unsigned char> Repeated(unsigned char byte, size_t count, std::vector<unsigned char> then = {})
{
    std::vector<unsigned char> bytes(count, byte);
    bytes.insert(bytes.end(), then.begin(), then.end());
    return bytes;
}

}

// Every number written is read back, by either reader, in the bytes it was written in.
TEST(VarInt, ReadsBackWhatWasWritten)
{
    // 127 and 128, and 16383 and 16384, sit where the size grows from one to two and from two to
    // three bytes; the largest value takes ten.
    for (const uint64_t value : { uint64_t { 0 }, uint64_t { 127 }, uint64_t { 128 }, uint64_t { 16383 },
             uint64_t { 16384 }, uint64_t { 1 } << 63, std::numeric_limits<uint64_t>::max() }) {
        std::vector<unsigned char> bytes;
        AppendVarInt(bytes, value);
        EXPECT_EQ(bytes.size(), VarIntSize(value)) << value;
        size_t at = 0;
        uint64_t read = 0;
        EXPECT_TRUE(ReadVarIntWithin(bytes, at, read));
        EXPECT_EQ(read, value);
        EXPECT_EQ(at, bytes.size()) << value;
        at = 0;
        // ReadVarInt has no end to check against, so it is given only complete numbers.
        EXPECT_EQ(ReadVarInt(bytes.data(), at), value);
    }
}

// Bytes read back from a disk give a number only where it ends within them
// and fits in 64 bits; otherwise nothing, and the place stays.
TEST(VarInt, ReadsBackOnlyNumbersThatEndWithinTheBytesAndFit)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t at;
        std::optional<uint64_t> value;
        size_t after;
    };
    // Nine full bytes carry 63 bits, leaving room for 0x01 alone in the tenth; 0x02 there, or a
    // tenth byte with its high bit set that asks for an eleventh, is rejected.
    const Case cases[] = {
        { "one byte, more after it", { 0x7F, 0xFF }, 0, 127, 1 },
        { "after other bytes", { 0xFF, 0x80, 0x01 }, 1, 128, 3 },
        { "ten bytes, the top bit in the tenth", Repeated(0xFF, 9, { 0x01 }), 0, std::numeric_limits<uint64_t>::max(), 10 },
        { "no bytes left", { 0x01 }, 1, std::nullopt, 1 },
        { "ending past the bytes", { 0x05, 0x80, 0x80 }, 1, std::nullopt, 1 },
        { "the tenth byte holding more than the top bit", Repeated(0xFF, 9, { 0x02 }), 0, std::nullopt, 0 },
        { "an eleventh byte", Repeated(0x80, 9, { 0x81, 0x00 }), 0, std::nullopt, 0 },
        { "bytes overwritten with 0xFF", Repeated(0xFF, 64), 0, std::nullopt, 0 },
    };
    for (const Case& c : cases) {
        size_t at = c.at;
        uint64_t value = 0;
        const bool read = ReadVarIntWithin(c.bytes, at, value);
        EXPECT_EQ(read ? std::optional(value) : std::nullopt, c.value) << c.what;
        EXPECT_EQ(at, c.after) << c.what;
    }
}
