// Splitting reads its source in blocks and writes each part as it fills. These
// tests hold it to a simple reference that reads the whole file, cuts the
// whole text and encodes each whole part, over every mode, encoding and kind
// of block edge, with blocks small enough that every edge falls everywhere.

#include "engine/ArticleEngine.h"

#include "platform/Random.h"
#include "platform/TextOps.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"
#include "text/Encoding.h"
#include "text/LineBreaks.h"
#include "text/LineReader.h"
#include "text/Random.h"
#include "text/SortedTextArray.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"
#include "text/TextFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::initializer_list<Option> kSplitModes { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
    Option::SplitByChars, Option::SplitBySeparator };
const std::initializer_list<Option> kNamingModes { Option::PartNameNumbered, Option::PartNameSentence,
    Option::PartNameCustom };
constexpr uint32_t kSeed = 4242;

// One way of cutting: the mode and its options, set on the engine's options.
struct CutSetup {
    const char* label;
    Option mode;
    std::vector<std::pair<Option, const char16_t*>> values;
    std::vector<std::pair<Option, bool>> checks;
};

const CutSetup kCuts[] = {
    { "3 parts", Option::SplitByParts, { { Option::PartCount, u"3" } }, {} },
    { "7 parts", Option::SplitByParts, { { Option::PartCount, u"7" } }, {} },
    { "size 7 B", Option::SplitBySize, { { Option::PartSize, u"7" }, { Option::SizeUnit, u"0" } }, {} },
    { "size 3 B", Option::SplitBySize, { { Option::PartSize, u"3" }, { Option::SizeUnit, u"0" } }, {} },
    { "size 0.04 KB", Option::SplitBySize, { { Option::PartSize, u"0.04" }, { Option::SizeUnit, u"1" } }, {} },
    { "1 line", Option::SplitByLines, { { Option::LineCount1, u"1" }, { Option::LineCount2, u"1" } },
        { { Option::SplitTrimLines, false }, { Option::SplitNormalizeLineBreaks, false } } },
    { "2-4 lines", Option::SplitByLines, { { Option::LineCount1, u"2" }, { Option::LineCount2, u"4" } },
        { { Option::SplitTrimLines, false }, { Option::SplitNormalizeLineBreaks, false } } },
    { "2-3 lines trimmed", Option::SplitByLines, { { Option::LineCount1, u"2" }, { Option::LineCount2, u"3" } },
        { { Option::SplitTrimLines, true }, { Option::SplitNormalizeLineBreaks, false } } },
    { "1-2 lines normalised", Option::SplitByLines, { { Option::LineCount1, u"1" }, { Option::LineCount2, u"2" } },
        { { Option::SplitTrimLines, false }, { Option::SplitNormalizeLineBreaks, true } } },
    { "2 lines trimmed and normalised", Option::SplitByLines,
        { { Option::LineCount1, u"2" }, { Option::LineCount2, u"2" } },
        { { Option::SplitTrimLines, true }, { Option::SplitNormalizeLineBreaks, true } } },
    { "1 character", Option::SplitByChars, { { Option::CharCount1, u"0" }, { Option::CharCount2, u"0" } }, {} },
    { "1-4 characters", Option::SplitByChars, { { Option::CharCount1, u"1" }, { Option::CharCount2, u"4" } }, {} },
    { "5-9 characters", Option::SplitByChars, { { Option::CharCount1, u"9" }, { Option::CharCount2, u"5" } }, {} },
    { "separator ##", Option::SplitBySeparator, { { Option::SeparatorText, u"##" } },
        { { Option::MultipleSeparators, false } } },
    { "separators x|##|y", Option::SplitBySeparator, { { Option::SeparatorText, u" x |##|y|" } },
        { { Option::MultipleSeparators, true } } },
    { "default separator", Option::SplitBySeparator, { { Option::SeparatorText, u"" } },
        { { Option::MultipleSeparators, false } } },
    { "default separators", Option::SplitBySeparator, { { Option::SeparatorText, u"\r\n" } },
        { { Option::MultipleSeparators, true } } },
};

