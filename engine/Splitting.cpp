#include "engine/ArticleEngine.h"

#include "engine/OutputPaths.h"
#include "engine/RandomSentence.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/FileFunctions.h"
#include "text/FileNameText.h"
#include "text/Encoding.h"
#include "text/LineReader.h"
#include "text/PathFunctions.h"
#include "text/SortedTextArray.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"
#include "text/TextFunctions.h"
#include "text/Utf8Census.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string_view>

namespace {

// Raw parts travel through memory in pieces of at most this many bytes.
constexpr int64_t kRawChunkBytes = 16 << 20;
// Bytes kept free in a part's file name for a " (n)" that tells apart two
// parts of one run with the same title.
constexpr int32_t kNumberingBytes = 12;

using PartSink = std::function<void(const CWString&)>;

int64_t CeilDivide(int64_t total, int64_t step)
{
    return total / step + (total % step != 0 ? 1 : 0);
}

// A count of bytes as typed in "大小" with its unit; 0 when it is below one.
double PartSizeInBytes(const EngineOptions& options)
{
    static constexpr std::array<double, 4> kUnits { 1.0, 1024.0, 1048576.0, 1073741824.0 };
    int32_t unit = options.SelectedIndex(Option::SizeUnit);
    double multiplier = unit >= 0 && unit < static_cast<int32_t>(kUnits.size()) ? kUnits[static_cast<size_t>(unit)] : 1.0;
    return TextToNumber(options.Text(Option::PartSize)) * multiplier;
}

// The integer part of a positive amount; 0 for anything below one (and NaN).
int64_t WholeAmount(double amount)
{
    if (!(amount >= 1.0))
        return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(amount);
}

// How a source of `total` units is cut by the number of parts or by size:
// `count` parts of `per` units each, the last one taking the rest.
struct EvenCut {
    int64_t count = 0;
    int64_t per = 0;
};

EvenCut CutByNumberOfParts(int64_t total, const EngineOptions& options)
{
    int64_t parts = options.Number(Option::PartCount);
    if (parts < 1)
        return {};
    return { parts, CeilDivide(total, parts) };
}

EvenCut CutBySize(int64_t total, int64_t per)
{
    if (per < 1)
        return {};
    return { CeilDivide(total, per), per };
}

EvenCut EvenCutOf(int64_t total, double unitsPerByte, const EngineOptions& options)
{
    if (options.IsChecked(Option::SplitByParts))
        return CutByNumberOfParts(total, options);
    if (options.IsChecked(Option::SplitBySize))
        return CutBySize(total, WholeAmount(PartSizeInBytes(options) * unitsPerByte));
    return {};
}

// A cut at the position, clamped to the text and moved past the second half
// of a surrogate pair so that no character is torn in two.
int64_t CutPoint(const CWString& text, int64_t position)
{
    int64_t length = text.Length();
    position = std::clamp<int64_t>(position, 0, length);
    if (position > 0 && position < length && IsHighSurrogate(text[static_cast<int32_t>(position - 1)])
        && IsLowSurrogate(text[static_cast<int32_t>(position)]))
        ++position;
    return position;
}

CWString Piece(const CWString& text, int64_t start, int64_t end)
{
    if (end <= start)
        return {};
    return text.Mid(static_cast<int32_t>(start), static_cast<int32_t>(end - start));
}

void CutEvenly(const CWString& text, EvenCut cut, const PartSink& write)
{
    for (int64_t part = 0; part < cut.count; ++part) {
        int64_t start = CutPoint(text, part * cut.per);
        int64_t end = part == cut.count - 1 ? text.Length() : CutPoint(text, (part + 1) * cut.per);
        write(Piece(text, start, end));
    }
}

// Code units of UTF-16 text and of UTF-8 bytes, with the blanks of each
// (U+0000-U+0020, U+00A0, U+3000) at the front and back of a line, and the
// part a line cutter fills with them.
struct Utf16Units {
    using Unit = char16_t;
    using Part = CWString;

