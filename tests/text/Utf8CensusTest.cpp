#include "platform/CByteBuffer.h"
#include "text/Encoding.h"
#include "text/TextBlocks.h"
#include "text/TextConverters.h"
#include "text/Utf8Census.h"
#include "text/Utf8Units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Clean by its definition: no zero byte, and decoding then encoding gives the bytes back.
bool RoundTrips(const Bytes& bytes)
{
    if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end())
        return false;
    return TextToUtf8Bytes(Utf8BytesToText(bytes).Units()).Vector() == bytes;
}

bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The UTF-8 test of detection written plainly: two- and three-byte sequences
// against the bytes that fit none.
int32_t WeighedPlainly(const Bytes& bytes)
{
    size_t size = bytes.size();
    size_t ascii = 0;
    size_t valid = 0;
    size_t invalid = 0;
    for (size_t at = 0; at < size;) {
        uint8_t lead = bytes[at];
        if (lead < 0x80) {
            ++ascii;
            ++at;
        } else if (at + 1 < size && (lead & 0xE0) == 0xC0 && IsContinuation(bytes[at + 1])) {
            ++valid;
            at += 2;
        } else if (at + 2 < size && (lead & 0xF0) == 0xE0 && IsContinuation(bytes[at + 1]) && IsContinuation(bytes[at + 2])) {
            ++valid;
            at += 3;
        } else {
            ++invalid;
            ++at;
        }
    }
    if (ascii == size)
        return 0;
    return valid > invalid ? 1 : 0;
}

// The two- and three-byte sequences and the stray bytes of the plain walk.
std::pair<size_t, size_t> PlainWeight(const Bytes& bytes)
{
    size_t valid = 0;
    size_t invalid = 0;
    for (size_t at = 0; at < bytes.size();) {
        const uint8_t lead = bytes[at];
        if (lead < 0x80) {
            ++at;
        } else if (at + 1 < bytes.size() && (lead & 0xE0) == 0xC0 && IsContinuation(bytes[at + 1])) {
            ++valid;
            at += 2;
        } else if (at + 2 < bytes.size() && (lead & 0xF0) == 0xE0 && IsContinuation(bytes[at + 1]) && IsContinuation(bytes[at + 2])) {
            ++valid;
            at += 3;
        } else {
            ++invalid;
            ++at;
        }
    }
    return { valid, invalid };
}

// Sequences that are faulty or lie at a border of the UTF-8 tables.
const Bytes kBorderSequences[] = { { 0x00 }, { 0x80 }, { 0xBF }, { 0xFF }, { 0xC0, 0x80 }, { 0xC1, 0xBF }, { 0xC2, 0x80 },
    { 0xDF, 0xC0 }, { 0xE0, 0x80, 0x80 }, { 0xE0, 0x9F, 0xBF }, { 0xE0, 0xA0, 0x80 }, { 0xED, 0x9F, 0xBF },
    { 0xED, 0xA0, 0x80 }, { 0xEF, 0xBF, 0xC0 }, { 0xF0, 0x80, 0x80, 0x80 }, { 0xF0, 0x8F, 0xBF, 0xBF },
    { 0xF0, 0x90, 0x80, 0x80 }, { 0xF4, 0x8F, 0xBF, 0xBF }, { 0xF4, 0x90, 0x80, 0x80 }, { 0xF5, 0x80, 0x80, 0x80 },
    { 0xE4, 0xB8 }, { 0xF0, 0x9F, 0x98 }, { 0xE4, 0xB8, 0xAD, 0xAD } };

// Buffers that stress the checks: bytes at every border of the UTF-8
// tables, well-formed text with faults put in, and long clean stretches
// (past the vector blocks, their lane sums and the bytewise stretches)
// with a fault near either end.
class BufferMaker {
public:
    Bytes Next()
    {
        switch (Draw(0, 4)) {
        case 0:
            return BorderBytes(Draw(0, 70));
        case 1:
            return Faulted(Text(Draw(0, 60)));
        case 2:
            return Text(Draw(0, 300));
        case 3:
            return WithOneFault(Text(Draw(1000, 4000)));
        default:
            return StraysThenText();
        }
    }

private:
    size_t Draw(size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(m_random); }

