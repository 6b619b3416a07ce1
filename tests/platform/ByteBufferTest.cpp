/*
 * Exercises CByteBuffer: its hash, UTF-16 text encoding, 32-bit and single-byte reads, forward and
 * backward search, in-place edits, clamped sub-ranges, capacity growth and equality. Positions out
 * of range give -1, false, 0 or an empty buffer rather than failing.
 */
#include "platform/CByteBuffer.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return { text.begin(), text.end() }; }

}

TEST(ByteBuffer, HashVectors)
{
    // The expected values follow one scheme: start from the length, multiply by 5 and add each
    // little-endian 32-bit word, do the same for the left-over byte, then clear bit 31. One 0xFF
    // byte gives 1 * 5 + 255 = 260.
    EXPECT_EQ(CByteBuffer::FromTextChars(u"abc").Hash(), 160566870);
    EXPECT_EQ(CByteBuffer().Hash(), 0);
    EXPECT_EQ(CByteBuffer({ 0xFF }).Hash(), (1 * 5 + 0xFF));
    // Four 0xFF bytes: 4 * 5 + 0xFFFFFFFF wraps to 19, bit 31 is dropped.
    EXPECT_EQ(CByteBuffer({ 0xFF, 0xFF, 0xFF, 0xFF }).Hash(), 19);
    // Five bytes: 5 * 5 plus the word 0x80000000, times 5 plus the tail byte 1, then masked.
    EXPECT_EQ(CByteBuffer({ 0, 0, 0, 0x80, 1 }).Hash(), static_cast<int32_t>(((5u * 5u + 0x80000000u) * 5u + 1u) & 0x7FFFFFFFu));
}

TEST(ByteBuffer, TextCharsAreLittleEndianCodeUnits)
{
    CByteBuffer bytes = CByteBuffer::FromTextChars(u"A中");
    EXPECT_EQ(bytes.Vector(), (std::vector<uint8_t> { 0x41, 0x00, 0x2D, 0x4E }));
    // ReadInt reads four bytes little-endian. At offset 1 only three remain, so it gives 0, as
    // does ByteAt one past the end.
    EXPECT_EQ(bytes.ReadInt(0), 0x4E2D0041);
    EXPECT_EQ(bytes.ReadInt(1), 0);
    EXPECT_EQ(bytes.ByteAt(3), 0x4E);
    EXPECT_EQ(bytes.ByteAt(4), 0);
}

TEST(ByteBuffer, SearchFromBothEnds)
{
    CByteBuffer buffer(Bytes("abcabcab"));
    auto bc = Bytes("bc");
    EXPECT_EQ(buffer.Find(bc), 1);
    EXPECT_EQ(buffer.Find(bc, 2), 4);
    // No match starts at 5 or later, and an offset past the end or a negative one also gives -1.
    EXPECT_EQ(buffer.Find(bc, 5), -1);
    EXPECT_EQ(buffer.Find(bc, 99), -1);
    EXPECT_EQ(buffer.Find(bc, -1), -1);
    EXPECT_EQ(buffer.FindLast(bc), 4);
    // With a limit of 3, the match at 4 is out of reach and the one at 1 is found.
    EXPECT_EQ(buffer.FindLast(bc, 3), 1);
    EXPECT_EQ(buffer.FindLast(bc, 0), -1);
    // A match ending on the last byte counts, while a needle longer than the buffer finds nothing.
    EXPECT_EQ(buffer.FindLast(Bytes("ab")), 6);
    EXPECT_EQ(buffer.FindLast(Bytes("abcabcabX")), -1);
}

TEST(ByteBuffer, EditsAtPositions)
{
    struct Case {
        const char* name;
        std::function<bool(CByteBuffer&)> edit;
        bool result;
        const char* expected;
    } cases[] = {
        { "insert middle", [](CByteBuffer& b) { return b.Insert(2, Bytes("XY")); }, true, "abXYcdef" },
        { "insert at end", [](CByteBuffer& b) { return b.Insert(6, Bytes("!")); }, true, "abcdef!" },
        { "insert past end", [](CByteBuffer& b) { return b.Insert(7, Bytes("!")); }, false, "abcdef" },
        { "replace shorter", [](CByteBuffer& b) { return b.Replace(1, 3, Bytes("Z")); }, true, "aZef" },
        { "replace past end", [](CByteBuffer& b) { return b.Replace(4, 99, Bytes("Z")); }, true, "abcdZ" },
        { "remove", [](CByteBuffer& b) { return b.Remove(0, 2); }, true, "cdef" },
        { "remove negative", [](CByteBuffer& b) { return b.Remove(-1, 2); }, false, "abcdef" },
        { "replace with own bytes", [](CByteBuffer& b) { return b.Replace(0, 1, std::span(b.Data() + 3, 3)); }, true, "defbcdef" },
    };
    // Each case starts from a fresh "abcdef". Replace(1, 3) drops three bytes from position 1, and
    // Replace(4, 99) clamps the count. The last case's source points into the buffer itself, yet
    // the inserted bytes are the old "def".
    for (const Case& c : cases) {
        CByteBuffer buffer(Bytes("abcdef"));
        EXPECT_EQ(c.edit(buffer), c.result) << c.name;
        // A refused edit must leave the bytes untouched.
        EXPECT_EQ(buffer.Vector(), Bytes(c.expected)) << c.name;
    }
}

TEST(ByteBuffer, SubRangesClamp)
{
    CByteBuffer buffer(Bytes("abcdef"));
    EXPECT_EQ(buffer.Left(2).Vector(), Bytes("ab"));
    EXPECT_EQ(buffer.Right(2).Vector(), Bytes("ef"));
    EXPECT_EQ(buffer.Right(99).Vector(), Bytes("abcdef"));
    // Mid keeps whatever exists from position 4 on, while a start past the end or a negative count
    // gives an empty buffer.
    EXPECT_EQ(buffer.Mid(4, 9).Vector(), Bytes("ef"));
    EXPECT_TRUE(buffer.Mid(9, 1).IsEmpty());
    EXPECT_TRUE(buffer.Left(-1).IsEmpty());
}

TEST(ByteBuffer, CapacityGrowsInStepsOfTheGrowthStep)
{
    CByteBuffer buffer;
    buffer.AppendByte(1);
    // The first append reserves one 64-byte step, a growth step of 1000 reserves 1000, and later
    // growth stays a multiple of the step.
    EXPECT_EQ(buffer.Vector().capacity(), 64u);
    CByteBuffer stepped;
    stepped.SetGrowthStep(1000);
    stepped.Append(Bytes("x"));
    EXPECT_EQ(stepped.Vector().capacity(), 1000u);
    for (int i = 0; i < 100000; ++i)
        buffer.AppendByte(static_cast<uint8_t>(i));
    EXPECT_EQ(buffer.Size(), 100001);
    EXPECT_EQ(buffer.Vector().capacity() % 64, 0u);
}

TEST(ByteBuffer, EqualityIncludesTheNullObjectBit)
{
    CByteBuffer a(Bytes("x"));
    CByteBuffer b(Bytes("x"));
    EXPECT_EQ(a, b);
    // The null-object flag alone makes two buffers with equal bytes unequal.
    b.SetNullObject(true);
    EXPECT_FALSE(a == b);
}