    static size_t BlankAtFront(std::span<const Unit> line) { return IsBlank(line.front()) ? 1 : 0; }
    static size_t BlankAtBack(std::span<const Unit> line) { return IsBlank(line.back()) ? 1 : 0; }
    static bool HasLines(const Part& part) { return !part.IsEmpty(); }
    static void AppendLine(Part& part, std::span<const Unit> line)
    {
        if (HasLines(part))
            part.Append(u"\r\n");
        part.Append(std::u16string_view(line.data(), line.size()));
    }
    static void Clear(Part& part) { part.Units().clear(); }
};

// A part of UTF-8 lines, never empty ones, from a text in memory. While its
// lines follow one another in the text, each after a CR LF, the part is
// that stretch of the text and nothing is copied; a mark to begin with, a
// line left out or trimmed, or another line end makes it gather its bytes.
class Utf8Part {
public:
    explicit Utf8Part(std::span<const uint8_t> mark) : m_gathered(mark), m_markLength(mark.size()) { }

    bool HasLines() const { return !m_stretch.empty() || m_gathered.Vector().size() > m_markLength; }

    void AppendLine(std::span<const uint8_t> line)
    {
        if (!HasLines() && m_markLength == 0) {
            m_stretch = line;
        } else if (!m_stretch.empty() && FollowsAfterCrLf(line)) {
            m_stretch = std::span(m_stretch.data(), line.data() + line.size());
        } else {
            Gather();
            if (HasLines())
                m_gathered.Append(kCrLf);
            m_gathered.Append(line);
        }
    }

    // What every part begins with is kept.
    void Clear()
    {
        m_stretch = {};
        m_gathered.Vector().resize(m_markLength);
    }

    std::span<const uint8_t> Bytes() const { return m_stretch.empty() ? m_gathered.Bytes() : m_stretch; }

private:
    static constexpr std::array<uint8_t, 2> kCrLf { '\r', '\n' };

    // Both lie in the same text, so the two bytes between them are part of it.
    bool FollowsAfterCrLf(std::span<const uint8_t> line) const
    {
        const uint8_t* end = m_stretch.data() + m_stretch.size();
        return line.data() == end + kCrLf.size() && end[0] == '\r' && end[1] == '\n';
    }

    void Gather()
    {
        m_gathered.Append(m_stretch);
        m_stretch = {};
    }

    std::span<const uint8_t> m_stretch;
    CByteBuffer m_gathered;
    size_t m_markLength;
};

struct Utf8Units {
    using Unit = uint8_t;
    using Part = Utf8Part;

    static constexpr std::array<uint8_t, 2> kNoBreakSpace { 0xC2, 0xA0 };
    static constexpr std::array<uint8_t, 3> kIdeographicSpace { 0xE3, 0x80, 0x80 };

    static bool StartsWith(std::span<const Unit> line, std::span<const uint8_t> blank)
    {
        return line.size() >= blank.size() && std::equal(blank.begin(), blank.end(), line.begin());
    }
    static bool EndsWith(std::span<const Unit> line, std::span<const uint8_t> blank)
    {
        return line.size() >= blank.size() && std::equal(blank.begin(), blank.end(), line.end() - static_cast<std::ptrdiff_t>(blank.size()));
    }
    static size_t BlankAtFront(std::span<const Unit> line)
    {
        if (line.front() <= 0x20)
            return 1;
        return StartsWith(line, kNoBreakSpace) ? 2 : StartsWith(line, kIdeographicSpace) ? 3 : 0;
    }
    // In well-formed UTF-8 C2 and E3 are lead bytes, so these endings are whole characters.
    static size_t BlankAtBack(std::span<const Unit> line)
    {
        if (line.back() <= 0x20)
            return 1;
        return EndsWith(line, kNoBreakSpace) ? 2 : EndsWith(line, kIdeographicSpace) ? 3 : 0;
    }
    static bool HasLines(const Part& part) { return part.HasLines(); }
    static void AppendLine(Part& part, std::span<const Unit> line) { part.AppendLine(line); }
    static void Clear(Part& part) { part.Clear(); }
};

template <class Unit>
size_t FindUnit(std::span<const Unit> text, size_t from, Unit unit)
{
    if (from >= text.size())
        return text.size();
    if constexpr (sizeof(Unit) == 1) {
        const void* found = std::memchr(text.data() + from, unit, text.size() - from);
        return found ? static_cast<size_t>(static_cast<const Unit*>(found) - text.data()) : text.size();
    } else {
        size_t found = std::basic_string_view<Unit>(text.data(), text.size()).find(unit, from);
        return found == std::basic_string_view<Unit>::npos ? text.size() : found;
    }
}

// Cuts a text into lines. The line end is the one the text uses (CR LF if
// it holds one, else CR if it holds one, else LF), or, when line ends are
// made uniform first, every CR LF, lone CR and lone LF.
template <class Unit>
class LineCutter {
public:
    LineCutter(std::span<const Unit> text, bool anyLineEnd) : m_text(text)
    {
        if (anyLineEnd) {
            m_mode = Mode::Any;
            m_nextCr = FindUnit<Unit>(text, 0, '\r');
            m_nextLf = FindUnit<Unit>(text, 0, '\n');
        } else if (FindCrLf(0) < text.size())
            m_mode = Mode::CrLf;
        else if (FindUnit<Unit>(text, 0, '\r') < text.size())
            m_mode = Mode::Cr;
        else
            m_mode = Mode::Lf;
    }

