#include "engine/ArticleEngine.h"

#include "engine/OutputPaths.h"
#include "engine/RandomSentence.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/FileFunctions.h"
#include "text/FileNameText.h"
#include "text/LineBreaks.h"
#include "text/LineReader.h"
#include "text/PathFunctions.h"
#include "text/SortedTextArray.h"
#include "text/TextFile.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <limits>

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

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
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

bool IsBlankText(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), IsBlank);
}

// A random number of non-blank lines per part, joined by CR LF.
void CutByLines(CWString text, const EngineOptions& options, const PartSink& write)
{
    if (options.IsChecked(Option::SplitNormalizeLineBreaks))
        NormalizeLineBreaks(text);
    rg_TavenorDouRuYiHangLei reader;
    reader.Text = std::move(text);
    reader.SetSeparators(CWString(), 0);
    CWString part;
    CWString line;
    int32_t lines = 0;
    int32_t goal = 0;
    bool trim = false;
    while (reader.Position <= reader.LastIndex) {
        // Options change only while a written part pumps messages: read them per part.
        if (lines == 0) {
            goal = RandomInRange(options.Number(Option::LineCount1), options.Number(Option::LineCount2));
            trim = options.IsChecked(Option::SplitTrimLines);
        }
        reader.ReadLine(line);
        if (trim)
            TrimText(line, 0);
        if (line.IsEmpty() || (!trim && IsBlankText(line)))
            continue;
        if (!part.IsEmpty())
            part += u"\r\n";
        part += line;
        if (++lines >= goal) {
            write(part);
            part.Clear();
            lines = 0;
        }
    }
    if (!part.IsEmpty())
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
        if (!IsBlankText(piece))
            write(piece);
    }
}

void CutText(CWString text, const EngineOptions& options, const PartSink& write)
{
    if (options.IsChecked(Option::SplitByParts) || options.IsChecked(Option::SplitBySize))
        CutEvenly(text, EvenCutOf(text.Length(), 0.5, options), write);
    else if (options.IsChecked(Option::SplitByLines))
        CutByLines(std::move(text), options, write);
    else if (options.IsChecked(Option::SplitByChars))
        CutByCharacters(text, options, write);
    else if (options.IsChecked(Option::SplitBySeparator))
        CutBySeparator(std::move(text), options, write);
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
    if (Options().SelectedIndex(Option::InputEncoding) == RawInputIndex) {
        SplitRawFile(source, outputPath, fileCount, fileIndex);
    } else {
        CWString encoding = InputEncodingName;
        bool mark = false;
        CWString text = ReadTextFile(source, encoding, &mark);
        if (!OutputEncodingName.IsEmpty())
            encoding = OutputEncodingName;
        int32_t partNumber = 0;
        CutText(std::move(text), Options(), [&](const CWString& part) {
            WriteTextPart(part, ++partNumber, encoding, mark, outputPath, fileCount, fileIndex);
        });
    }
    if (Options().IsChecked(Option::DeleteOriginals)) {
        CWString backup = MirroredPath(BaseFolder, source, kBackupFolder);
        CreateDirectoryPath(GetPathDirectory(backup));
        MoveFileTo(source, backup);
    }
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
    bool written = WriteBytesToFile(path, first) != 0 && AppendFromSource(path, byteCount - first.Size());
    if (!written) {
        // A part cut short must not pass for a whole one.
        std::error_code error;
        std::filesystem::remove(NativePath(path), error);
    }
    FinishPart(written, fileCount, fileIndex);
}

bool ArticleEngine::AppendFromSource(const CWString& path, int64_t byteCount)
{
    rg_WenJianDouXieLei target;
    if (!target.Open(path, FileOpenMode::ReadWrite) || !target.SeekTo(target.GetSize()))
        return false;
    while (byteCount > 0) {
        CByteBuffer chunk = OutputFile.Read(std::min(byteCount, kRawChunkBytes));
        if (chunk.IsEmpty())
            return true;
        if (!target.Write(chunk.Bytes()))
            return false;
        byteCount -= chunk.Size();
    }
    return true;
}

void ArticleEngine::WriteTextPart(const CWString& text, int32_t partNumber, const CWString& encoding, bool mark,
    const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    BatchTitle = PartTitle(&text, partNumber, outputPath);
    CWString path = ClaimPartPath(BatchTitle, outputPath);
    CWString name = encoding;
    FinishPart(WriteTextFile(text, path, name, mark ? 1 : 0) != 0, fileCount, fileIndex);
}

void ArticleEngine::WriteBinaryPart(const CByteBuffer& bytes, int32_t partNumber, const CWString& outputPath,
    int32_t fileCount, int32_t fileIndex)
{
    BatchTitle = PartTitle(nullptr, partNumber, outputPath);
    CWString path = ClaimPartPath(BatchTitle, outputPath);
    FinishPart(WriteBytesToFile(path, bytes) != 0, fileCount, fileIndex);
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

void ArticleEngine::FinishPart(bool written, int32_t fileCount, int32_t fileIndex)
{
    if (written)
        ++OutputCount;
    ProcessPendingMessages();
    ShowTitleHint(u"(" + CWString::FromInt(fileCount) + u":" + CWString::FromInt(fileIndex) + u") 已分割 "
            + CWString::FromInt(OutputCount) + u" 个",
        CWString());
}