// A cut of the table by its label, so that a row added to the table moves no test.
const CutSetup& CutNamed(std::string_view label)
{
    for (const CutSetup& cut : kCuts) {
        if (label == cut.label)
            return cut;
    }
    throw std::invalid_argument(std::string(label));
}

// Texts with the edges that matter: characters of two units, blanks of
// every kind, every line end and pairs of them, no line end at all.
std::vector<std::u16string> Texts()
{
    std::vector<std::u16string> texts {
        u"",
        u"a",
        u"😀",
        u"第一行\r\n　第二行 😀x\r\n\r\n  \r\n末行\u00A0",
        u"a\rb\nc\r\n\r\rd\n\ne 😀😀\r",
        u"x##y####z x|y\r\n## 中文##",
        u"无换行的一段文字😀，没有结尾",
    };
    // A longer text drawn from the same pieces.
    const std::u16string pieces[] = { u"\r", u"\n", u"\r\n", u" ", u"\u3000", u"\u00A0", u"中", u"a", u"😀", u"#",
        u"x", u"y", u"|", u"字" };
    std::mt19937 draw(7);
    std::u16string longer;
    while (longer.size() < 400)
        longer += pieces[draw() % std::size(pieces)];
    texts.push_back(longer);
    return texts;
}

// A source file: its bytes and the input encoding a run names for it.
struct Source {
    std::string label;
    Bytes bytes;
    CWString inputEncoding;
};

Bytes Encoded(const std::u16string& text, const char16_t* name, bool mark)
{
    CWString encoding = name;
    CByteBuffer bytes = BomForEncoding(encoding, mark ? 1 : 0);
    bytes.Append(EncodeText(CWString(text), encoding).Bytes());
    return Bytes(bytes.Bytes().begin(), bytes.Bytes().end());
}

// Bytes that are no well-formed text in any encoding: stray halves of UTF-8
// sequences and surrogate pairs, blanks and line ends, a zero now and then.
Bytes Scrambled(uint32_t seed, size_t size)
{
    const uint8_t alphabet[] = { 0x0D, 0x0A, 0x20, 0xE3, 0x80, 0x80, 0xC2, 0xA0, 0xF0, 0x9F, 0x98, 0x80, 0xE4, 0xB8,
        0xAD, 0x41, 0x23, 0xD8, 0x3D, 0xDE, 0xB0, 0xA1, 0x81, 0x7C, 0x78 };
    std::mt19937 draw(seed);
    Bytes bytes;
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(draw() % 97 == 0 ? 0 : alphabet[draw() % std::size(alphabet)]);
    return bytes;
}

