// The ANSI code page decoded in pieces must give what the converter gives
// for the bytes whole, however the pieces fall: characters it looks up in
// its own table and characters it leaves to the converter alike.

#include "text/TextConverters.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::u16string InPieces(const Bytes& bytes, uint32_t seed, size_t longest)
{
    std::mt19937 draw(seed);
    AnsiPieceDecoder decoder;
    UninitializedUnits units;
    for (size_t at = 0; at < bytes.size();) {
        const size_t piece = std::min<size_t>(bytes.size() - at, 1 + draw() % longest);
        decoder.Decode(std::span(bytes).subspan(at, piece), at + piece == bytes.size(), units);
        at += piece;
    }
    return std::u16string(units.begin(), units.end());
}

std::u16string Whole(const Bytes& bytes)
{
    return AnsiBytesToText(bytes).Units();
}

// Every lead byte with every trail byte, each pair between plain letters.
Bytes EveryPair()
{
    Bytes bytes;
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        for (unsigned trail = 1; trail < 0x100; ++trail)
            bytes.insert(bytes.end(), { 'a', static_cast<uint8_t>(lead), static_cast<uint8_t>(trail) });
    }
    return bytes;
}

// Bytes drawn from everywhere but zero, leads and trails often.
Bytes Soup(uint32_t seed, size_t size)
{
    std::mt19937 draw(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = draw() % 3 == 0 ? static_cast<uint8_t>(1 + draw() % 0x7F) : static_cast<uint8_t>(0x80 + draw() % 0x80);
    return bytes;
}

}

TEST(AnsiPieceDecoder, PiecesDecodeAsTheWholeBytes)
{
    const std::u16string text = u"第一行：中文与English混排，标点。\r\n€ 😀 ㄅ ｱ 丂 ﹏ 末行";
    const CByteBuffer encoded = TextToAnsiBytes(text);
    struct Case {
        const char* label;
        Bytes bytes;
    };
    const Case cases[] = {
        { "text", Bytes(encoded.Bytes().begin(), encoded.Bytes().end()) },
        { "every pair", EveryPair() },
        { "soup", Soup(3, 20000) },
        { "a lead at the end", Bytes { 'a', 0xD6, 0xD0, 0xD6 } },
        { "a lead alone", Bytes { 0x81 } },
    };
    for (const Case& c : cases) {
        const std::u16string expected = Whole(c.bytes);
        for (size_t longest : { size_t { 1 }, size_t { 2 }, size_t { 7 }, size_t { 100 }, size_t { 1 } << 20 })
            EXPECT_EQ(InPieces(c.bytes, static_cast<uint32_t>(longest), longest), expected) << c.label << ", pieces up to " << longest;
    }
    // The text itself comes back, but for what the code page cannot hold.
    EXPECT_EQ(Whole(cases[0].bytes), std::u16string(u"第一行：中文与English混排，标点。\r\n€ ?? ㄅ ? 丂 ﹏ 末行"));
}
