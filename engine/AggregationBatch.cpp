#include "engine/AggregationBatch.h"

#include "engine/OutputPaths.h"
#include "engine/ParagraphProcessor.h"
#include "engine/RandomSentence.h"
#include "engine/SentenceProcessor.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/NumberedPaths.h"
#include "text/Encoding.h"
#include "text/EncodingName.h"
#include "text/FileNameText.h"
#include "text/LineBreaks.h"
#include "text/PathFunctions.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"
#include "text/Utf8Census.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// What changes the text of an article between reading and writing it. With
// none of them on, a UTF-8 article is written in UTF-8 as the bytes it was read
// from, which is what decoding and encoding it again would give.
constexpr std::array kOptionsThatChangeArticles = {
    Option::WinLineBreaks,
    Option::ShuffleParagraphs,
    Option::ExtractParagraphs,
    Option::ProcessSentences,
    Option::ReplacePinyin,
    Option::ResetLineHeads,
    Option::TitleSentence,
    Option::TitleFileNameSentence,
    Option::TitleFolderSentence,
    Option::InsertNavigation,
    Option::TitleAsFirstLine,
    Option::TitleAtRandomPlace,
    Option::MiddleUseString,
};

// An encoding left to detection, or UTF-8.
bool IsUtf8OrUnnamed(const CWString& name)
{
    return name.IsEmpty() || ClassifyEncodingName(name, AnsiNames::SystemCharset) == EncodingKind::Utf8;
}

// A running number that the paragraph processor must leave alone.
rg_ZhengShuLei NoRunningNumber()
{
    rg_ZhengShuLei none;
    none.SetNullObject(true);
    return none;
}

// What follows the dot of the final name: the last article's extension.
CWString ExtensionPart(const CWString& file)
{
    CWString extension = GetPathExtension(file);
    return extension.IsEmpty() ? extension : u"." + extension;
}

// The mark a batch file begins with. A UTF-8 batch carries one only when its
// first input had one.
CByteBuffer BatchMark(const CWString& upperCasedName, bool inputHadMark)
{
    const bool marked = upperCasedName == u"UTF-16" || upperCasedName == u"UTF-16BE"
        || (upperCasedName == u"UTF-8" && inputHadMark);
    return marked ? BomForEncoding(upperCasedName, 1) : CByteBuffer();
}

int32_t NativeByteLength(const CWString& text) { return static_cast<int32_t>(NativePath(text).native().size()); }

// Reads the file from `offset` to its end into `bytes`: the error that kept
// it from being read whole, or 0. Shortened from what a failed read left of
// it, a batch would lose articles that were written whole.
[[nodiscard]] int32_t ReadRest(rg_WenJianDouXieLei& file, int64_t offset, CByteBuffer& bytes)
{
    const int64_t length = file.GetSize() - offset;
    if (length > std::numeric_limits<int32_t>::max())
        return EFBIG;
    if (length < 0 || !file.SeekTo(offset))
        return LastSystemError();
    bytes = file.Read(length);
    if (bytes.Size() == length)
        return 0;
    // Nothing back means the read failed; less than asked for, that the file shrank meanwhile.
    return bytes.IsEmpty() ? LastSystemError() : EIO;
}

}

void AggregationBatch::BeginRun()
{
    m_batchStarted = false;
    m_batchInputsTaken = 0;
    m_openFailureReported = false;
}

void AggregationBatch::CheckMiddleFile()
{
    if (!Options().IsChecked(Option::MiddleUseFile))
        return;
    const CWString path = Options().DataText(Option::MiddleFile);
    std::vector<uint8_t> middle;
    if (!ReadWholeFile(path, middle))
        StopForMiddleFile(path, LastSystemError());
}