std::vector<Source> Sources()
{
    std::vector<Source> sources;
    const std::vector<std::u16string> texts = Texts();
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string n = "text " + std::to_string(i);
        sources.push_back({ n + " UTF-8", Encoded(texts[i], u"UTF-8", false), u"" });
        sources.push_back({ n + " UTF-8 marked", Encoded(texts[i], u"UTF-8", true), u"UTF-8" });
        sources.push_back({ n + " GBK", Encoded(texts[i], u"ANSI", false), u"" });
        sources.push_back({ n + " GBK named", Encoded(texts[i], u"ANSI", false), u"ANSI" });
        sources.push_back({ n + " UTF-16 marked", Encoded(texts[i], u"UTF-16", true), u"" });
        sources.push_back({ n + " UTF-16", Encoded(texts[i], u"UTF-16", false), u"UTF-16" });
        sources.push_back({ n + " UTF-16BE marked", Encoded(texts[i], u"UTF-16BE", true), u"" });
    }
    const char16_t* names[] = { u"", u"ANSI", u"UTF-8", u"UTF-16", u"UTF-16BE" };
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        for (const char16_t* name : names)
            sources.push_back({ "scrambled " + std::to_string(seed) + " as " + CWString(name).ToUtf8(),
                Scrambled(seed, 150 + seed), name });
    }
    // A start that looks like UTF-8 where the whole file is detected as GBK:
    // a cut begun as UTF-8 must be done anew.
    Bytes mixed = Encoded(u"中文", u"UTF-8", false);
    const Bytes gbk = Encoded(texts[3] + texts[4] + texts[7], u"ANSI", false);
    mixed.insert(mixed.end(), gbk.begin(), gbk.end());
    sources.push_back({ "UTF-8 start, then GBK", mixed, u"" });
    // A zero byte ends a text; an odd last byte of UTF-16 is a unit of its own.
    sources.push_back({ "zero in UTF-8", Bytes { 'a', 'b', 0, 'c', 'd' }, u"UTF-8" });
    // The text's line end is what it holds before its zero: LF here, whatever follows.
    const Bytes zeroBeforeCrLf { 'a', '\n', 0xE4, 0xB8, 0xAD, '\n', 'b', 0, 'c', '\r', '\n', 'd', '\r', '\n', 'e' };
    sources.push_back({ "LF lines, zero, CR LF lines", zeroBeforeCrLf, u"UTF-8" });
    sources.push_back({ "LF lines, zero, CR LF lines, detected", zeroBeforeCrLf, u"" });
    sources.push_back({ "CR LF after an invalid byte", Bytes { 'a', 0xE4, '\r', '\n', 'b', 0xFF, '\n', 'c' }, u"UTF-8" });
    sources.push_back({ "odd UTF-16", Bytes { 'a', 0, 'b', 0, 'c' }, u"UTF-16" });
    sources.push_back({ "odd UTF-16BE", Bytes { 0, 'a', 0, 'b', 'c' }, u"UTF-16BE" });
    return sources;
}

// Sources left to detection that are clean UTF-8 for many blocks and turn
// late: into more GBK than they hold UTF-8, into a little GBK, after plain
// ASCII, after a zero byte (which ends the text, but not what detection
// weighs); and plain ASCII, which both encodings read alike.
std::vector<Source> TurningSources()
{
    const std::vector<std::u16string> texts = Texts();
    const Bytes gbk = Encoded(texts[3] + texts[4] + texts[7], u"ANSI", false);
    std::vector<Source> sources;
    Bytes turning = Encoded(texts[6], u"UTF-8", false);
    const Bytes more = Encoded(texts[7] + texts[7], u"ANSI", false);
    turning.insert(turning.end(), more.begin(), more.end());
    sources.push_back({ "UTF-8, then more GBK", turning, u"" });
    turning = Encoded(texts[7], u"UTF-8", false);
    const Bytes little = Encoded(texts[3], u"ANSI", false);
    turning.insert(turning.end(), little.begin(), little.end());
    sources.push_back({ "UTF-8, then a little GBK", turning, u"" });
    turning = Encoded(u"x##y####z x|y\r\n## ab##\r\n", u"UTF-8", false);
    turning.insert(turning.end(), gbk.begin(), gbk.end());
    sources.push_back({ "ASCII, then GBK", turning, u"" });
    sources.push_back({ "ASCII only", Encoded(u"x##y####z x|y\r\n## ab##\r\nline\r", u"UTF-8", false), u"" });
    turning = Encoded(u"ab\r\ncd", u"UTF-8", false);
    turning.push_back(0);
    turning.insert(turning.end(), gbk.begin(), gbk.end());
    sources.push_back({ "ASCII, zero, then GBK", turning, u"" });
    return sources;
}