    // The next line without its line end; false once the text is used up.
    bool Next(std::span<const Unit>& line)
    {
        if (m_position >= m_text.size())
            return false;
        size_t endLength = 1;
        size_t end = FindEnd(endLength);
        line = m_text.subspan(m_position, end - m_position);
        m_position = end + endLength;
        return true;
    }

private:
    enum class Mode { CrLf, Cr, Lf, Any };

    size_t FindCrLf(size_t from) const
    {
        for (size_t lf = FindUnit<Unit>(m_text, from + 1, '\n'); lf < m_text.size(); lf = FindUnit<Unit>(m_text, lf + 1, '\n')) {
            if (m_text[lf - 1] == '\r')
                return lf - 1;
        }
        return m_text.size();
    }

    size_t FindEnd(size_t& length)
    {
        switch (m_mode) {
        case Mode::CrLf:
            length = 2;
            return FindCrLf(m_position);
        case Mode::Cr:
            return FindUnit<Unit>(m_text, m_position, '\r');
        case Mode::Lf:
            return FindUnit<Unit>(m_text, m_position, '\n');
        case Mode::Any:
            break;
        }
        return FindAnyEnd(length);
    }

    // Each of CR and LF is searched once over the whole text.
    size_t FindAnyEnd(size_t& length)
    {
        if (m_nextCr < m_position)
            m_nextCr = FindUnit<Unit>(m_text, m_position, '\r');
        if (m_nextLf < m_position)
            m_nextLf = FindUnit<Unit>(m_text, m_position, '\n');
        size_t end = std::min(m_nextCr, m_nextLf);
        length = end == m_nextCr && end + 1 == m_nextLf ? 2 : 1;
        return end;
    }