void AggregationBatch::StopForMiddleFile(const CWString& path, int32_t error)
{
    // Every later batch would go without it too. A folder chosen as the
    // file is no clash of names, as the table's text of its error says.
    const CWString reason = error == EISDIR ? CWString(u"这是一个文件夹，不是文件") : SystemErrorText(error);
    const CWString what = path.IsEmpty() ? CWString(u"没有选择中间内容文件。")
                                         : u"无法读取中间内容文件：\r\n" + path + u"\r\n原因：" + reason;
    m_context.StopForFailure(what + u"\r\n\r\n运行已停止，原文件仍在原处。");
}

void AggregationBatch::AggregateOneFile(const CWString& file, int32_t count, int32_t index, const CWString& keyword)
{
    if (index == 1)
        m_titles.FolderSequence = 0;
    if (!m_batchStarted)
        StartBatch(count, index);
    ++m_batchInputsTaken;
    // One buffer serves every article of the run: no room is allocated or
    // cleared per article. What cannot be read adds nothing to the batch,
    // stays where it is, and is named at the run's end.
    if (!ReadWholeFile(file, m_articleBytes))
        m_context.NoteUnreadableInput(file, SystemErrorText(LastSystemError()));
    else if (m_batch.OutputFile.IsOpen() || OpenBatch(file, keyword))
        AddArticle(file, keyword);
    ReleaseLargeArticleRoom();
    if (IsLastInputOfBatch())
        EndBatch();
    ProcessPendingMessages();
    ShowTitleHint(u"(" + CWString::FromInt(count) + u":" + CWString::FromInt(index) + u") 已聚合 "
            + CWString::FromInt(m_progress.OutputCount) + u" 个",
        CWString());
}

void AggregationBatch::AddArticle(const CWString& file, const CWString& keyword)
{
    const bool raw = Options().SelectedIndex(Option::InputEncoding) == m_encodings.RawInputIndex;
    CWString name = m_encodings.InputEncodingName;
    bool markFound = false;
    CWString sentence;
    CWString text;
    std::span<const uint8_t> unchanged;
    if (!raw && !(ArticlePassesThrough() && PassesUnchangedUtf8(name, markFound, unchanged)))
        text = DecodeArticle(name, markFound, sentence);
    ++m_batch.BatchArticleIndex;
    ApplyTitleStep(file, keyword, sentence);
    m_batchOutputName = m_encodings.OutputEncodingName.IsEmpty() ? name : m_encodings.OutputEncodingName;
    m_batchLastArticle = file;
    m_batchLastSentence = sentence;
    WritePendingMiddle();
    if (!unchanged.empty())
        WriteArticleUnchanged(unchanged, markFound);
    else if (text.IsEmpty())
        WriteArticleBytes();
    else
        WriteArticleText(text, file, m_batchOutputName, markFound);
    // Inputs leave their place only with a batch that was written whole; the
    // inputs of one that was not are named to the user.
    m_batchInputs += file;
    m_batchInputs += std::u16string_view(u"\0", 1);
}

void AggregationBatch::FinishOpenBatch()
{
    EndBatch();
}

void AggregationBatch::DropOpenBatch()
{
    if (m_batch.OutputFile.IsOpen()) {
        // Bytes still gathered belong to this batch alone.
        m_batchGathered.clear();
        m_pendingMiddle.Clear();
        (void)m_batch.OutputFile.Close();
        RemoveBatchFile();
        // A write that failed before the stop is the user's to know of, as
        // at any other end of the batch; a failure that stopped the run was
        // told when it did.
        if (!m_batchWritten && !m_context.StoppedForFailure())
            NoteInputsNotWritten(m_batchPlace);
        m_context.Places().ReleaseOutputPath(m_batchPlace);
        m_batchInputs.Clear();
        m_navigation.NavigationText.Clear();
    }
    m_batchStarted = false;
    m_batchInputsTaken = 0;
}

bool AggregationBatch::IsLastInputOfBatch() const
{
    return m_batchInputsTaken == m_batch.BatchSize;
}

void AggregationBatch::EndBatch()
{
    // A batch whose every input so far was unreadable has no file: it ends
    // with nothing placed and nothing counted.
    if (m_batch.OutputFile.IsOpen())
        FinishBatch(m_batchOutputName);
    m_batchStarted = false;
    m_batchInputsTaken = 0;
}