// Texts of lines ended by LF or CR that turn late: a cut by lines takes LF
// for granted and finds out otherwise only at the CR, then CR, and finds
// out otherwise at the CR LF. With `many`, they hold
// more lines than parts may wait for, so that the line end is searched for
// apart when every line is a part.
std::vector<Source> LateCrSources(bool many)
{
    // After the CR, lines of the line end found, as many as the parts that
    // waited before it: a cut done anew draws its numbers again.
    std::u16string lines;
    std::u16string crLfLines;
    std::u16string crLines;
    for (int32_t line = 0; line < (many ? 1100 : 12); ++line) {
        const std::u16string number = CWString::FromInt(line).Units();
        lines += u"第" + number + u"行 😀\n";
        crLfLines += u"\n" + number + u"\r\n";
        crLines += u"  " + number + u"\r";
    }
    const std::pair<const char*, std::u16string> texts[] = {
        { "LF lines", lines },
        { "LF lines, then CR LF lines", lines + crLfLines },
        { "LF lines, then CR lines", lines + crLines },
        { "CR lines, then LF lines", crLines + lines },
        { "CR lines, then CR LF lines", crLines + crLfLines },
    };
    std::vector<Source> sources;
    for (const auto& [label, text] : texts) {
        sources.push_back({ std::string(label) + ", UTF-8", Encoded(text, u"UTF-8", false), u"UTF-8" });
        sources.push_back({ std::string(label) + ", detected", Encoded(text, u"UTF-8", false), u"" });
        sources.push_back({ std::string(label) + ", UTF-16 marked", Encoded(text, u"UTF-16", true), u"" });
        if (!many)
            sources.push_back({ std::string(label) + ", GBK", Encoded(text, u"ANSI", false), u"ANSI" });
    }
    return sources;
}

// The reference: the whole text, cut whole.

int32_t CutPoint(const CWString& text, int64_t position)
{
    const int64_t length = text.Length();
    position = std::clamp<int64_t>(position, 0, length);
    if (position > 0 && position < length && IsHighSurrogate(text[static_cast<int32_t>(position - 1)])
        && IsLowSurrogate(text[static_cast<int32_t>(position)]))
        ++position;
    return static_cast<int32_t>(position);
}

CWString Piece(const CWString& text, int32_t start, int32_t end)
{
    return end > start ? text.Mid(start, end - start) : CWString();
}

bool IsBlankText(const CWString& text)
{
    return std::all_of(text.Units().begin(), text.Units().end(), IsBlank);
}

std::vector<CWString> CutEvenly(const CWString& text, int64_t count, int64_t per)
{
    std::vector<CWString> parts;
    for (int64_t part = 0; part < count; ++part) {
        const int32_t start = CutPoint(text, part * per);
        const int32_t end = part == count - 1 ? text.Length() : CutPoint(text, (part + 1) * per);
        parts.push_back(Piece(text, start, end));
    }
    return parts;
}

std::vector<CWString> CutLines(CWString text, const EngineOptions& options)
{
    if (options.IsChecked(Option::SplitNormalizeLineBreaks))
        NormalizeLineBreaks(text);
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = text;
    reader.SetSeparators(CWString(), 0);
    std::vector<CWString> parts;
    CWString part;
    CWString line;
    int32_t lines = 0;
    int32_t goal = 0;
    while (reader.Position <= reader.LastIndex) {
        if (lines == 0)
            goal = RandomInRange(options.Number(Option::LineCount1), options.Number(Option::LineCount2));
        reader.ReadLine(line);
        if (options.IsChecked(Option::SplitTrimLines))
            TrimText(line, 0);
        if (IsBlankText(line))
            continue;
        if (!part.IsEmpty())
            part += u"\r\n";
        part += line;
        if (++lines >= goal) {
            parts.push_back(part);
            part.Clear();
            lines = 0;
        }
    }
    if (!part.IsEmpty())
        parts.push_back(part);
    return parts;
}

