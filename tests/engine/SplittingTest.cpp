/*
 * Tests that the engine's single-file split produces the right output files, byte for byte. Each
 * test writes a source under in/sub, sets a split mode and options on a TestEngine, and calls
 * SplitOneFile. It then reads back every file below the result folder and compares them. NewRun
 * has to open every case inside a loop: it clears earlier outputs and replaces the engine, so
 * options and counters from one case do not leak into the next. The cases cover all five split
 * modes, decoded versus raw input (input encoding "5"), part naming and name clashes, progress
 * hints, and moving originals to a backup folder.
 */
#include "engine/ArticleEngine.h"

#include "tests/support/HeadlessHost.h"
#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// Output files below the result folder, by path relative to it, with their bytes.
using Outputs = std::map<std::string, Bytes>;

// The group that Split passes to Choose together with the chosen mode.
const std::initializer_list<Option> kSplitModes { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
    Option::SplitByChars, Option::SplitBySeparator };
// The naming group. NewRun selects numbered names from it so that Parts can find report1, report2
// and so on.
const std::initializer_list<Option> kNamingModes { Option::PartNameNumbered, Option::PartNameSentence,
    Option::PartNameCustom };

// Copies the narrow string's bytes unchanged. No conversion is done.
Bytes Utf8(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Converts UTF-16 text to UTF-8 through CWString, for expected values written as u"" literals.
Bytes Utf8(std::u16string_view text)
{
    std::string utf8 = CWString(text).ToUtf8();
    return Bytes(utf8.begin(), utf8.end());
}

// Joins the pieces in order. Tests compare the result with the source to show that the parts lose
// and repeat nothing.
Bytes Concatenated(const std::vector<Bytes>& pieces)
{
    Bytes all;
    for (const Bytes& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

class Splitting : public ::testing::Test {
protected:
    Splitting()
    {
        // The default source lives in in/sub, so the folder must exist before the first Split. The
        // members are built before this body runs, so temp is ready here.
        std::filesystem::create_directories(temp.Native() / "in" / "sub");
        NewRun();
    }

    // A fresh engine, as at the start of a run, and no results yet.
    void NewRun()
    {
        // Clears outputs from any earlier case, so Written sees only this run's files.
        std::filesystem::remove_all(temp.Native() / "in" / "分割结果");
        engine = std::make_unique<TestEngine>();
        // Outputs mirror each source's path relative to this base, which is why their keys start
        // with "sub/".
        engine->State().progress.BaseFolder = temp.Path(u"in");
        engine->options.Choose(Option::PartNameNumbered, kNamingModes);
    }

    // Defaults to in/sub/report.txt, the source that Parts looks for.
    CWString Source(std::u16string_view name = u"report.txt") const { return temp.Path(u"in/sub/") + CWString(name); }

    // Splits a source holding these bytes in the given mode.
    void Split(const Bytes& content, Option mode, const CWString& source = {})
    {
        // An empty path means the default source.
        CWString path = source.IsEmpty() ? Source() : source;
        TempFolder::WriteBytes(path, content);
        engine->options.Choose(mode, kSplitModes);
        // The two numbers show up in the progress hint as "(first:second)".
        // OnlyPlacedPartsCountAndTheHintShowsTheCount calls with 5 and 2 and expects "(5:2)".
        engine->SplitOneFile(path, 1, 1);
    }

    Outputs Written() const
    {
        Outputs outputs;
        std::filesystem::path root = temp.Native() / "in" / "分割结果";
        // No result folder means no output, for example when every count was rejected.
        if (!std::filesystem::exists(root))
            return outputs;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // Only regular files count, so a directory standing in a part's way is never read as a
            // part.
            if (entry.is_regular_file())
                outputs[entry.path().lexically_relative(root).string()] = TempFolder::ReadBytes(PathFromNative(entry.path()));
        }
        return outputs;
    }

    // The parts of sub/report.txt in part order: report1, report2, ...
    std::vector<Bytes> Parts() const
    {
        Outputs outputs = Written();
        std::vector<Bytes> parts;
        // Stops at the first missing number. A gap drops every later part, and the check below
        // then catches it, along with any output that is not a numbered part.
        for (size_t number = 1; outputs.contains("sub/report" + std::to_string(number) + ".txt"); ++number)
            parts.push_back(outputs["sub/report" + std::to_string(number) + ".txt"]);
        EXPECT_EQ(parts.size(), outputs.size()) << "every output is a numbered part";
        return parts;
    }

    TempFolder temp;
    HeadlessHost host;
    // Keeps the headless host installed for the life of the fixture. Its pumps and title hints are
    // what the progress test reads.
    ScopedHost scoped { host };
    std::unique_ptr<TestEngine> engine;
};

}

TEST_F(Splitting, ByNumberOfPartsCutsTheCharactersEvenly)
{
    struct Case {
        const char16_t* count;
        std::vector<std::string> parts;
    };
    // Ten characters cut into n parts of ceil(10 / n) characters each. n = 3 gives 4, 4, 2. n = 4
    // gives 3, 3, 3, 1. n = 6 gives five parts of 2 and then one empty part. A count of zero, a
    // negative count or a non-numeric count writes nothing.
    const Case cases[] = {
        { u"3", { "abcd", "efgh", "ij" } },
        { u"4", { "abc", "def", "ghi", "j" } },
        { u"6", { "ab", "cd", "ef", "gh", "ij", "" } },
        { u"0", {} },
        { u"-2", {} },
        { u"几份", {} },
    };
    for (const Case& c : cases) {
        NewRun();
        engine->options.Set(Option::PartCount, c.count);
        Split(Utf8("abcdefghij"), Option::SplitByParts);
        std::vector<Bytes> expected;
        for (const std::string& part : c.parts)
            expected.push_back(Utf8(part));
        EXPECT_EQ(Parts(), expected) << CWString(c.count).ToUtf8();
    }
}

TEST_F(Splitting, MorePartsThanCharactersGivesEmptyParts)
{
    // With 100 parts over 10 characters, each part holds ceil(10 / 100) = 1 character. The first
    // ten parts hold one character each and the other ninety are empty. The empty parts still
    // count as outputs.
    engine->options.Set(Option::PartCount, u"100");
    Split(Utf8("abcdefghij"), Option::SplitByParts);
    std::vector<Bytes> parts = Parts();
    ASSERT_EQ(parts.size(), 100u);
    EXPECT_EQ(Concatenated(parts), Utf8("abcdefghij"));
    EXPECT_TRUE(std::all_of(parts.begin() + 10, parts.end(), [](const Bytes& part) { return part.empty(); }));
    EXPECT_EQ(engine->State().progress.OutputCount, 100);

    NewRun();
    engine->options.Set(Option::PartCount, u"3");
    Split({}, Option::SplitByParts);
    EXPECT_EQ(Parts(), std::vector<Bytes>(3)) << "an empty text gives its number of empty parts";
}

TEST_F(Splitting, PartsCarryTheSourceMarkInTheirEncoding)
{
    struct Case {
        const char* name;
        Bytes source;
        const char16_t* outputIndex; // "输出编码": 0 as read, 1 ANSI, 2 UTF-8, 3 UTF-16, 4 UTF-16BE
        Bytes firstPart;
    };
    // Two parts over four characters put two characters in the first part. Under "as read", a
    // source's byte-order mark starts the part. Converting to UTF-16BE writes that encoding's
    // mark. UTF-16 from an unmarked source gets none.
    const Case cases[] = {
        { "UTF-8 with mark", { 0xEF, 0xBB, 0xBF, 'a', 'b', 'c', 'd' }, u"0", { 0xEF, 0xBB, 0xBF, 'a', 'b' } },
        { "UTF-8 without mark", Utf8(u"中文ab"), u"0", Utf8(u"中文") },
        { "UTF-16LE with mark", { 0xFF, 0xFE, 'a', 0, 'b', 0, 'c', 0, 'd', 0 }, u"0", { 0xFF, 0xFE, 'a', 0, 'b', 0 } },
        { "UTF-16BE with mark", { 0xFE, 0xFF, 0, 'a', 0, 'b', 0, 'c', 0, 'd' }, u"0", { 0xFE, 0xFF, 0, 'a', 0, 'b' } },
        { "marked UTF-8 to UTF-16BE", { 0xEF, 0xBB, 0xBF, 'a', 'b', 'c', 'd' }, u"4", { 0xFE, 0xFF, 0, 'a', 0, 'b' } },
        { "unmarked UTF-8 to UTF-16", Utf8("abcd"), u"3", { 'a', 0, 'b', 0 } },
        { "unmarked UTF-8 to ANSI", Utf8(u"中文ab"), u"1", { 0xD6, 0xD0, 0xCE, 0xC4 } },
    };
    for (const Case& c : cases) {
        NewRun();
        engine->options.Set(Option::PartCount, u"2");
        // The numeric index becomes an encoding name, the same way the option's index would.
        engine->State().encodings.OutputEncodingName = OutputEncodingForIndex(CWString(c.outputIndex).ToInt());
        Split(c.source, Option::SplitByParts);
        std::vector<Bytes> parts = Parts();
        ASSERT_EQ(parts.size(), 2u) << c.name;
        EXPECT_EQ(parts[0], c.firstPart) << c.name;
    }
}

TEST_F(Splitting, BySizeCountsUnitsAndCutsTextByHalf)
{
    struct Case {
        const char16_t* size;
        const char16_t* unit;
        size_t textPart; // characters of the first text part; 0: no part
        size_t rawPart; // bytes of the first raw part; 0: no part
    };
    // Unit "1" multiplies by 1024, so 10 gives 10240 raw bytes. Decoded text counts two bytes per
    // character, which halves that to 5120 characters. Size 1.5 gives 1536 bytes and 768
    // characters. A size of zero or below writes nothing. A size beyond the 12000-byte text gives
    // one part holding everything.
    const Case cases[] = {
        { u"10", u"1", 5120, 10240 },
        { u"1.5", u"1", 768, 1536 },
        { u"0", u"1", 0, 0 },
        { u"-1", u"2", 0, 0 },
        { u"3", u"3", 12000, 12000 }, // three gigabytes: more than 32 bits can count
        { u"6000", u"9", 3000, 6000 }, // an unknown unit counts bytes
    };
    // 12000 ASCII bytes, so raw bytes and decoded characters line up one to one.
    std::string text(12000, 'x');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    for (const Case& c : cases) {
        for (bool raw : { false, true }) {
            NewRun();
            engine->options.Set(Option::PartSize, c.size);
            engine->options.Set(Option::SizeUnit, c.unit);
            // "5" reads the source as raw bytes. "0" decodes it as text.
            engine->options.Set(Option::InputEncoding, raw ? u"5" : u"0");
            Split(Utf8(text), Option::SplitBySize);
            std::vector<Bytes> parts = Parts();
            size_t per = raw ? c.rawPart : c.textPart;
            std::string label = CWString(c.size).ToUtf8() + (raw ? " raw" : " text");
            if (per == 0) {
                EXPECT_TRUE(parts.empty()) << label;
                continue;
            }
            // Part count is ceil(size / per). For example, 12000 / 5120 gives three parts of 5120,
            // 5120 and 1760.
            ASSERT_EQ(parts.size(), (text.size() + per - 1) / per) << label;
            EXPECT_EQ(parts[0].size(), per) << label;
            EXPECT_EQ(Concatenated(parts), Utf8(text)) << label;
        }
    }

    // One byte cuts raw bytes one by one but is half a character.
    for (bool raw : { false, true }) {
        // Unit "0" makes a size of 1 one byte. Raw input gives one part per byte. Text, where one
        // byte is half a character, writes nothing.
        NewRun();
        engine->options.Set(Option::PartSize, u"1");
        engine->options.Set(Option::SizeUnit, u"0");
        engine->options.Set(Option::InputEncoding, raw ? u"5" : u"0");
        Split(Utf8("abc"), Option::SplitBySize);
        EXPECT_EQ(Parts(), raw ? (std::vector<Bytes> { Utf8("a"), Utf8("b"), Utf8("c") }) : std::vector<Bytes> {});
    }
}

TEST_F(Splitting, ByLinesSkipsBlankLinesAndJoinsWithCrLf)
{
    struct Case {
        const char* name;
        std::u16string_view text;
        bool normalize;
        bool trim;
        const char16_t* lines;
        std::vector<std::u16string_view> parts;
    };
    // A line count of 2 gathers two non-blank lines per part, joined with CR LF. A bare LF is a
    // break only when there is no CR LF in the text or when line breaks are normalised. Trimming
    // strips spaces, tabs, U+3000 and U+00A0, which makes those lines blank. A goal of 0 still
    // takes one line per part.
    const Case cases[] = {
        { "blank lines never count", u"a\r\n\r\nb\r\n  \r\nc\r\nd\r\ne\r\n", false, false, u"2",
            { u"a\r\nb", u"c\r\nd", u"e" } },
        { "a lone LF stays inside a CR LF line", u"a\r\nb\nc\r\nd", false, false, u"1", { u"a", u"b\nc", u"d" } },
        { "normalised line ends", u"a\r\nb\nc\rd\n\re", true, false, u"1", { u"a", u"b", u"c", u"d", u"e" } },
        { "CR only", u"a\rb\rc", false, false, u"2", { u"a\r\nb", u"c" } },
        { "trimmed lines", u"  a \t\r\n\u3000\r\n\u00A0b", false, true, u"5", { u"a\r\nb" } },
        { "untrimmed lines keep their blanks", u"  a \t\r\n\u3000\r\n\u00A0b", false, false, u"5",
            { u"  a \t\r\n\u00A0b" } },
        { "a goal below one takes one line", u"a\nb", false, false, u"0", { u"a", u"b" } },
        { "only blank lines", u"\r\n \r\n", false, false, u"1", {} },
    };
    // UTF-8 kept as UTF-8 is cut as bytes, anything else as decoded text:
    // both give the same parts.
    struct Source {
        const char* name;
        const char16_t* inputEncoding;
        const char16_t* outputEncoding;
        bool mark;
        Bytes (*encode)(std::u16string_view);
    };
    // A marked source keeps its mark at the start of each part. A named source gets no mark.
    // UTF-16 written as UTF-8 gains a mark in each part.
    const Source sources[] = {
        { "marked UTF-8", u"", u"", true, [](std::u16string_view text) { return Utf8(u"\uFEFF" + std::u16string(text)); } },
        { "named UTF-8", u"UTF-8", u"UTF-8", false, [](std::u16string_view text) { return Utf8(text); } },
        { "UTF-16 to UTF-8", u"", u"UTF-8", true, [](std::u16string_view text) {
             // Little-endian UTF-16 behind its FF FE mark, low byte first.
             Bytes bytes { 0xFF, 0xFE };
             for (char16_t unit : text) {
                 bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
                 bytes.push_back(static_cast<uint8_t>(unit >> 8));
             }
             return bytes;
         } },
    };
    for (const Source& source : sources) {
        for (const Case& c : cases) {
            NewRun();
            engine->State().encodings.InputEncodingName = source.inputEncoding;
            engine->State().encodings.OutputEncodingName = source.outputEncoding;
            engine->options.Check(Option::SplitNormalizeLineBreaks, c.normalize);
            engine->options.Check(Option::SplitTrimLines, c.trim);
            // Equal lower and upper bounds make every part take exactly this many lines.
            engine->options.Set(Option::LineCount1, c.lines);
            engine->options.Set(Option::LineCount2, c.lines);
            Split(source.encode(c.text), Option::SplitByLines);
            std::vector<Bytes> expected;
            for (std::u16string_view part : c.parts)
                expected.push_back(Utf8(source.mark ? u"\uFEFF" + std::u16string(part) : std::u16string(part)));
            EXPECT_EQ(Parts(), expected) << source.name << ": " << c.name;
        }
    }
}

TEST_F(Splitting, ByLinesCutsCleanUtf8AsBytesOnlyWhenItIsReadAsUtf8)
{
    // A line of U+3000 is blank in UTF-8 but not in the system charset, so
    // the parts tell which way the text was read. Detection weighs each
    // byte of a four-byte character against the two- and three-byte ones.
    struct Case {
        const char* name;
        const char16_t* inputEncoding;
        std::u16string firstLine;
        size_t parts;
    };
    // Two four-byte characters weigh more than the three-byte evidence, so detection picks the
    // system charset and the U+3000 line stays as its own part. Nine three-byte characters tip
    // detection to UTF-8, and the blank line is dropped. A name or a mark settles the question
    // without detection.
    const Case cases[] = {
        { "four-byte characters outweigh", u"", u"😀😀", 3 },
        { "three-byte characters outweigh", u"", u"😀😀中中中中中中中中中", 2 },
        { "named UTF-8", u"UTF-8", u"😀😀", 2 },
        { "marked", u"", u"\uFEFF😀😀", 2 },
    };
    for (const Case& c : cases) {
        NewRun();
        engine->State().encodings.InputEncodingName = c.inputEncoding;
        engine->options.Set(Option::LineCount1, u"1");
        engine->options.Set(Option::LineCount2, u"1");
        // Three lines: the probe line, the U+3000 line, then x.
        Split(Utf8(c.firstLine + u"\r\n\u3000\r\nx"), Option::SplitByLines);
        std::vector<Bytes> parts = Parts();
        EXPECT_EQ(parts.size(), c.parts) << c.name;
        // Only the system-charset reading keeps the middle line, and it must keep that line's
        // bytes as they were.
        if (parts.size() == 3) {
            EXPECT_EQ(parts[1], Utf8(u"\u3000")) << c.name;
        }
    }
}

TEST_F(Splitting, ByLinesCutsUtf8BytesAsItCutsDecodedText)
{
    // Parts of clean UTF-8 are stretches of the source where their lines
    // follow one another, and gathered elsewhere: random texts with every
    // kind of line end and blank must give what decoding them gives.
    static constexpr const char16_t* kPieces[] = { u"a", u"中文", u"😀", u"b c", u" ", u"\t", u"\u3000", u"\u00A0",
        u"\r\n", u"\r\n", u"\r\n", u"\n", u"\r" };
    // Lines two bytes apart that still do not follow one another.
    static constexpr const char16_t* kFixedTexts[] = { u"a\r\rb\r\rc", u"a\n\nb\n\nc", u"a\r\n\rb\r\n\r\nc" };
    // A fixed seed makes every round the same on every run.
    std::mt19937 random(20240612);
    auto draw = [&](size_t high) { return std::uniform_int_distribution<size_t>(0, high)(random); };
    for (size_t round = 0; round < 40; ++round) {
        // The first three rounds use the fixed texts unchanged. The later rounds use up to 60
        // random pieces.
        std::u16string text = round < std::size(kFixedTexts) ? kFixedTexts[round] : u"";
        for (size_t piece = round < std::size(kFixedTexts) ? 0 : draw(60); piece > 0; --piece)
            text += kPieces[draw(std::size(kPieces) - 1)];
        // draw(2) is 0, 1 or 2, so each flag is on in about one round in three.
        const bool normalize = draw(2) == 0;
        const bool trim = draw(2) == 0;
        // The line goal is 1 to 4, the same for both bounds.
        const CWString lines = CWString::FromInt(static_cast<int32_t>(draw(3) + 1));
        auto split = [&](const char16_t* inputEncoding, const Bytes& content) {
            NewRun();
            engine->State().encodings.InputEncodingName = inputEncoding;
            engine->State().encodings.OutputEncodingName = u"UTF-8";
            engine->options.Check(Option::SplitNormalizeLineBreaks, normalize);
            engine->options.Check(Option::SplitTrimLines, trim);
            engine->options.Set(Option::LineCount1, lines);
            engine->options.Set(Option::LineCount2, lines);
            Split(content, Option::SplitByLines);
            return Parts();
        };
        Bytes utf16;
        for (char16_t unit : text)
            utf16.insert(utf16.end(), { static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8) });
        // Decoding from UTF-16 is the reference. Its parts carry no mark because the encoding is
        // named.
        std::vector<Bytes> decoded = split(u"UTF-16", utf16);
        std::vector<Bytes> marked = decoded;
        for (Bytes& part : marked)
            part.insert(part.begin(), { 0xEF, 0xBB, 0xBF });
        std::string label = CWString(text).ToUtf8() + (normalize ? " normalized" : "") + (trim ? " trimmed" : "");
        // Named UTF-8 must match the reference. Marked, detected UTF-8 must match it with EF BB BF
        // in front of each part.
        EXPECT_EQ(split(u"UTF-8", Utf8(text)), decoded) << label;
        EXPECT_EQ(split(u"", Utf8(u"\uFEFF" + text)), marked) << label;
    }
}