void AggregationBatch::StartBatch(int32_t count, int32_t index)
{
    m_batch.LineHeadNumber.Value = Options().IsChecked(Option::NumberEachArticle) ? 0 : 1;
    m_batch.BatchSize = DrawBatchSize(count, index);
    m_batch.BatchArticleIndex = 0;
    m_titles.BatchTitle.Clear();
    m_titles.MainTitlePart.Clear();
    m_titles.SubTitlePart.Clear();
    m_batch.MarkLength = 0;
    if (Options().IsChecked(Option::TitleFileName) || Options().IsChecked(Option::TitleFileNameSentence))
        m_titles.TitleArticleIndex = RandomInRange(1, m_batch.BatchSize);
    m_titleArticleRead = false;
    m_pendingMiddle.Clear();
    m_batchStarted = true;
    m_batchInputsTaken = 0;
}

bool AggregationBatch::OpenBatch(const CWString& file, const CWString& keyword)
{
    const CWString asked = ProvisionalPath(file, keyword);
    const CWString path = m_context.Places().ClaimOutputPath(asked);
    const CWString folder = GetPathDirectory(path);
    m_batchFolders.Note(folder, m_progress.BaseFolder);
    // Every later batch would meet the same folder: the run stops at once,
    // with one message, rather than one box per input.
    if (!CreateDirectoryPath(folder)) {
        const int32_t error = LastSystemError();
        m_batchFolders.RemoveEmpty();
        m_context.Places().ReleaseOutputPath(path);
        m_context.StopForBlockedResultFolder(folder, error);
        return false;
    }
    // The batch grows under a hidden name and takes a visible one only when
    // it is whole: a run that dies in the middle leaves no cut batch in
    // sight, and an output of an earlier run of the same name stays until a
    // whole batch takes its place.
    if (!m_batch.OutputFile.OpenNewHidden(folder, m_batch.OutputPath)) {
        const int32_t error = LastSystemError();
        // A batch that gets no file gives nothing, and leaves no folder that only it made.
        m_batchFolders.RemoveEmpty();
        m_context.Places().ReleaseOutputPath(path);
        ReportOpenFailure(path, error);
        return false;
    }
    m_batchPlace = path;
    m_batchAsked = asked;
    m_navigation.NavigationText.Restart(folder);
    m_batchInputs.Restart(folder);
    m_batchWritten = true;
    m_batchError = 0;
    return true;
}

void AggregationBatch::ReportOpenFailure(const CWString& path, int32_t error)
{
    // A folder that takes no new file refuses every batch of the run: it is
    // said once, and the inputs go on to stay where they are.
    if (std::exchange(m_openFailureReported, true))
        return;
    ShowMessageBox(u"打开路径失败：" + path + u"\r\n原因：" + SystemErrorText(error)
            + u"\r\n\r\n未能聚合的原文件仍在原处。",
        u"信息:", MessageStyle::IconInformation);
}

CWString AggregationBatch::ProvisionalPath(const CWString& file, const CWString& keyword) const
{
    CWString results = AddTrailingBackslash(m_progress.BaseFolder) + kAggregateResultFolder + u"/";
    // The input's own name, as the mirrored path gives it: never hidden.
    if (Options().IsChecked(Option::CommonOutputFolder))
        return results + VisibleName(GetPathFileName(file));
    if (keyword.IsEmpty())
        return MirroredPath(m_progress.BaseFolder, file, kAggregateResultFolder);
    return results + SafePathComponent(keyword) + u"/" + VisibleName(GetPathFileName(file));
}

int32_t AggregationBatch::DrawBatchSize(int32_t count, int32_t index) const
{
    const int32_t left = count - index + 1;
    int32_t size = 1;
    if (Options().IsChecked(Option::WholeFolder))
        size = count;
    else if (!Options().IsChecked(Option::SingleArticle))
        size = std::max(1, RandomInRange(Options().Number(Option::BatchCount1), Options().Number(Option::BatchCount2)));
    return size > left || size == 0 ? left : size;
}