std::vector<CWString> CutCharacters(const CWString& text, const EngineOptions& options)
{
    std::vector<CWString> parts;
    for (int32_t start = 0; start < text.Length();) {
        const int32_t count = RandomInRange(options.Number(Option::CharCount1), options.Number(Option::CharCount2));
        const int32_t end = CutPoint(text, start + std::max(count, 1));
        parts.push_back(Piece(text, start, end));
        start = end;
    }
    return parts;
}

std::vector<CWString> CutSeparated(const CWString& text, const EngineOptions& options)
{
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = text;
    reader.SetSeparators(options.DataText(Option::SeparatorText), options.IsChecked(Option::MultipleSeparators) ? 1 : 0);
    std::vector<CWString> parts;
    CWString piece;
    while (reader.Position <= reader.LastIndex) {
        reader.ReadLine(piece);
        if (!IsBlankText(piece))
            parts.push_back(piece);
    }
    return parts;
}

std::vector<CWString> ReferenceCut(const CWString& text, const EngineOptions& options)
{
    const int64_t length = text.Length();
    if (options.IsChecked(Option::SplitByParts)) {
        const int64_t count = options.Number(Option::PartCount);
        return count < 1 ? std::vector<CWString>() : CutEvenly(text, count, (length + count - 1) / count);
    }
    if (options.IsChecked(Option::SplitBySize)) {
        const double unit = options.SelectedIndex(Option::SizeUnit) == 1 ? 1024.0 : 1.0;
        const auto per = static_cast<int64_t>(TextToNumber(options.Text(Option::PartSize)) * unit * 0.5);
        return per < 1 ? std::vector<CWString>() : CutEvenly(text, (length + per - 1) / per, per);
    }
    if (options.IsChecked(Option::SplitByLines))
        return CutLines(text, options);
    if (options.IsChecked(Option::SplitByChars))
        return CutCharacters(text, options);
    return CutSeparated(text, options);
}

// Each part as WriteTextFile writes it whole.
std::vector<Bytes> ReferenceParts(const CWString& path, const CWString& input, const CWString& output,
    const EngineOptions& options)
{
    CWString encoding = input;
    bool mark = false;
    const CWString text = ReadTextFile(path, encoding, &mark);
    if (!output.IsEmpty())
        encoding = output;
    PlatformSrand(kSeed);
    std::vector<Bytes> parts;
    for (const CWString& part : ReferenceCut(text, options)) {
        CByteBuffer bytes = TextToUtf16Bytes(part);
        CWString from = u"UTF-16";
        CWString name = encoding;
        ConvertCharset(bytes, from, name, 0);
        if (mark)
            bytes.Insert(0, BomForEncoding(name, 1).Bytes());
        parts.emplace_back(bytes.Bytes().begin(), bytes.Bytes().end());
    }
    return parts;
}

class SplitStreaming : public ::testing::Test {
protected:
    SplitStreaming() { std::filesystem::create_directories(temp.Native() / "in"); }

    void NewRun(size_t blockBytes)
    {
        std::filesystem::remove_all(temp.Native() / "in" / "分割结果");
        engine = std::make_unique<TestEngine>();
        engine->State().progress.BaseFolder = temp.Path(u"in");
        engine->Splitter().SetBlockBytes(blockBytes);
        engine->options.Choose(Option::PartNameNumbered, kNamingModes);
    }

    static void Apply(const CutSetup& cut, MemoryOptions& options)
    {
        options.Choose(cut.mode, kSplitModes);
        for (const auto& [option, value] : cut.values) {
            if (option == Option::SeparatorText)
                options.SetDataText(option, value);
            else
                options.Set(option, value);
        }
        for (const auto& [option, checked] : cut.checks)
            options.Check(option, checked);
    }