    std::span<const Unit> m_text;
    size_t m_position = 0;
    Mode m_mode = Mode::Lf;
    size_t m_nextCr = 0;
    size_t m_nextLf = 0;
};

template <class Units>
bool IsBlankLine(std::span<const typename Units::Unit> line)
{
    for (size_t blank = 0; !line.empty(); line = line.subspan(blank)) {
        blank = Units::BlankAtFront(line);
        if (blank == 0)
            return false;
    }
    return true;
}

template <class Units>
std::span<const typename Units::Unit> Trimmed(std::span<const typename Units::Unit> line)
{
    for (size_t blank = 1; !line.empty() && blank != 0;) {
        blank = Units::BlankAtFront(line);
        line = line.subspan(blank);
    }
    for (size_t blank = 1; !line.empty() && blank != 0;) {
        blank = Units::BlankAtBack(line);
        line = line.first(line.size() - blank);
    }
    return line;
}

// A random number of non-blank lines per part, joined by CR LF. `part`
// starts with what every part begins with (a byte-order mark, or nothing).
template <class Units>
void CutLines(std::span<const typename Units::Unit> text, typename Units::Part part, const EngineOptions& options,
    const std::function<void(const typename Units::Part&)>& write)
{
    using Unit = typename Units::Unit;
    LineCutter<Unit> lines(text, options.IsChecked(Option::SplitNormalizeLineBreaks));
    std::span<const Unit> line;
    int32_t count = 0;
    int32_t goal = 0;
    bool trim = false;
    while (lines.Next(line)) {
        // Options change only while a written part pumps messages: read them per part.
        if (count == 0) {
            goal = RandomInRange(options.Number(Option::LineCount1), options.Number(Option::LineCount2));
            trim = options.IsChecked(Option::SplitTrimLines);
        }
        if (trim)
            line = Trimmed<Units>(line);
        if (line.empty() || (!trim && IsBlankLine<Units>(line)))
            continue;
        Units::AppendLine(part, line);
        if (++count >= goal) {
            write(part);
            Units::Clear(part);
            count = 0;
        }
    }
    if (Units::HasLines(part))
        write(part);
}

void CutByCharacters(const CWString& text, const EngineOptions& options, const PartSink& write)
{
    int64_t length = text.Length();
    for (int64_t start = 0; start < length;) {
        int64_t count = RandomInRange(options.Number(Option::CharCount1), options.Number(Option::CharCount2));
        int64_t end = CutPoint(text, start + std::max<int64_t>(count, 1));
        write(Piece(text, start, end));
        start = end;
    }
}

void CutBySeparator(CWString text, const EngineOptions& options, const PartSink& write)
{
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = std::move(text);
    reader.SetSeparators(options.DataText(Option::SeparatorText), options.IsChecked(Option::MultipleSeparators) ? 1 : 0);
    CWString piece;
    while (reader.Position <= reader.LastIndex) {
        reader.ReadLine(piece);
        if (!IsBlankLine<Utf16Units>(std::u16string_view(piece)))
            write(piece);
    }
}

void CutText(CWString text, const EngineOptions& options, const PartSink& write)
{
    if (options.IsChecked(Option::SplitByParts) || options.IsChecked(Option::SplitBySize))
        CutEvenly(text, EvenCutOf(text.Length(), 0.5, options), write);
    else if (options.IsChecked(Option::SplitByLines))
        CutLines<Utf16Units>(std::u16string_view(text), CWString(), options, write);
    else if (options.IsChecked(Option::SplitByChars))
        CutByCharacters(text, options, write);
    else if (options.IsChecked(Option::SplitBySeparator))
        CutBySeparator(std::move(text), options, write);
}


bool IsUtf8Name(CWString name)
{
    return name.MakeUpper() == CWString(u"UTF-8");
}

// Whether clean UTF-8 text, after a byte-order mark or not, is read as
// UTF-8: the input encoding names it so, or detection finds it.
bool ReadAsUtf8(const CWString& inputEncoding, bool marked, const Utf8Census& census)
{
    return inputEncoding.IsEmpty() ? census.IsDetectedAsUtf8(marked) : IsUtf8Name(inputEncoding);
}

// The part's file name: the title made safe, then the source's extension.
CWString PartFileName(const CWString& title, const CWString& extension)
{
    CWString suffix = extension.IsEmpty() ? CWString() : u"." + extension;
    int32_t room = kMaxFileNameBytes - static_cast<int32_t>(suffix.ToUtf8().size()) - kNumberingBytes;
    CWString name = ToSafeFileName(title, std::max(room, 1));
    // An empty title would leave a hidden ".ext" or no name at all.
    return (name.IsEmpty() ? CWString(u"_") : name) + suffix;
}

}

void ArticleEngine::SplitOneFile(const CWString& source, int32_t fileCount, int32_t fileIndex)
{
    CWString outputPath = MirroredPath(BaseFolder, source, kSplitResultFolder);
    m_partFailed = false;
    if (Options().SelectedIndex(Option::InputEncoding) == RawInputIndex)
        SplitRawFile(source, outputPath, fileCount, fileIndex);
    else
        SplitTextFile(source, outputPath, fileCount, fileIndex);
    // A source whose parts are not all written stays where it is.
    if (!m_partFailed)
        BackUpInput(source);
}