CWString AggregationBatch::DecodeArticle(CWString& name, bool& markFound, CWString& sentence)
{
    CWString text = DecodeTextFileBytes(ArticleBytes(), name, &markFound);
    if (Options().IsChecked(Option::WinLineBreaks))
        NormalizeLineBreaks(text);
    const bool titleFromSentence = Options().IsChecked(Option::TitleSentence)
        || Options().IsChecked(Option::TitleFileNameSentence) || Options().IsChecked(Option::TitleFolderSentence);
    if (titleFromSentence && m_titles.BatchTitle.IsEmpty())
        sentence = PickRandomSentence(text, CWString(kRandomSentenceSeparators), CWString());
    TransformArticle(text);
    return text;
}

bool AggregationBatch::ArticlePassesThrough() const
{
    for (Option option : kOptionsThatChangeArticles) {
        if (Options().IsChecked(option))
            return false;
    }
    return true;
}

std::span<const uint8_t> AggregationBatch::ArticleBytes() const
{
    return { m_articleBytes.data(), m_articleBytes.size() };
}

bool AggregationBatch::PassesUnchangedUtf8(CWString& name, bool& markFound, std::span<const uint8_t>& bytes) const
{
    bytes = {};
    // Only UTF-8 written as UTF-8 passes unchanged.
    if (!IsUtf8OrUnnamed(name) || !IsUtf8OrUnnamed(m_encodings.OutputEncodingName))
        return false;
    const std::span<const uint8_t> read = ArticleBytes();
    const ByteOrderMark mark = FindByteOrderMark(read);
    const size_t markLength = mark.name == CWString(u"UTF-8") ? static_cast<size_t>(mark.length) : 0;
    const std::span<const uint8_t> text = read.subspan(markLength);
    // One pass tells both whether the text is clean and whether detection would read it as UTF-8.
    Utf8Census census;
    census.Add(text);
    census.Finish();
    if (text.empty() || !census.IsClean() || (name.IsEmpty() && !census.IsDetectedAsUtf8(markLength > 0)))
        return false;
    bytes = text;
    name = u"UTF-8";
    markFound = markLength != 0;
    return true;
}

// The room of an unusually large article is not kept for the small ones after it.
void AggregationBatch::ReleaseLargeArticleRoom()
{
    constexpr size_t kKeptBytes = size_t { 16 } << 20;
    if (m_articleBytes.capacity() > kKeptBytes)
        UninitializedBytes().swap(m_articleBytes);
}

void AggregationBatch::TransformArticle(CWString& text)
{
    const EngineOptions& options = Options();
    CWString noFormat;
    rg_ZhengShuLei noNumber = NoRunningNumber();
    if (options.IsChecked(Option::ShuffleParagraphs))
        ProcessParagraphs(text, ParagraphOperation::Shuffle, 50, 3, 0, 1, 1, noFormat, noNumber);
    if (options.IsChecked(Option::ExtractParagraphs)) {
        const int32_t operation
            = options.IsChecked(Option::ExtractByRatio) ? ParagraphOperation::ExtractRatio : ParagraphOperation::ExtractCount;
        const int32_t paragraphs
            = RandomInRange(options.Number(Option::ParagraphCount1), options.Number(Option::ParagraphCount2));
        ProcessParagraphs(text, operation, options.Number(Option::ExtractRatio), paragraphs,
            options.SelectedIndex(Option::ExtractPosition), 1, 1, noFormat, noNumber);
    }
    if (options.IsChecked(Option::ProcessSentences)) {
        const bool rebuild = options.IsChecked(Option::RebuildParagraphs);
        ProcessSentences(text, options.IsChecked(Option::ShortestSentences), options.Number(Option::MinSentenceLength),
            options.Number(Option::MaxSentenceLength), options.IsChecked(Option::TruncateLongSentences),
            rebuild ? options.Number(Option::SentenceCount1) : 0, rebuild ? options.Number(Option::SentenceCount2) : 0,
            options.IsChecked(Option::WrapInP));
        text += u"\r\n";
    }
    if (options.IsChecked(Option::ReplacePinyin)) {
        text = m_batch.Pinyin.Convert(text, options.IsChecked(Option::CapitalizePinyin),
            options.IsChecked(Option::PinyinTones),
            CWString(), options.IsChecked(Option::PinyinUseFormat) ? rg_TavenorHanZiPinYinLei::CharacterWithPinyin
                                                                    : rg_TavenorHanZiPinYinLei::Replace,
            options.Text(Option::PinyinFormat), options.Number(Option::PinyinRatio));
    }
    if (options.IsChecked(Option::ResetLineHeads)) {
        const int32_t operation = options.IsChecked(Option::AddLineHeadNumbers) ? ParagraphOperation::LineHeadsNumbered
                                                                               : ParagraphOperation::LineHeads;
        CWString format = options.IsChecked(Option::UseNumberFormat) ? options.Text(Option::NumberFormat) : CWString();
        ProcessParagraphs(text, operation, 50, 3, 0, options.IsChecked(Option::DeleteLeadingBlanks),
            options.IsChecked(Option::AddIndent), format, m_batch.LineHeadNumber);
    }
}