    std::vector<Bytes> SplitParts(const CWString& source)
    {
        RandomSeeded = 1;
        PlatformSrand(kSeed);
        engine->SplitOneFile(source, 1, 1);
        std::vector<Bytes> parts;
        const std::filesystem::path folder = temp.Native() / "in" / "分割结果";
        for (size_t number = 1;; ++number) {
            const std::filesystem::path part = folder / ("source" + std::to_string(number) + ".txt");
            if (!std::filesystem::exists(part))
                break;
            parts.push_back(TempFolder::ReadBytes(PathFromNative(part)));
        }
        size_t files = 0;
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                files += entry.is_regular_file() ? 1 : 0;
        }
        EXPECT_EQ(files, parts.size()) << "only numbered parts, no leftovers";
        return parts;
    }

    // Every source split every way of the mode, at every block size, each
    // time written in another output encoding, against the reference.
    void CheckCuts(Option mode)
    {
        CheckCuts(Sources(), { 1, 2, 3, 7, size_t { 4 } << 20 }, [mode](const CutSetup& cut) { return cut.mode == mode; });
    }

    void CheckCuts(const std::vector<Source>& sources, const std::vector<size_t>& blockSizes,
        const std::function<bool(const CutSetup&)>& wanted)
    {
        const char16_t* outputs[] = { u"", u"UTF-8", u"ANSI", u"UTF-16", u"UTF-16BE" };
        const CWString path = temp.Path(u"in/source.txt");
        size_t round = 0;
        for (const Source& source : sources) {
            TempFolder::WriteBytes(path, source.bytes);
            for (const CutSetup& cut : kCuts) {
                if (!wanted(cut))
                    continue;
                std::map<std::u16string, std::vector<Bytes>> expected;
                for (size_t blockBytes : blockSizes) {
                    const CWString output = outputs[round++ % std::size(outputs)];
                    NewRun(blockBytes);
                    Apply(cut, engine->options);
                    engine->State().encodings.InputEncodingName = source.inputEncoding;
                    engine->State().encodings.OutputEncodingName = output;
                    if (!expected.contains(output.Units()))
                        expected[output.Units()] = ReferenceParts(path, source.inputEncoding, output, engine->options);
                    ASSERT_EQ(SplitParts(path), expected[output.Units()])
                        << source.label << ", " << cut.label << ", blocks of " << blockBytes << ", written as \""
                        << output.ToUtf8() << "\"";
                }
            }
        }
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost scoped { host };
    std::unique_ptr<TestEngine> engine;
};

}

TEST_F(SplitStreaming, ByPartsEveryEncodingGivesTheWholeFileCutAtEveryBlockSize)
{
    CheckCuts(Option::SplitByParts);
}

TEST_F(SplitStreaming, BySizeEveryEncodingGivesTheWholeFileCutAtEveryBlockSize)
{
    CheckCuts(Option::SplitBySize);
}

TEST_F(SplitStreaming, ByLinesEveryEncodingGivesTheWholeFileCutAtEveryBlockSize)
{
    CheckCuts(Option::SplitByLines);
}

TEST_F(SplitStreaming, ByCharactersEveryEncodingGivesTheWholeFileCutAtEveryBlockSize)
{
    CheckCuts(Option::SplitByChars);
}

TEST_F(SplitStreaming, BySeparatorEveryEncodingGivesTheWholeFileCutAtEveryBlockSize)
{
    CheckCuts(Option::SplitBySeparator);
}

TEST_F(SplitStreaming, DetectionSettledByTheCutGivesTheSameParts)
{
    // The cut takes the encoding the first block suggests and finds out
    // otherwise many blocks in; every mode, with parts of a few characters.
    const std::set<std::string_view> cuts { "7 parts", "size 0.04 KB", "2-3 lines trimmed", "1-2 lines normalised",
        "5-9 characters", "separators x|##|y", "default separator" };
    CheckCuts(TurningSources(), { 1, 7, 64 }, [&](const CutSetup& cut) { return cuts.contains(cut.label); });
}