void ArticleEngine::SplitTextFile(const CWString& source, const CWString& outputPath, int32_t fileCount,
    int32_t fileIndex)
{
    CByteBuffer bytes = CByteBuffer::FromFile(source);
    // UTF-8 kept as UTF-8 is cut by lines as it is: decoding and encoding again would give the same bytes.
    bool keepsUtf8 = (InputEncodingName.IsEmpty() || IsUtf8Name(InputEncodingName))
        && (OutputEncodingName.IsEmpty() || IsUtf8Name(OutputEncodingName));
    if (keepsUtf8 && Options().IsChecked(Option::SplitByLines) && SplitUtf8ByLines(bytes, outputPath, fileCount, fileIndex))
        return;
    CWString encoding = InputEncodingName;
    if (encoding.IsEmpty()) {
        int32_t markLength = 0;
        encoding = DetectTextEncoding(bytes, markLength);
    }
    bool mark = false;
    DecodeTextFile(bytes, CWString(), encoding, &mark);
    if (!OutputEncodingName.IsEmpty())
        encoding = OutputEncodingName;
    int32_t partNumber = 0;
    CutText(Utf16BytesToText(bytes.Bytes()), Options(), [&](const CWString& part) {
        WriteTextPart(part, ++partNumber, encoding, mark, outputPath, fileCount, fileIndex);
    });
}

bool ArticleEngine::SplitUtf8ByLines(const CByteBuffer& bytes, const CWString& outputPath, int32_t fileCount,
    int32_t fileIndex)
{
    std::span<const uint8_t> all = bytes.Bytes();
    ByteOrderMark mark = FindByteOrderMark(all);
    size_t markLength = mark.name == CWString(u"UTF-8") ? static_cast<size_t>(mark.length) : 0;
    std::span<const uint8_t> text = all.subspan(markLength);
    // One pass tells both whether the text is clean and whether detection reads it as UTF-8.
    Utf8Census census;
    census.Add(text);
    census.Finish();
    if (!census.IsClean() || !ReadAsUtf8(InputEncodingName, markLength > 0, census))
        return false;
    int32_t partNumber = 0;
    CutLines<Utf8Units>(text, Utf8Part(all.first(markLength)), Options(), [&](const Utf8Part& part) {
        CWString sentenceSource;
        if (Options().IsChecked(Option::PartNameSentence))
            sentenceSource = Utf8BytesToText(part.Bytes().subspan(markLength));
        WritePartBytes(part.Bytes(), PartTitle(&sentenceSource, ++partNumber, outputPath), outputPath, fileCount, fileIndex);
    });
    return true;
}

void ArticleEngine::SplitRawFile(const CWString& source, const CWString& outputPath, int32_t fileCount,
    int32_t fileIndex)
{
    if (!OutputFile.Open(source, FileOpenMode::ReadOnly))
        return;
    int64_t size = OutputFile.GetSize();
    EvenCut cut = EvenCutOf(size, 1.0, Options());
    for (int64_t part = 0; part < cut.count; ++part) {
        int64_t byteCount = part == cut.count - 1 ? size - cut.per * part : cut.per;
        WriteRawPart(std::max<int64_t>(byteCount, 0), static_cast<int32_t>(part + 1), outputPath, fileCount, fileIndex);
    }
    OutputFile.Close();
}

void ArticleEngine::WriteRawPart(int64_t byteCount, int32_t partNumber, const CWString& outputPath,
    int32_t fileCount, int32_t fileIndex)
{
    CByteBuffer first = OutputFile.Read(std::min(byteCount, kRawChunkBytes));
    if (byteCount <= kRawChunkBytes) {
        WriteBinaryPart(first, partNumber, outputPath, fileCount, fileIndex);
        return;
    }
    BatchTitle = PartTitle(nullptr, partNumber, outputPath);
    CWString path = ClaimPartPath(BatchTitle, outputPath);
    bool written = WriteBytesToFile(path, first) != 0;
    if (written && !AppendFromSource(path, byteCount - first.Size())) {
        // A part cut short must not pass for a whole one.
        const int32_t why = LastSystemError();
        std::error_code error;
        std::filesystem::remove(NativePath(path), error);
        errno = why;
        written = false;
    }
    FinishPart(path, written, fileCount, fileIndex);
}

