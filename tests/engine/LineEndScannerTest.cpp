// The scanner finds line ends in bit masks, by AVX2 where the processor has
// it and by plain instructions everywhere: both must find exactly the ends a
// search unit by unit finds, and a line cut must give the same parts on
// either path however its text comes in stretches.

#include "engine/LineEndScanner.h"
#include "engine/TextCutters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<ScanPath> PathsOfThisProcessor()
{
    std::vector<ScanPath> paths { ScanPath::Plain };
    if (BestScanPath() == ScanPath::Avx2)
        paths.push_back(ScanPath::Avx2);
    return paths;
}

std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// The first line end at or after `from`, unit by unit.
size_t ReferenceNext(const std::string& text, size_t from, LineEnds ends)
{
    for (size_t at = from; at < text.size(); ++at) {
        if (ends == LineEnds::Lf && text[at] == '\n')
            return at;
        if (ends == LineEnds::Cr && text[at] == '\r')
            return at;
        if (ends == LineEnds::CrLf && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            return at;
    }
    return text.size();
}

// Text of whole UTF-8 characters with many line ends, blanks, zero bytes
// and lines long enough to run over the scanner's windows and chunks.
std::string MixedText(size_t size, uint32_t seed)
{
    const std::string kPieces[] = { "a", "\r", "\n", "\r\n", "\r\n", " ", "\xE3\x80\x80", "\xC2\xA0", "\xE6\x98\xA5",
        "\xF0\x9F\x98\x80", std::string(1, '\0'), "\r\r\n", "\n\r" };
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        const std::string& piece = kPieces[random() % std::size(kPieces)];
        // Now and then a long line.
        const size_t repeat = random() % 16 == 0 ? 40 + random() % 200 : 1;
        for (size_t i = 0; i < repeat; ++i)
            text += repeat > 1 ? kPieces[8] : piece;
    }
    return text;
}

TEST(LineEndScanner, FindsTheEndsASearchUnitByUnitFinds)
{
    const LineEnds kEnds[] = { LineEnds::CrLf, LineEnds::Cr, LineEnds::Lf };
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const std::string text = MixedText(9000 + seed * 37, seed);
        for (LineEnds ends : kEnds) {
            for (ScanPath path : PathsOfThisProcessor()) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << ", ends " << static_cast<int>(ends) << ", path "
                                                << static_cast<int>(path));
                LineEndScanner scanner(Bytes(text), ends, path);
                // Forwards, as a cut asks, and back again, which a new stretch's scanner never does but must bear.
                for (size_t from = 0; from <= text.size() + 1; from += 1 + from % 3)
                    ASSERT_EQ(scanner.Next(from), ReferenceNext(text, from, ends)) << "from " << from;
                for (size_t from : { size_t { 4100 }, size_t { 5 }, size_t { 4095 }, size_t { 64 } })
                    ASSERT_EQ(scanner.Next(from), ReferenceNext(text, from, ends)) << "from " << from;
                std::vector<std::pair<size_t, size_t>> lines;
                LineEndScanner fresh(Bytes(text), ends, path);
                fresh.ForEachLine(3, [&](size_t start, size_t end) {
                    lines.emplace_back(start, end);
                    return true;
                });
                std::vector<std::pair<size_t, size_t>> expected;
                const size_t length = ends == LineEnds::CrLf ? 2 : 1;
                for (size_t start = 3, end = ReferenceNext(text, start, ends); end < text.size();
                     start = end + length, end = ReferenceNext(text, start, ends))
                    expected.emplace_back(start, end);
                EXPECT_EQ(lines, expected);
            }
        }
    }
}

// Keeps the parts a cutter fills, as bytes.
class PartsSink {
public:
    using Point = size_t;

    void Open() { m_open = true; }
    bool IsOpen() const { return m_open; }
    void Append(std::span<const uint8_t> bytes) { m_part.append(bytes.begin(), bytes.end()); }
    Point Here() const { return m_part.size(); }
    void RollBack(Point point) { m_part.resize(point); }
    void Flush() { }
    void Finish()
    {
        parts.push_back(m_part);
        Discard();
    }
    void Discard()
    {
        m_part.clear();
        m_open = false;
    }

    std::vector<std::string> parts;

private:
    std::string m_part;
    bool m_open = false;
};