TEST_F(Splitting, ByLinesDecodesUtf8ThatIsNotWellFormed)
{
    // Malformed sequences become U+FFFD and the text ends at a zero byte,
    // exactly as when the text is decoded for any other split.
    engine->State().encodings.InputEncodingName = u"UTF-8";
    engine->options.Set(Option::LineCount1, u"1");
    engine->options.Set(Option::LineCount2, u"1");
    // Each line holds a different malformed sequence. The last line mixes well-formed sequences at
    // range edges with a truncated one. The zero byte before c ends the text, so c never appears.
    Split({ 'a', 0xFF, '\n', 0xED, 0xA0, 0x80, '\n', 0xC0, 0x80, '\n', 0xE0, 0x80, 0x80, '\n', 0xF4, 0x90, 0x80, 0x80,
              '\n', 0xE0, 0xA0, 0x80, 0xED, 0x9F, 0xBF, 0xF4, 0x8F, 0xBF, 0xBF, 0xE4, 0xB8, '\n', 'b', 0, 'c' },
        Option::SplitByLines);
    EXPECT_EQ(Parts(),
        (std::vector<Bytes> { Utf8(u"a\uFFFD"), Utf8(u"\uFFFD\uFFFD\uFFFD"), Utf8(u"\uFFFD\uFFFD"),
            Utf8(u"\uFFFD\uFFFD\uFFFD"), Utf8(u"\uFFFD\uFFFD\uFFFD\uFFFD"), Utf8(u"\u0800\uD7FF\U0010FFFF\uFFFD"), Utf8("b") }));
}