    Bytes BorderBytes(size_t count)
    {
        static constexpr uint8_t kBorders[] = { 0x00, 0x01, '\r', '\n', 'a', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
            0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF };
        Bytes bytes;
        for (size_t i = 0; i < count; ++i)
            bytes.push_back(kBorders[Draw(0, std::size(kBorders) - 1)]);
        return bytes;
    }

    // Characters of every length, the four-byte ones rarer, as text mostly
    // is; or two-byte characters only, the densest in sequences.
    Bytes Text(size_t characters, bool twoBytesOnly = false)
    {
        static constexpr char32_t kRanges[][2] = { { 0x01, 0x7F }, { 0x80, 0x7FF }, { 0x800, 0xD7FF }, { 0xE000, 0xFFFF },
            { 0x4E00, 0x9FFF }, { 0x10000, 0x10FFFF } };
        std::u32string text;
        for (size_t i = 0; i < characters; ++i) {
            size_t range = twoBytesOnly ? 1 : Draw(0, 20) == 0 ? 5 : Draw(0, 4);
            text.push_back(static_cast<char32_t>(Draw(kRanges[range][0], kRanges[range][1])));
        }
        Bytes bytes;
        for (char32_t c : text)
            AppendUtf8(bytes, c);
        return bytes;
    }

    static void AppendUtf8(Bytes& bytes, char32_t c)
    {
        if (c < 0x80) {
            bytes.push_back(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            bytes.insert(bytes.end(), { static_cast<uint8_t>(0xC0 | c >> 6), static_cast<uint8_t>(0x80 | (c & 0x3F)) });
        } else if (c < 0x10000) {
            bytes.insert(bytes.end(), { static_cast<uint8_t>(0xE0 | c >> 12), static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F)),
                                          static_cast<uint8_t>(0x80 | (c & 0x3F)) });
        } else {
            bytes.insert(bytes.end(), { static_cast<uint8_t>(0xF0 | c >> 18), static_cast<uint8_t>(0x80 | (c >> 12 & 0x3F)),
                                          static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F)), static_cast<uint8_t>(0x80 | (c & 0x3F)) });
        }
    }

    // Long stretches of stray bytes and of text whose balance tips either way.
    Bytes StraysThenText()
    {
        Bytes bytes = BorderBytes(Draw(0, 9000));
        Bytes text = Text(Draw(0, 6000), Draw(0, 1) == 0);
        bytes.insert(Draw(0, 1) == 0 ? bytes.end() : bytes.begin(), text.begin(), text.end());
        return bytes;
    }

    Bytes Faulted(Bytes bytes)
    {
        for (size_t faults = Draw(0, 2); faults > 0 && !bytes.empty(); --faults)
            Fault(bytes, Draw(0, bytes.size() - 1));
        return bytes;
    }

    // One sequence, faulty or at a border of the tables, anywhere in a
    // long text: the fault must be found wherever it lies.
    Bytes WithOneFault(Bytes bytes)
    {
        const Bytes& sequence = kBorderSequences[Draw(0, std::size(kBorderSequences) - 1)];
        size_t at = Draw(0, 3) == 0 ? Draw(0, 40) : Draw(0, 1) == 0 ? bytes.size() - Draw(0, 40) : Draw(0, bytes.size());
        // At a character border, so that only the sequence can be at fault.
        at = std::min(at, bytes.size());
        while (at < bytes.size() && (bytes[at] & 0xC0) == 0x80)
            ++at;
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), sequence.begin(), sequence.end());
        return bytes;
    }

    void Fault(Bytes& bytes, size_t at)
    {
        switch (Draw(0, 3)) {
        case 0:
            bytes[at] = static_cast<uint8_t>(Draw(0, 255));
            break;
        case 1:
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 2:
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(Draw(0x80, 0xFF)));
            break;
        default:
            bytes.resize(at);
            break;
        }
    }

    std::mt19937 m_random { 20240611 };
};

constexpr int kBuffers = 4000;

}