TEST_F(SplitStreaming, ALineEndTakenForGrantedGivesTheSameParts)
{
    // Parts cut before the CR shows wait and are dropped, and the numbers
    // they drew are drawn again; many waiting parts settle the line end apart.
    const std::set<std::string_view> cuts { "1 line", "2-4 lines", "2-3 lines trimmed" };
    CheckCuts(LateCrSources(false), { 3, 64, size_t { 4 } << 20 }, [&](const CutSetup& cut) { return cuts.contains(cut.label); });
    CheckCuts(LateCrSources(true), { 64 }, [](const CutSetup& cut) { return cut.label == std::string_view("1 line"); });
    // CR taken for granted, and the one CR LF read in two stretches: blocks
    // of three bytes end "a\rb", "\rc\r", "\nd\r", "e".
    const Bytes oneCrLf = Encoded(u"a\rb\rc\r\nd\re", u"UTF-8", false);
    CheckCuts({ { "CR lines, one CR LF", oneCrLf, u"UTF-8" }, { "CR lines, one CR LF, detected", oneCrLf, u"" } }, { 3 },
        [](const CutSetup& cut) { return cut.label == std::string_view("1 line"); });
}

TEST_F(SplitStreaming, RawPartsAreTheBytesCutEvenlyAtEveryBlockSize)
{
    Bytes bytes = Scrambled(9, 1000);
    const CWString path = temp.Path(u"in/source.txt");
    TempFolder::WriteBytes(path, bytes);
    struct Case {
        const CutSetup& cut;
        int64_t count;
        int64_t per;
    };
    const Case cases[] = { { CutNamed("3 parts"), 3, 334 }, { CutNamed("7 parts"), 7, 143 }, { CutNamed("size 7 B"), 143, 7 },
        { CutNamed("size 0.04 KB"), 25, 40 } };
    for (const Case& c : cases) {
        for (size_t blockBytes : { size_t { 1 }, size_t { 5 }, size_t { 64 }, size_t { 4 } << 20 }) {
            NewRun(blockBytes);
            Apply(c.cut, engine->options);
            engine->options.Set(Option::InputEncoding, u"5");
            std::vector<Bytes> expected;
            for (int64_t part = 0; part < c.count; ++part) {
                const auto start = static_cast<size_t>(std::min<int64_t>(part * c.per, 1000));
                const auto end = static_cast<size_t>(part == c.count - 1 ? 1000 : std::min<int64_t>((part + 1) * c.per, 1000));
                expected.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.begin() + static_cast<std::ptrdiff_t>(end));
            }
            EXPECT_EQ(SplitParts(path), expected) << c.cut.label << ", blocks of " << blockBytes;
        }
    }
}

TEST_F(SplitStreaming, APartShowsUnderItsNameOnlyOnceItIsWhole)
{
    // Parts of several blocks each, written a block at a time: whenever the
    // window's messages are processed (where a stop press lands), every part
    // in the folder is whole and nothing half written lies under a part's name.
    std::string text;
    for (int32_t line = 0; line < 400; ++line)
        text += "第" + std::to_string(line) + "行，一些文字。\r\n";
    const CWString path = temp.Path(u"in/source.txt");
    TempFolder::WriteBytes(path, Bytes(text.begin(), text.end()));
    NewRun(16);
    Apply(CutNamed("3 parts"), engine->options);
    const std::vector<Bytes> expected = ReferenceParts(path, u"", u"", engine->options);
    const std::filesystem::path folder = temp.Native() / "in" / "分割结果";
    size_t checks = 0;
    host.onPump = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("."))
                continue;
            const size_t number = std::stoul(name.substr(6));
            ASSERT_LE(number, expected.size());
            EXPECT_EQ(TempFolder::ReadBytes(PathFromNative(entry.path())), expected[number - 1]) << name;
        }
        ++checks;
    };
    EXPECT_EQ(SplitParts(path), expected);
    EXPECT_EQ(checks, expected.size());
}