// The parts of a line cut of the text handed in stretches that end at `cuts`.
std::vector<std::string> CutLines(const std::string& text, const std::vector<size_t>& cuts, LineEnds ends, bool trim,
    ScanPath path)
{
    PartsSink sink;
    int32_t drawn = 0;
    LineCutter<Utf8Text, PartsSink> cutter(sink, ends,
        [&] {
            static constexpr int32_t kGoals[] = { 1, 3, 2, 40, 7 };
            return LinePartRule { kGoals[drawn++ % 5], trim };
        },
        path);
    size_t from = 0;
    for (size_t cut : cuts) {
        cutter.Feed(Bytes(text).subspan(from, cut - from));
        from = cut;
    }
    cutter.Feed(Bytes(text).subspan(from));
    cutter.End();
    return sink.parts;
}

// The same cut done plainly on the whole text: its lines joined by CR LF,
// without the blank ones, in parts of the numbers of lines drawn as each
// part's first line is read (a blank line read first draws anew).
std::vector<std::string> ReferenceLineParts(const std::string& text, LineEnds ends)
{
    const std::string end = ends == LineEnds::CrLf ? "\r\n" : ends == LineEnds::Cr ? "\r" : "\n";
    auto isBlank = [](std::string line) {
        for (const std::string blank : { "\xC2\xA0", "\xE3\x80\x80" }) {
            for (size_t at = line.find(blank); at != std::string::npos; at = line.find(blank))
                line.erase(at, blank.size());
        }
        return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<uint8_t>(c) <= 0x20; });
    };
    static constexpr int32_t kGoals[] = { 1, 3, 2, 40, 7 };
    std::vector<std::string> parts;
    std::string part;
    int32_t goal = 0;
    int32_t count = 0;
    size_t drawn = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t found = std::min(text.find(end, start), text.size());
        const std::string line = text.substr(start, found - start);
        start = found + end.size();
        if (count == 0)
            goal = kGoals[drawn++ % 5];
        if (isBlank(line))
            continue;
        part += (count > 0 ? "\r\n" : "") + line;
        if (++count == goal) {
            parts.push_back(part);
            part.clear();
            count = 0;
        }
    }
    if (count > 0)
        parts.push_back(part);
    return parts;
}

bool StartsCharacter(const std::string& text, size_t at)
{
    return at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80;
}

TEST(LineEndScanner, ALineCutGivesTheSamePartsOnEveryPathWhereverItsStretchesEnd)
{
    // A short text cut once at every character (a CR LF, a character and a
    // zero byte across the cut), and a long one cut in several places around
    // the scanner's chunks.
    using namespace std::string_literals;
    const std::string shortText = "ab\r\n\r\n  \r\ncd\xE3\x80\x80\r\n\xE6\x98\xA5\r\r\nx\0y\n\r\n\xC2\xA0\r\n"
                                  "\xE3\x80\x80\xE3\x80\x80z\r\n \rq\r\n\xE3\x80\x80\n\r\n\t\xC2\xA0\xE3\x80\x81\r\nlast"s;
    const std::string longText = MixedText(20000, 99);
    std::vector<std::vector<size_t>> shortCuts { {} };
    for (size_t at = 1; at < shortText.size(); ++at) {
        if (StartsCharacter(shortText, at))
            shortCuts.push_back({ at });
    }
    std::vector<std::vector<size_t>> longCuts { {} };
    for (size_t at : { size_t { 63 }, size_t { 64 }, size_t { 4095 }, size_t { 4097 }, size_t { 8191 } }) {
        while (!StartsCharacter(longText, at))
            ++at;
        longCuts.push_back({ at, at + 4096 + (at % 7) });
    }
    while (!StartsCharacter(longText, longCuts.back().back()))
        ++longCuts.back().back();
    for (LineEnds ends : { LineEnds::CrLf, LineEnds::Cr, LineEnds::Lf }) {
        for (bool trim : { false, true }) {
            for (const auto& [text, cutsList] : { std::pair { &shortText, &shortCuts }, std::pair { &longText, &longCuts } }) {
                const auto whole = CutLines(*text, {}, ends, trim, ScanPath::Plain);
                ASSERT_FALSE(whole.empty());
                if (!trim) {
                    ASSERT_EQ(whole, ReferenceLineParts(*text, ends)) << "ends " << static_cast<int>(ends);
                }
                for (const std::vector<size_t>& cuts : *cutsList) {
                    for (ScanPath path : PathsOfThisProcessor()) {
                        SCOPED_TRACE(testing::Message() << "ends " << static_cast<int>(ends) << ", trim " << trim
                                                        << ", path " << static_cast<int>(path) << ", text of "
                                                        << text->size() << ", first cut "
                                                        << (cuts.empty() ? 0 : cuts.front()));
                        ASSERT_EQ(CutLines(*text, cuts, ends, trim, path), whole);
                    }
                }
            }
        }
    }
}

}