TEST(Utf8Census, IsCleanUtf8AgreesWithTheRoundTrip)
{
    const Bytes cases[] = {
        {},
        { 'a' },
        { 0 },
        { 0xC2, 0x80 },
        { 0xC1, 0xBF },
        { 0xE0, 0xA0, 0x80 },
        { 0xE0, 0x9F, 0xBF },
        { 0xED, 0x9F, 0xBF },
        { 0xED, 0xA0, 0x80 },
        { 0xF0, 0x90, 0x80, 0x80 },
        { 0xF0, 0x8F, 0xBF, 0xBF },
        { 0xF4, 0x8F, 0xBF, 0xBF },
        { 0xF4, 0x90, 0x80, 0x80 },
        { 0xF5, 0x80, 0x80, 0x80 },
        { 0xE4, 0xB8 },
        { 0x80 },
    };
    for (const Bytes& bytes : cases)
        EXPECT_EQ(IsCleanUtf8(bytes), RoundTrips(bytes)) << testing::PrintToString(bytes);
    // Each border sequence at each place of a text spanning several blocks of every width.
    for (const Bytes& sequence : kBorderSequences) {
        for (size_t at = 0; at <= 100; ++at) {
            Bytes bytes(130, 'a');
            std::copy(sequence.begin(), sequence.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
            ASSERT_EQ(IsCleanUtf8(bytes), RoundTrips(bytes)) << testing::PrintToString(bytes);
        }
    }
    BufferMaker maker;
    for (int i = 0; i < kBuffers; ++i) {
        Bytes bytes = maker.Next();
        ASSERT_EQ(IsCleanUtf8(bytes), RoundTrips(bytes)) << testing::PrintToString(bytes);
    }
}

TEST(Utf8Census, PiecesOfAnySizeGiveTheVerdictOfTheWhole)
{
    BufferMaker maker;
    std::mt19937 random(7);
    for (int i = 0; i < kBuffers / 4; ++i) {
        Bytes bytes = maker.Next();
        Utf8Census whole;
        whole.Add(bytes);
        whole.Finish();
        Utf8Census pieces;
        for (std::span<const uint8_t> rest(bytes); !rest.empty();) {
            size_t size = std::min(rest.size(), std::uniform_int_distribution<size_t>(0, 40)(random));
            pieces.Add(rest.first(size));
            rest = rest.subspan(size);
        }
        pieces.Finish();
        ASSERT_EQ(pieces.IsClean(), whole.IsClean()) << testing::PrintToString(bytes);
        if (whole.IsClean()) {
            ASSERT_EQ(pieces.LooksLikeUtf8(), whole.LooksLikeUtf8()) << testing::PrintToString(bytes);
            ASSERT_EQ(whole.Utf16Units(), Utf16UnitsOfUtf8(bytes)) << testing::PrintToString(bytes);
            ASSERT_EQ(pieces.Utf16Units(), Utf16UnitsOfUtf8(bytes)) << testing::PrintToString(bytes);
        }
    }
}

// Long stretches of ASCII are checked only for a zero byte and for a
// sequence before them that wants continuation bytes: a border sequence, a
// zero or a lone lead at every place around them, in a text of many
// stretches, is judged as the round trip judges it.
TEST(Utf8Census, AsciiStretchesAreJudgedAsTheRest)
{
    std::vector<Bytes> sequences(std::begin(kBorderSequences), std::end(kBorderSequences));
    sequences.insert(sequences.end(), { { 0x00 }, { 0xC3 }, { 0xE4 }, { 0xE4, 0xB8 }, { 0xF0, 0x9F, 0x98 }, { 0xC3, 0xA9 } });
    for (const Bytes& sequence : sequences) {
        for (size_t at = 0; at + sequence.size() <= 1100; ++at) {
            Bytes bytes(1100, 'a');
            std::copy(sequence.begin(), sequence.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
            Utf8Census census;
            census.Add(bytes);
            census.Finish();
            ASSERT_EQ(census.IsClean(), RoundTrips(bytes)) << testing::PrintToString(sequence) << " at " << at;
            if (census.IsClean()) {
                ASSERT_EQ(census.Utf16Units(), Utf16UnitsOfUtf8(bytes)) << testing::PrintToString(sequence) << " at " << at;
            }
        }
    }
}

// The wide check and the portable one give the same verdict and counts on
// the same bytes, handed whole or cut anywhere (inside a sequence, before a
// zero byte): long texts of every kind of character, ASCII stretches and,
// in some, a border sequence.
TEST(Utf8Census, BothPathsGiveTheSameVerdictAndCounts)
{
    const Bytes kCharacters[] = { { 'a' }, { '\r', '\n' }, { 0xC3, 0xA9 }, { 0xE4, 0xB8, 0xAD }, { 0xE3, 0x80, 0x80 },
        { 0xF0, 0x9F, 0x98, 0x80 } };
    std::mt19937 random(23);
    auto census = [](const Bytes& bytes, const std::vector<size_t>& cuts, Utf8Census::Path path) {
        Utf8Census counted(path);
        size_t from = 0;
        for (size_t cut : cuts) {
            counted.Add(std::span<const uint8_t>(bytes).subspan(from, cut - from));
            from = cut;
        }
        counted.Add(std::span<const uint8_t>(bytes).subspan(from));
        counted.Finish();
        return std::tuple { counted.IsClean(), counted.IsClean() ? counted.ShortSequences() : 0,
            counted.IsClean() ? counted.FourByteSequences() : 0, counted.IsClean() ? counted.Utf16Units() : 0 };
    };
    for (int text = 0; text < 60; ++text) {
        Bytes bytes;
        while (bytes.size() < 3000) {
            if (random() % 40 == 0)
                bytes.insert(bytes.end(), 100 + random() % 600, 'x');
            const Bytes& character = kCharacters[random() % std::size(kCharacters)];
            bytes.insert(bytes.end(), character.begin(), character.end());
        }
        if (text % 3 == 1) {
            const Bytes& border = kBorderSequences[random() % std::size(kBorderSequences)];
            std::copy(border.begin(), border.end(), bytes.begin() + static_cast<std::ptrdiff_t>(random() % 2990));
        }
        const auto whole = census(bytes, {}, Utf8Census::Path::Portable);
        ASSERT_EQ(std::get<0>(whole), RoundTrips(bytes)) << text;
        ASSERT_EQ(census(bytes, {}, Utf8Census::Path::Best), whole) << text;
        for (size_t cut = 1; cut < 80; cut += 1 + cut / 8) {
            const std::vector<size_t> cuts { cut, cut + 1, 1500 + cut, 2900 + cut % 7 };
            ASSERT_EQ(census(bytes, cuts, Utf8Census::Path::Best), whole) << text << " cut " << cut;
            ASSERT_EQ(census(bytes, cuts, Utf8Census::Path::Portable), whole) << text << " cut " << cut;
        }
    }
}

// The block cleaner checks a block for a zero byte by the UTF-8 check of
// its stretches, and searches only the bytes it carries on: a zero or a
// faulty sequence anywhere, in the carried bytes too, and blocks cut at
// every place give the text of the whole up to its first zero, decoded and
// encoded again, with its units where it was clean.
TEST(Utf8BlockCleaner, BlocksCutAnywhereGiveTheCleanTextUpToTheFirstZero)
{
    using namespace std::string_literals;
    const std::string kTexts[] = { "ab\xE4\xB8\xAD" "cd\xE4\x00\xB8xyz"s, "\xE4\xB8\xAD\xF0\x9F\x98\x80\xE4\xB8\x00"s,
        "\xC3\xA9\xC3\x00\xA9"s, "\xE4\xB8\xAD\xFF\xE4\xB8\xAD\xC3"s, "\xE4\xB8\xAD\xE3\x80\x80 abc\xF0\x9F\x98\x80"s,
        std::string(40, 'a') + "\xE4\xB8\xAD\x00"s + std::string(40, 'b') };
    for (const std::string& text : kTexts) {
        const Bytes bytes(text.begin(), text.end());
        const Bytes upToZero(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
        const Bytes expected = TextToUtf8Bytes(Utf8BytesToText(upToZero).Units()).Vector();
        for (size_t first = 0; first <= bytes.size(); ++first) {
            for (size_t second = first; second <= bytes.size(); second += 1 + (second - first) / 2) {
                Utf8BlockCleaner cleaner;
                Bytes cleaned;
                uint64_t units = 0;
                bool counted = true;
                const std::vector<std::pair<size_t, size_t>> blocks { { 0, first }, { first, second }, { second, bytes.size() } };
                for (size_t block = 0; block < blocks.size() && !cleaner.Ended(); ++block) {
                    const auto [from, to] = blocks[block];
                    for (const Utf8Stretch& stretch : cleaner.Clean(std::span(bytes).subspan(from, to - from), block + 1 == blocks.size())) {
                        cleaned.insert(cleaned.end(), stretch.begin(), stretch.end());
                        counted = counted && stretch.units.has_value();
                        units += stretch.units.value_or(0);
                    }
                }
                ASSERT_EQ(cleaned, expected) << testing::PrintToString(bytes) << " cut at " << first << ", " << second;
                if (counted) {
                    ASSERT_EQ(units, Utf16UnitsOfUtf8(expected)) << testing::PrintToString(bytes) << " cut at " << first;
                }
            }
        }
    }
}

// The units are counted by the wide check too, whose lane counts are summed
// every few thousand bytes: long clean texts of every kind of sequence.
TEST(Utf8Census, CountsTheUnitsOfLongCleanText)
{
    const Bytes kCharacters[] = { { 'a' }, { 0x7F }, { 0xC3, 0xA9 }, { 0xDF, 0xBF }, { 0xE4, 0xB8, 0xAD }, { 0xEF, 0xBF, 0xBF },
        { 0xF0, 0x9F, 0x98, 0x80 }, { 0xF4, 0x8F, 0xBF, 0xBF } };
    std::mt19937 random(11);
    for (size_t size : { size_t { 31 }, size_t { 64 }, size_t { 8161 }, size_t { 40000 } }) {
        Bytes bytes;
        while (bytes.size() < size) {
            const Bytes& character = kCharacters[random() % std::size(kCharacters)];
            bytes.insert(bytes.end(), character.begin(), character.end());
        }
        Utf8Census census;
        census.Add(bytes);
        census.Finish();
        ASSERT_TRUE(census.IsClean()) << size;
        EXPECT_EQ(census.Utf16Units(), Utf16UnitsOfUtf8(bytes)) << size;
        EXPECT_EQ(census.Utf16Units(), static_cast<uint64_t>(Utf8BytesToText(bytes).Length())) << size;
    }
}

TEST(Utf8Census, LooksLikeUtf8AgreesWithThePlainCount)
{
    BufferMaker maker;
    for (int i = 0; i < kBuffers; ++i) {
        Bytes bytes = maker.Next();
        ASSERT_EQ(LooksLikeUtf8(CByteBuffer(bytes)), WeighedPlainly(bytes)) << testing::PrintToString(bytes);
    }
    // Long clean text at the tipping point: every lead byte counts.
    Bytes twoByteText;
    for (int i = 0; i < 20000; ++i)
        twoByteText.insert(twoByteText.end(), { 0xC3, 0xA9 });
    for (int emojiCount : { 4999, 5000 }) {
        Bytes bytes = twoByteText;
        for (int i = 0; i < emojiCount; ++i)
            bytes.insert(bytes.end(), { 0xF0, 0x9F, 0x98, 0x80 });
        EXPECT_EQ(LooksLikeUtf8(CByteBuffer(bytes)), emojiCount < 5000 ? 1 : 0) << emojiCount;
    }
    // Four-byte sequences weigh four stray bytes each, in clean text too.
    Bytes emoji { 0xF0, 0x9F, 0x98, 0x80 };
    Bytes cjk { 0xE4, 0xB8, 0xAD };
    for (size_t cjkCount : { 3, 4, 5 }) {
        Bytes bytes = emoji;
        for (size_t i = 0; i < cjkCount; ++i)
            bytes.insert(bytes.end(), cjk.begin(), cjk.end());
        EXPECT_EQ(LooksLikeUtf8(CByteBuffer(bytes)), cjkCount > 4 ? 1 : 0) << cjkCount;
    }
}

TEST(Utf8Census, ALargeBufferIsJudgedInSharesAsOneWhole)
{
    // Large enough to be checked a share per thread, with shares on megabyte borders.
    constexpr size_t kSize = size_t { 65 } << 20;
    constexpr size_t kMegabyte = size_t { 1 } << 20;
    Bytes bytes(kSize, 'a');
    // Lead bytes in every share, and characters across share borders.
    size_t twoAndThree = 0;
    for (size_t at = 1000; at + 2 < kSize; at += 70001, ++twoAndThree)
        bytes[at] = 0xC3, bytes[at + 1] = 0xA9;
    for (size_t border = kMegabyte; border < kSize; border += kMegabyte, ++twoAndThree)
        bytes[border - 1] = 0xE4, bytes[border] = 0xB8, bytes[border + 1] = 0xAD;
    ASSERT_TRUE(IsCleanUtf8(bytes));

    for (size_t emoji : { twoAndThree / 4 - 1, (twoAndThree + 3) / 4 }) {
        Bytes weighed = bytes;
        for (size_t i = 0; i < emoji; ++i)
            weighed.insert(weighed.end(), { 0xF0, 0x9F, 0x98, 0x80 });
        EXPECT_EQ(LooksLikeUtf8(CByteBuffer(weighed)), twoAndThree > 4 * emoji ? 1 : 0) << emoji;
    }

    // A stray continuation, or a character cut short, in any share.
    for (size_t at : { 17 * kMegabyte, kSize / 2 + 3, kSize - 5 }) {
        uint8_t kept = bytes[at];
        bytes[at] = kept < 0x80 ? 0x80 : 'a';
        EXPECT_FALSE(IsCleanUtf8(bytes)) << at;
        bytes[at] = kept;
    }
}

// The weigher counts exactly what the plain walk counts, fed in pieces of
// any size: stray bytes are added up to the tipping point, where one more
// turns the verdict. A verdict given early, with bytes still to come, is the
// verdict on the whole.
TEST(Utf8Weigher, CountsWhatThePlainWalkCountsInPiecesOfAnySize)
{
    BufferMaker maker;
    std::mt19937 random(11);
    for (int i = 0; i < kBuffers / 2; ++i) {
        Bytes bytes = maker.Next();
        const auto [valid, invalid] = PlainWeight(bytes);
        // 0xFF is never part of a sequence: each adds one stray byte.
        const size_t strays = valid > invalid ? valid - invalid - 1 + std::uniform_int_distribution<size_t>(0, 1)(random) : 0;
        bytes.insert(bytes.end(), strays, 0xFF);
        const bool expected = valid > invalid + strays;
        const size_t maxPiece = std::uniform_int_distribution<size_t>(0, 1)(random) == 0 ? 5 : 200;
        Utf8Weigher weigher;
        std::optional<bool> early;
        for (std::span<const uint8_t> rest(bytes);;) {
            const size_t size = std::min(rest.size(), std::uniform_int_distribution<size_t>(0, maxPiece)(random));
            weigher.Add(rest.first(size), size == rest.size());
            rest = rest.subspan(size);
            if (!early)
                early = weigher.Verdict(rest.size());
            if (rest.empty())
                break;
        }
        ASSERT_EQ(weigher.Verdict(0), expected) << testing::PrintToString(bytes);
        if (early) {
            ASSERT_EQ(*early, expected) << testing::PrintToString(bytes);
        }
        ASSERT_EQ(weigher.OnlyAscii(), std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b < 0x80; }));
    }
}

// The count of UTF-16 units is what decoding gives, for clean text of every
// sequence length at every alignment and length around the vector blocks,
// and for any bytes it stays one per lead byte plus one per four-byte lead.
TEST(Utf16UnitsOfUtf8, CountsWhatDecodingGives)
{
    const std::u16string text = u"a中\u00e9\U0001F600b\r\n";
    const Bytes utf8 = TextToUtf8Bytes(text).Vector();
    Bytes long_;
    for (int32_t copy = 0; copy < 700; ++copy)
        long_.insert(long_.end(), utf8.begin(), utf8.end());
    for (size_t start = 0; start < 40; ++start) {
        for (size_t length : { size_t { 0 }, size_t { 15 }, size_t { 16 }, size_t { 17 }, size_t { 2031 }, size_t { 2032 }, size_t { 5000 } }) {
            // Whole characters only: the piece runs from a lead byte to before the next one.
            size_t from = start;
            while (from < long_.size() && IsContinuation(long_[from]))
                ++from;
            size_t to = std::min(long_.size(), from + length);
            while (to < long_.size() && IsContinuation(long_[to]))
                ++to;
            const Bytes piece(long_.begin() + static_cast<std::ptrdiff_t>(from), long_.begin() + static_cast<std::ptrdiff_t>(to));
            EXPECT_EQ(Utf16UnitsOfUtf8(piece), static_cast<uint64_t>(Utf8BytesToText(piece).Length()))
                << "from " << from << ", length " << length;
        }
    }
    std::mt19937 random(7);
    Bytes noise(100000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    uint64_t plain = 0;
    for (uint8_t byte : noise)
        plain += static_cast<uint64_t>(!IsContinuation(byte)) + static_cast<uint64_t>(byte >= 0xF0);
    EXPECT_EQ(Utf16UnitsOfUtf8(noise), plain);
}