TEST_F(SplitStreaming, ASourceThatGrowsWhileItIsSplitGivesNoPartAndStays)
{
    // Another program appends to the source after the first part is
    // written; the last block read would take the start of what it appends,
    // cut inside a character or a surrogate pair by the block's edge. Nor
    // can a source that changed be told from one written anew: none of its
    // parts is placed, and it stays as the other program left it.
    struct Case {
        const char* label;
        std::u16string text;
        const char16_t* encoding;
        const char16_t* inputEncoding;
    };
    const Case cases[] = {
        { "UTF-8, named", u"a" + std::u16string(40, u'中'), u"UTF-8", u"UTF-8" },
        { "UTF-8, detected", u"a" + std::u16string(40, u'中'), u"UTF-8", u"" },
        { "UTF-16", u"a" + [] { std::u16string s; for (int i = 0; i < 30; ++i) s += u"😀"; return s; }(), u"UTF-16", u"UTF-16" },
    };
    const CWString path = temp.Path(u"in/source.txt");
    for (const Case& c : cases) {
        for (const char16_t* output : { u"", u"UTF-8" }) {
            const Bytes original = Encoded(c.text, c.encoding, false);
            TempFolder::WriteBytes(path, original);
            NewRun(4);
            Apply(CutNamed("size 7 B"), engine->options);
            engine->State().encodings.InputEncodingName = c.inputEncoding;
            engine->State().encodings.OutputEncodingName = output;
            const Bytes appended = Encoded(c.text.substr(1, 4), c.encoding, false);
            bool grown = false;
            host.onPump = [&] {
                if (std::exchange(grown, true))
                    return;
                std::ofstream(temp.Native() / "in" / "source.txt", std::ios::binary | std::ios::app)
                    .write(reinterpret_cast<const char*>(appended.data()), static_cast<std::streamsize>(appended.size()));
            };
            EXPECT_EQ(SplitParts(path), std::vector<Bytes> {})
                << c.label << ", written as \"" << CWString(output).ToUtf8() << "\"";
            EXPECT_TRUE(grown) << c.label;
            Bytes grownBytes = original;
            grownBytes.insert(grownBytes.end(), appended.begin(), appended.end());
            EXPECT_EQ(TempFolder::ReadBytes(path), grownBytes) << c.label;
            host.onPump = nullptr;
        }
    }
}

TEST_F(SplitStreaming, PartsWaitingForDetectionStayFewInAManyPartSplit)
{
    // Clean UTF-8 is settled as UTF-8 only near its end; a part per
    // character would all wait for it. Past a bound, detection is settled
    // apart and the parts go in place, so that few of them wait at a time.
    const CWString path = temp.Path(u"in/source.txt");
    TempFolder::WriteBytes(path, Encoded(std::u16string(3000, u'中'), u"UTF-8", false));
    NewRun(64);
    Apply(CutNamed("1 character"), engine->options);
    const std::vector<Bytes> expected = ReferenceParts(path, u"", u"", engine->options);
    const std::filesystem::path folder = temp.Native() / "in" / "分割结果";
    // The window's messages are still processed while parts wait, so a
    // late verdict leaves no long stretch without them. Every part is
    // hidden until the source is done; those the count has not taken wait
    // for the verdict.
    size_t mostWaiting = 0;
    size_t pumpsWhileWaiting = 0;
    host.onPump = [&] {
        size_t hidden = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            hidden += entry.path().filename().string().starts_with(".") ? 1 : 0;
        const auto taken = static_cast<size_t>(engine->State().progress.OutputCount);
        const size_t waiting = hidden - std::min(hidden, taken);
        mostWaiting = std::max(mostWaiting, waiting);
        if (waiting > 0 && taken == 0)
            ++pumpsWhileWaiting;
    };
    EXPECT_EQ(SplitParts(path), expected);
    EXPECT_GT(mostWaiting, 0u);
    EXPECT_LE(mostWaiting, 1100u) << "parts waiting at once, sealed";
    EXPECT_GT(pumpsWhileWaiting, 0u);
}