void AggregationBatch::WriteArticleText(CWString& text, const CWString& file, CWString& outputName, bool markFound)
{
    InsertArticleHeadings(text, file);
    const bool last = IsLastInputOfBatch();
    CByteBuffer bytes = EncodeText(text, outputName);
    if (m_batch.BatchArticleIndex == 1) {
        CByteBuffer mark = BatchMark(outputName, markFound);
        m_batch.MarkLength = mark.Size();
        WriteToBatch(mark.Bytes());
    }
    WriteToBatch(bytes.Bytes());
    if (Options().IsChecked(Option::MiddleUseString) && !last)
        m_pendingMiddle = EncodeText(Options().DataText(Option::MiddleString), outputName);
    KeepMiddleFileUnlessLast();
}

void AggregationBatch::WriteArticleUnchanged(std::span<const uint8_t> bytes, bool markFound)
{
    if (m_batch.BatchArticleIndex == 1) {
        CByteBuffer mark = BatchMark(m_batchOutputName, markFound);
        m_batch.MarkLength = mark.Size();
        WriteToBatch(mark.Bytes());
    }
    WriteToBatch(bytes);
    KeepMiddleFileUnlessLast();
}

void AggregationBatch::WriteArticleBytes()
{
    std::span<const uint8_t> bytes = ArticleBytes();
    // A mark alone is no text: between two articles it would break the
    // encoding of the whole output. Raw input is copied as it is.
    const bool raw = Options().SelectedIndex(Option::InputEncoding) == m_encodings.RawInputIndex;
    if (!raw && static_cast<size_t>(MarkLengthAtStart(bytes)) == bytes.size())
        bytes = {};
    if (m_batch.BatchArticleIndex == 1)
        m_batch.MarkLength = MarkLengthAtStart(bytes);
    WriteToBatch(bytes);
    KeepMiddleFileUnlessLast();
}

void AggregationBatch::KeepMiddleFileUnlessLast()
{
    if (!Options().IsChecked(Option::MiddleUseFile) || IsLastInputOfBatch())
        return;
    const CWString path = Options().DataText(Option::MiddleFile);
    std::vector<uint8_t> middle;
    if (ReadWholeFile(path, middle)) {
        m_pendingMiddle.Append(middle);
        return;
    }
    // A batch without the middle content it was to hold must not pass for a whole one.
    const int32_t error = LastSystemError();
    MarkBatchFailed(error);
    StopForMiddleFile(path, error);
}

void AggregationBatch::WritePendingMiddle()
{
    WriteToBatch(m_pendingMiddle.Bytes());
    m_pendingMiddle.Clear();
}