TEST_F(Splitting, ByLinesDrawsEachPartsLineCountInRange)
{
    std::string text;
    // 200 non-blank lines, with a blank line after every seventh.
    for (int32_t line = 1; line <= 200; ++line)
        text += "line " + std::to_string(line) + (line % 7 == 0 ? "\r\n\r\n" : "\r\n");
    engine->options.Set(Option::LineCount1, u"5");
    // The bounds are given high then low, and each part's line count must still fall between 3 and
    // 5.
    engine->options.Set(Option::LineCount2, u"3");
    Split(Utf8(text), Option::SplitByLines);
    std::vector<Bytes> parts = Parts();
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part(parts[i].begin(), parts[i].end());
        // Parts are joined with CR LF, so the count of LF bytes plus one is the number of lines.
        size_t lines = static_cast<size_t>(std::count(part.begin(), part.end(), '\n')) + 1;
        EXPECT_FALSE(part.ends_with("\r\n"));
        // The last part takes whatever is left and may be shorter than 3 lines.
        if (i + 1 < parts.size()) {
            EXPECT_TRUE(lines >= 3 && lines <= 5) << lines;
        }
        joined += part + "\r\n";
    }
    std::string nonBlank;
    for (int32_t line = 1; line <= 200; ++line)
        nonBlank += "line " + std::to_string(line) + "\r\n";
    // Rejoining the parts gives back every non-blank line in order and drops only the blank lines.
    EXPECT_EQ(joined, nonBlank);
}