bool ArticleEngine::AppendFromSource(const CWString& path, int64_t byteCount)
{
    rg_WenJianDouXieLei target;
    if (!target.Open(path, FileOpenMode::ReadWrite) || !target.SeekTo(target.GetSize()))
        return false;
    while (byteCount > 0) {
        CByteBuffer chunk = OutputFile.Read(std::min(byteCount, kRawChunkBytes));
        if (chunk.IsEmpty())
            break;
        if (!target.Write(chunk.Bytes()))
            return false;
        byteCount -= chunk.Size();
    }
    // Some file systems report a write that did not fit only when the file is closed.
    return target.Close();
}

void ArticleEngine::WriteTextPart(const CWString& text, int32_t partNumber, const CWString& encoding, bool mark,
    const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    BatchTitle = PartTitle(&text, partNumber, outputPath);
    CWString path = ClaimPartPath(BatchTitle, outputPath);
    CWString name = encoding;
    FinishPart(path, WriteTextFile(text, path, name, mark ? 1 : 0) != 0, fileCount, fileIndex);
}

void ArticleEngine::WriteBinaryPart(const CByteBuffer& bytes, int32_t partNumber, const CWString& outputPath,
    int32_t fileCount, int32_t fileIndex)
{
    WritePartBytes(bytes.Bytes(), PartTitle(nullptr, partNumber, outputPath), outputPath, fileCount, fileIndex);
}

void ArticleEngine::WritePartBytes(std::span<const uint8_t> bytes, const CWString& title, const CWString& outputPath,
    int32_t fileCount, int32_t fileIndex)
{
    BatchTitle = title;
    CWString path = ClaimPartPath(BatchTitle, outputPath);
    FinishPart(path, WriteBytesToFile(path, bytes) != 0, fileCount, fileIndex);
}

CWString ArticleEngine::PartTitle(const CWString* text, int32_t partNumber, const CWString& outputPath)
{
    CWString numbered = GetPathBaseName(outputPath) + CWString::FromInt(partNumber);
    if (Options().IsChecked(Option::PartNameNumbered))
        return numbered;
    if (Options().IsChecked(Option::PartNameSentence))
        return text ? PickRandomSentence(*text, CWString(kRandomSentenceSeparators), CWString()) : numbered;
    if (Options().IsChecked(Option::PartNameCustom))
        return CustomPartTitle();
    return GetPathBaseName(outputPath);
}

CWString ArticleEngine::CustomPartTitle()
{
    CWString title;
    if (!MainTitles.IsEmpty())
        title += MainTitles[MainTitlePicker.Next(0, MainTitles.Count() - 1)];
    title += Options().Text(Option::TitleSeparator);
    if (!SubTitles.IsEmpty())
        title += SubTitles[SubTitlePicker.Next(0, SubTitles.Count() - 1)];
    return title;
}

CWString ArticleEngine::ClaimPartPath(const CWString& title, const CWString& outputPath)
{
    CWString folder = GetPathDirectory(outputPath);
    if (Options().IsChecked(Option::FolderPerFile))
        folder += u"/" + SafePathComponent(GetPathBaseName(outputPath));
    return ClaimOutputPath(folder + u"/" + PartFileName(title, GetPathExtension(outputPath)));
}

void ArticleEngine::FinishPart(const CWString& path, bool written, int32_t fileCount, int32_t fileIndex)
{
    if (written) {
        ++OutputCount;
    } else {
        m_partFailed = true;
        ReportWriteFailure(path, LastSystemError());
    }
    ProcessPendingMessages();
    ShowTitleHint(u"(" + CWString::FromInt(fileCount) + u":" + CWString::FromInt(fileIndex) + u") 已分割 "
            + CWString::FromInt(OutputCount) + u" 个",
        CWString());
}