// Small articles are gathered and written a mebibyte at a time: one write per
// article would cost a system call each, more than the copy.
void AggregationBatch::WriteToBatch(std::span<const uint8_t> bytes)
{
    constexpr size_t kGatheredBytes = size_t { 1 } << 20;
    if (m_batchGathered.size() + bytes.size() > kGatheredBytes)
        FlushBatch();
    if (bytes.size() >= kGatheredBytes) {
        if (!m_batch.OutputFile.Write(bytes))
            MarkBatchFailed();
        return;
    }
    if (m_batchGathered.capacity() < kGatheredBytes)
        m_batchGathered.reserve(kGatheredBytes);
    m_batchGathered.insert(m_batchGathered.end(), bytes.begin(), bytes.end());
}

// Before the batch file is read, moved in or closed, it holds every byte written to it.
void AggregationBatch::FlushBatch()
{
    if (!m_batchGathered.empty() && !m_batch.OutputFile.Write(m_batchGathered))
        MarkBatchFailed();
    m_batchGathered.clear();
}

void AggregationBatch::MarkBatchFailed()
{
    MarkBatchFailed(LastSystemError());
}

void AggregationBatch::MarkBatchFailed(int32_t error)
{
    if (m_batchWritten)
        m_batchError = error;
    m_batchWritten = false;
}

void AggregationBatch::FinishBatch(const CWString& outputName)
{
    m_pendingMiddle.Clear();
    TitleFromLastArticleRead();
    FlushBatch();
    if (m_batchWritten && Options().IsChecked(Option::FinalParagraphCount))
        ApplyFinalParagraphCount(outputName);
    if (m_batchWritten && Options().IsChecked(Option::InsertNavigation))
        WriteNavigationBlock(outputName);
    if (!m_batch.OutputFile.Close())
        MarkBatchFailed();
    // Inputs that could not all be listed could not all go to the backup.
    const bool backUp = Options().IsChecked(Option::DeleteOriginals);
    if (backUp && m_batchInputs.Error() != 0)
        MarkBatchFailed(m_batchInputs.Error());
    const CWString titled = TitledBatchPath();
    if (m_batchWritten && !PlaceBatch(titled))
        MarkBatchFailed();
    if (!m_batchWritten) {
        DiscardBatch(titled);
        return;
    }
    ++m_progress.OutputCount;
    // An input whose path cannot be read back stays where it is.
    if (backUp)
        (void)m_batchInputs.ForEachItem(u'\0', [this](const CWString& input) { m_context.BackUpInput(input); });
    m_batchInputs.Clear();
    m_navigation.NavigationText.Clear();
}

void AggregationBatch::DiscardBatch(const CWString& titled)
{
    // A batch cut short must not pass for a finished one, nor leave a
    // folder behind that only it made.
    RemoveBatchFile();
    // Its inputs are named with the path it was to take; neither that path
    // nor its provisional one stays taken.
    NoteInputsNotWritten(titled.IsEmpty() ? m_batchPlace : titled);
    m_context.Places().ReleaseOutputPath(m_batchPlace);
    if (!titled.IsEmpty())
        m_context.Places().ReleaseOutputPath(titled);
    m_batchInputs.Clear();
    m_navigation.NavigationText.Clear();
}

void AggregationBatch::NoteInputsNotWritten(const CWString& intended)
{
    int32_t named = 0;
    const bool whole = m_batchInputs.ForEachItem(u'\0', [&](const CWString& input) {
        m_context.NoteInputNotWritten(input, intended, m_batchError);
        ++named;
    });
    if (whole)
        return;
    // A list of its inputs that cannot be read back still tells how many stay.
    const int32_t rest = m_batch.BatchArticleIndex - named;
    const CWString which = named == 0 ? CWString(u"（本批的 ") : CWString(u"（本批其余的 ");
    m_context.NoteInputNotWritten(which + CWString::FromInt(rest) + u" 个原文件）", intended, m_batchError, rest);
}

void AggregationBatch::RemoveBatchFile()
{
    std::error_code error;
    std::filesystem::remove(NativePath(m_batch.OutputPath), error);
    m_batchFolders.RemoveEmpty();
}