TEST_F(Splitting, ByCharactersDrawsEachPartLength)
{
    std::string text;
    for (int32_t i = 0; i < 1000; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    engine->options.Set(Option::CharCount1, u"300");
    engine->options.Set(Option::CharCount2, u"500");
    Split(Utf8(text), Option::SplitByChars);
    std::vector<Bytes> parts = Parts();
    // 1000 characters at 300 to 500 per part need at least two parts.
    ASSERT_GE(parts.size(), 2u);
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        EXPECT_TRUE(parts[i].size() >= 300 && parts[i].size() <= 500) << parts[i].size();
    EXPECT_LE(parts.back().size(), 500u);
    EXPECT_EQ(Concatenated(parts), Utf8(text));

    // No character is torn in two: a surrogate pair stays whole.
    NewRun();
    // Bounds of zero cut one character per part. The emoji is a surrogate pair in UTF-16 and must
    // stay whole in its own part, and each part repeats the source's mark.
    engine->options.Set(Option::CharCount1, u"0");
    engine->options.Set(Option::CharCount2, u"0");
    Split(Utf8(u"\uFEFFa😀b"), Option::SplitByChars);
    EXPECT_EQ(Parts(), (std::vector<Bytes> { Utf8(u"\uFEFFa"), Utf8(u"\uFEFF😀"), Utf8(u"\uFEFFb") }));
}

TEST_F(Splitting, BySeparatorWritesTheNonBlankPiecesAsRead)
{
    struct Case {
        std::u16string_view text;
        const char16_t* separator;
        bool multi;
        std::vector<std::u16string_view> parts;
    };
    // Repeated separators leave empty pieces, which are dropped. With multiple separators, "|"
    // lists alternatives. Pieces holding only blanks are dropped and the others keep their spaces.
    // An empty separator cuts this text at its line ends.
    const Case cases[] = {
        { u"a###b######c", u"###", false, { u"a", u"b", u"c" } },
        { u"1y2x3", u"x|y", true, { u"1", u"2", u"3" } },
        { u" a ### \r\n ###b", u"###", false, { u" a ", u"b" } },
        { u"a\r\nb\r\n\r\nc", u"", false, { u"a", u"b", u"c" } },
    };
    for (const Case& c : cases) {
        NewRun();
        engine->options.SetDataText(Option::SeparatorText, c.separator);
        engine->options.Check(Option::MultipleSeparators, c.multi);
        Split(Utf8(c.text), Option::SplitBySeparator);
        std::vector<Bytes> expected;
        for (std::u16string_view part : c.parts)
            expected.push_back(Utf8(part));
        EXPECT_EQ(Parts(), expected) << CWString(c.text).ToUtf8();
    }
}

TEST_F(Splitting, RawInputCopiesBytesAndCutsOnlyByPartsOrSize)
{
    engine->options.Set(Option::InputEncoding, u"5");
    // Ten bytes in three parts gives ceil(10 / 3) = 4 bytes per part: 4, 4, 2. Marks and zero
    // bytes are copied unchanged.
    Bytes bytes { 0xEF, 0xBB, 0xBF, 0, 1, 2, 0xFF, 0xFE, 3, 4 };
    engine->options.Set(Option::PartCount, u"3");
    Split(bytes, Option::SplitByParts);
    EXPECT_EQ(Parts(), (std::vector<Bytes> { { 0xEF, 0xBB, 0xBF, 0 }, { 1, 2, 0xFF, 0xFE }, { 3, 4 } }));
    // The output file handle must not be left open after the split.
    EXPECT_FALSE(engine->State().batch.OutputFile.IsOpen());

    // Raw input has no characters to count, so line, character and separator modes write nothing.
    for (Option mode : { Option::SplitByLines, Option::SplitByChars, Option::SplitBySeparator }) {
        NewRun();
        engine->options.Set(Option::InputEncoding, u"5");
        Split(Utf8("a\r\nb\r\nc"), mode);
        EXPECT_TRUE(Written().empty());
    }

    // An empty source gives its number of empty parts; one that cannot be
    // opened is skipped, not cut into empty parts.
    NewRun();
    engine->options.Set(Option::InputEncoding, u"5");
    engine->options.Set(Option::PartCount, u"2");
    Split({}, Option::SplitByParts);
    EXPECT_EQ(Parts(), std::vector<Bytes>(2));
    NewRun();
    engine->options.Set(Option::InputEncoding, u"5");
    engine->options.Choose(Option::SplitByParts, kSplitModes);
    // Called directly because Split would create the file first.
    engine->SplitOneFile(temp.Path(u"in/sub/missing.bin"), 1, 1);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(engine->State().progress.OutputCount, 0);
}

TEST_F(Splitting, RawPartsLargerThanOneChunkAreCopiedWhole)
{
    engine->options.Set(Option::InputEncoding, u"5");
    engine->options.Set(Option::PartCount, u"2");
    // 34 MiB in two parts gives 17 MiB each. A marker byte every 4096 bytes makes misplaced or
    // repeated blocks show up when the parts are compared.
    Bytes bytes(34u << 20);
    for (size_t i = 0; i < bytes.size(); i += 4096)
        bytes[i] = static_cast<uint8_t>(i >> 12);
    Split(bytes, Option::SplitByParts);
    CByteBuffer first = CByteBuffer::FromFile(temp.Path(u"in/分割结果/sub/report1.txt"));
    CByteBuffer second = CByteBuffer::FromFile(temp.Path(u"in/分割结果/sub/report2.txt"));
    ASSERT_EQ(first.Size(), 17 << 20);
    first.Append(second.Bytes());
    // The two parts concatenated must equal the source exactly.
    EXPECT_TRUE(first.Vector() == bytes);
    EXPECT_EQ(engine->State().progress.OutputCount, 2);
}

TEST_F(Splitting, ReadOnlySourcesSplit)
{
    // The read-only mode never writes, so it needs no write permission.
    CWString path = Source(u"locked.bin");
    TempFolder::WriteBytes(path, Utf8("abcdef"));
    // A ReadOnly open must refuse writes and still read.
    rg_WenJianDouXieLei file;
    ASSERT_TRUE(file.Open(path, FileOpenMode::ReadOnly));
    EXPECT_FALSE(file.Write(Utf8("x")));
    EXPECT_EQ(file.Read(3), CByteBuffer(Utf8("abc")));
    file.Close();

    ::chmod(NativePath(path).c_str(), 0444);
    engine->options.Set(Option::InputEncoding, u"5");
    engine->options.Set(Option::PartCount, u"2");
    engine->options.Choose(Option::SplitByParts, kSplitModes);
    engine->SplitOneFile(path, 1, 1);
    Outputs outputs = Written();
    // The parts keep the source's name and extension, numbered before the extension.
    EXPECT_EQ(outputs["sub/locked1.bin"], Utf8("abc"));
    EXPECT_EQ(outputs["sub/locked2.bin"], Utf8("def"));
}

TEST_F(Splitting, NamesPartsAndPlacesThemBelowTheResultFolder)
{
    engine->options.Set(Option::PartCount, u"2");
    // FolderPerFile puts the parts in a folder named after the source, without its extension.
    engine->options.Check(Option::FolderPerFile);
    Split(Utf8("abcd"), Option::SplitByParts);
    EXPECT_EQ(Written(), (Outputs { { "sub/report/report1.txt", Utf8("ab") }, { "sub/report/report2.txt", Utf8("cd") } }));

    // A source without extension gives parts without one; a source outside
    // the base folder gets its own place below the result folder.
    NewRun();
    engine->options.Set(Option::PartCount, u"2");
    std::filesystem::create_directories(temp.Native() / "elsewhere");
    CWString outside = temp.Path(u"elsewhere/notes");
    Split(Utf8("abcd"), Option::SplitByParts, outside);
    // The absolute path of the outside folder, minus its first character, is mirrored below the
    // result folder.
    std::string mirrored = temp.Path(u"elsewhere").ToUtf8().substr(1);
    EXPECT_EQ(Written(), (Outputs { { mirrored + "/notes1", Utf8("ab") }, { mirrored + "/notes2", Utf8("cd") } }));
    // Splitting leaves the source as it was.
    EXPECT_EQ(TempFolder::ReadBytes(outside), Utf8("abcd"));
}

TEST_F(Splitting, CustomTitlesNeverOverwriteEachOtherWithinARun)
{
    engine->options.Choose(Option::PartNameCustom, kNamingModes);
    engine->options.Set(Option::PartCount, u"3");
    // Slashes in a title become full-width forms in the file name, so "../" cannot climb out of
    // sub. The batch title keeps them as given.
    engine->State().titles.MainTitles = rg_WenBenShuZuLei { u"甲/../../逃" };
    engine->State().titles.SubTitles = rg_WenBenShuZuLei { u"乙" };
    Split(Utf8("abc"), Option::SplitByParts);
    // Parts with the same title get " (2)", " (3)" added, in part order.
    EXPECT_EQ(Written(),
        (Outputs { { "sub/甲／..／..／逃，乙.txt", Utf8("a") }, { "sub/甲／..／..／逃，乙 (2).txt", Utf8("b") },
            { "sub/甲／..／..／逃，乙 (3).txt", Utf8("c") } }));
    EXPECT_EQ(engine->State().titles.BatchTitle, CWString(u"甲/../../逃，乙"));

    // Empty lists name every part after the separator text alone; with no
    // separator either, the part still gets a visible name.
    NewRun();
    engine->options.Choose(Option::PartNameCustom, kNamingModes);
    engine->options.Set(Option::TitleSeparator, u"");
    engine->options.Set(Option::PartCount, u"2");
    Split(Utf8("ab"), Option::SplitByParts);
    // With both lists and the separator empty, every part is named "_", and the clash rule still
    // applies.
    EXPECT_EQ(Written(), (Outputs { { "sub/_.txt", Utf8("a") }, { "sub/_ (2).txt", Utf8("b") } }));
}

TEST_F(Splitting, SentenceNamesComeFromThePartAndRawPartsAreNumbered)
{
    engine->options.Choose(Option::PartNameSentence, kNamingModes);
    engine->options.Set(Option::PartCount, u"1");
    // The part's text up to the first comma becomes its name.
    Split(Utf8(u"这是一个足够长的测试句子，用来做标题"), Option::SplitByParts);
    EXPECT_EQ(Written(), (Outputs { { "sub/这是一个足够长的测试句子.txt", Utf8(u"这是一个足够长的测试句子，用来做标题") } }));

    NewRun();
    engine->options.Choose(Option::PartNameSentence, kNamingModes);
    engine->options.Set(Option::InputEncoding, u"5");
    engine->options.Set(Option::PartCount, u"2");
    // Raw parts have no text to name them from, so they fall back to numbered names.
    Split(Utf8(u"这是一个足够长的测试句子，用来做标题"), Option::SplitByParts);
    EXPECT_EQ(Written().size(), 2u);
    EXPECT_TRUE(Written().contains("sub/report2.txt"));
}

TEST_F(Splitting, OutputsFromEarlierRunsAreReplaced)
{
    // A stale part from an earlier run stands where part 1 will be written.
    std::filesystem::create_directories(temp.Native() / "in" / "分割结果" / "sub");
    TempFolder::WriteBytes(temp.Path(u"in/分割结果/sub/report1.txt"), Utf8("old content"));
    engine->options.Set(Option::PartCount, u"1");
    Split(Utf8("new"), Option::SplitByParts);
    // The new part replaces the old file's bytes.
    EXPECT_EQ(Written(), (Outputs { { "sub/report1.txt", Utf8("new") } }));
}

TEST_F(Splitting, OnlyPlacedPartsCountAndTheHintShowsTheCount)
{
    // A folder in the way of the second part: the hint counts the parts as
    // they are written, and no part of the source is placed in the end.
    std::filesystem::create_directories(temp.Native() / "in" / "分割结果" / "sub" / "report2.txt");
    engine->State().progress.OutputCount = 30;
    engine->options.Set(Option::PartCount, u"3");
    TempFolder::WriteBytes(Source(), Utf8("abc"));
    engine->options.Choose(Option::SplitByParts, kSplitModes);
    // One pump per part is expected: three parts give three pumps.
    int64_t pumpsBefore = host.pumpCount;
    engine->SplitOneFile(Source(), 5, 2);
    EXPECT_EQ(engine->State().progress.OutputCount, 30);
    EXPECT_EQ(Written(), Outputs {});
    EXPECT_EQ(host.pumpCount - pumpsBefore, 3);
    ASSERT_EQ(host.titleHints.size(), 3u);
    // The hint counts from the starting total of 30, adding one per written part, from 31 up to
    // 33.
    EXPECT_EQ(host.titleHints[0].hint, CWString(u"(5:2) 已分割 31 个"));
    EXPECT_EQ(host.titleHints[2].hint, CWString(u"(5:2) 已分割 33 个"));
    // The last hint has no wait text.
    EXPECT_TRUE(host.titleHints[2].wait.IsEmpty());
}

TEST_F(Splitting, DeletingOriginalsMovesTheSourceIntoTheBackupFolder)
{
    engine->options.Check(Option::DeleteOriginals);
    // A count of zero writes no parts. The source is still moved.
    engine->options.Set(Option::PartCount, u"0");
    Split(Utf8("abc"), Option::SplitByParts);
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(std::filesystem::exists(NativePath(Source())));
    // The backup mirrors the source's path below in, under sub.
    EXPECT_EQ(TempFolder::ReadBytes(temp.Path(u"in/原文件备份/sub/report.txt")), Utf8("abc"));
}

TEST_F(Splitting, PartsOfDifferentSourcesNeverReplaceEachOther)
{
    // Part 91 of a3 and part 1 of a39 are both named a391: the later one
    // takes the next free name, and both keep their bytes.
    Bytes first(100, 'x');
    // Each part is one byte, so index 90 is part 91, the part named a391.
    first[90] = 'Q';
    const Bytes second(100, 'y');
    const char16_t* inputEncodings[] = { u"0", u"2", u"5" }; // detected, named UTF-8, raw bytes
    for (const char16_t* encoding : inputEncodings) {
        SCOPED_TRACE(CWString(encoding).ToUtf8());
        NewRun();
        engine->options.Set(Option::InputEncoding, encoding);
        engine->options.Set(Option::PartCount, u"100");
        Split(first, Option::SplitByParts, Source(u"a3.txt"));
        Split(second, Option::SplitByParts, Source(u"a39.txt"));
        const Outputs written = Written();
        // Nine clashes (a391 to a399) are renamed, not dropped, so all 200 parts remain.
        EXPECT_EQ(written.size(), 200u);
        EXPECT_EQ(written.at("sub/a391.txt"), Utf8("Q"));
        EXPECT_EQ(written.at("sub/a391 (2).txt"), Utf8("y"));
        EXPECT_EQ(written.at("sub/a399.txt"), Utf8("x"));
        EXPECT_EQ(written.at("sub/a399 (2).txt"), Utf8("y"));
        // a3 has no part 910, so part 10 of a39 keeps its plain name.
        EXPECT_EQ(written.at("sub/a3910.txt"), Utf8("y")) << "a name nothing took stays as it is";
    }
}