void AggregationBatch::ApplyFinalParagraphCount(const CWString& outputName)
{
    CByteBuffer bytes;
    if (const int32_t error = ReadRest(m_batch.OutputFile, m_batch.MarkLength, bytes); error != 0) {
        MarkBatchFailed(error);
        return;
    }
    CWString name = outputName;
    CWString text = DecodeText(bytes, name);
    CWString noFormat;
    rg_ZhengShuLei noNumber = NoRunningNumber();
    ProcessParagraphs(text, ParagraphOperation::ExtractCount, 50, Options().Number(Option::FinalParagraphs),
        ExtractPosition::Start, 1, 1, noFormat, noNumber);
    CByteBuffer rewritten = BomForEncoding(name, 1);
    rewritten.Append(EncodeText(text, name).Bytes());
    if (!m_batch.OutputFile.Close())
        MarkBatchFailed();
    // The batch so far stays whole until its shortened form is complete.
    if (ReplaceFileContent(m_batch.OutputPath, rewritten.Bytes()))
        m_batch.MarkLength = BomForEncoding(name, 1).Size();
    else
        MarkBatchFailed();
    if (!m_batch.OutputFile.Open(m_batch.OutputPath, FileOpenMode::ReadWriteOpenOrCreate))
        MarkBatchFailed();
}

bool AggregationBatch::PlaceBatch(const CWString& titled)
{
    // Under its title, or under its provisional name when it has none, a
    // batch replaces the output of an earlier run of that name.
    if (titled.IsEmpty())
        return RenameFileOver(m_batch.OutputPath, m_batchPlace);
    if (RenameFileOver(m_batch.OutputPath, titled)) {
        m_context.Places().ReleaseOutputPath(m_batchPlace);
        return true;
    }
    // Kept from its title (a folder of that name, say), it takes a name the
    // user never chose: one that holds nothing, so no file gives way to it.
    const int32_t refused = LastSystemError();
    const std::optional<CWString> placed = PlaceUnderFreeName();
    if (!placed)
        return false;
    m_context.Places().ReleaseOutputPath(titled);
    m_context.NoteTitleNotTaken(titled, refused, *placed);
    return true;
}

std::optional<CWString> AggregationBatch::PlaceUnderFreeName()
{
    const CWString provisional = m_batchPlace;
    const std::optional<CWString> placed = ClaimFirstFreePath(provisional, PathNumbering::BeforeExtension,
        kNoLastNumber, [&](const CWString& candidate) {
            // The provisional name is the batch's own already.
            const bool own = candidate == provisional;
            if (!own && !TakeForBatch(candidate))
                return PathClaim::Taken;
            const PathClaim claim = ClaimOfMove(MoveFileTo(m_batch.OutputPath, candidate));
            if (claim != PathClaim::Claimed && !own)
                m_context.Places().ReleaseOutputPath(candidate);
            return claim;
        });
    if (placed && *placed != provisional)
        m_context.Places().ReleaseOutputPath(provisional);
    return placed;
}

bool AggregationBatch::TakeForBatch(const CWString& path)
{
    const CWString taken = m_context.Places().ClaimOutputPath(path);
    if (taken == path)
        return true;
    m_context.Places().ReleaseOutputPath(taken);
    return false;
}

CWString AggregationBatch::TitledBatchPath()
{
    if (m_titles.BatchTitle.IsEmpty())
        return {};
    const CWString extension = ExtensionPart(m_batchLastArticle);
    CWString title = ToSafeFileName(m_titles.BatchTitle, kMaxFileNameBytes - NativeByteLength(extension));
    if (title.IsEmpty())
        return {};
    CWString wanted = GetPathDirectory(m_batchPlace) + u"/" + title + extension;
    // A title that asks for the provisional place's own name has the first
    // free one already: claimed anew, it would be the next.
    if (wanted == m_batchPlace || wanted == m_batchAsked)
        return {};
    CWString target = m_context.Places().ClaimOutputPath(wanted);
    return target == m_batchPlace ? CWString() : target;
}
