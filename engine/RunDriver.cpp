#include "engine/ArticleEngine.h"

#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/ScopeExit.h"
#include "platform/TextOps.h"
#include "text/PathFunctions.h"
#include "text/SortedTextArray.h"

#include <filesystem>

namespace {

constexpr std::u16string_view kExcludedFolders = u"聚合结果|分割结果|原文件备份";
constexpr std::u16string_view kNoKeyword = u"[没有关键词]";
constexpr std::u16string_view kInfoCaption = u"信息:";
constexpr uint32_t kSummaryStyle = 0x3041;

CWString ModeWord(StartButton button)
{
    return button == StartButton::Aggregate ? u"聚合" : u"分割";
}

Option ButtonOption(StartButton button)
{
    return button == StartButton::Aggregate ? Option::StartAggregate : Option::StartSplit;
}

rg_WenBenShuZuLei Lines(const CWString& text)
{
    return SplitTextByString(text, u"\r\n", true, true);
}

// While a run walks its inputs, the folders it writes to are closed to the
// walk by what they are, not only by their names: a link among the inputs
// that leads to the results would bring the run's own outputs back to it.
// Nor does the walk list a file at a place the run filled, wherever it lies.
class ClosedToWalk {
public:
    ClosedToWalk(rg_TavenorBianLiZiMuLuLei& walk, const RunPlaces& places) : m_walk(walk)
    {
        m_walk.ClosedFolders = places.ClosedFolders();
        m_walk.OwnPlaces = &places.OwnPlaces();
    }
    ~ClosedToWalk()
    {
        m_walk.ClosedFolders.clear();
        m_walk.OwnPlaces = nullptr;
    }
    ClosedToWalk(const ClosedToWalk&) = delete;
    ClosedToWalk& operator=(const ClosedToWalk&) = delete;

private:
    rg_TavenorBianLiZiMuLuLei& m_walk;
};

bool IsFolder(const CWString& path)
{
    std::error_code error;
    auto status = std::filesystem::status(NativePath(path), error);
    // A path whose kind cannot be read is walked as a folder: the walk then finds nothing in it.
    return error || std::filesystem::is_directory(status);
}

}

ArticleEngine::ArticleEngine(EngineOptions& options)
    : m_options(options)
{
    Walk.FolderFilesFound.Bind(m_events, 0,
        [this](rg_TavenorBianLiZiMuLuLei& sender, int32_t, const FolderEntries& files, const CWString& folder) {
            if (&sender == &Walk) {
                if (!sender.RealFolderOfListing().IsEmpty())
                    m_context.Places().NoteRealFolder(folder, sender.RealFolderOfListing());
                ProcessFileList(files, folder, CWString());
            }
            return 0;
        });
}

void ArticleEngine::StartOrStopRun(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders, StartButton button)
{
    // One run at a time: while a run is active, its own button stops it and
    // the other one does nothing (a second run would share the run state).
    if (m_activeRun) {
        if (*m_activeRun == button)
            RequestStop(button);
        return;
    }
    m_mode = button;
    // A drop during the run refills the drop lists; the run keeps its own copy.
    const rg_WenBenShuZuLei droppedFiles = files;
    const rg_WenBenShuZuLei droppedFolders = folders;
    m_activeRun = button;
    ScopeExit runEnd([this] {
        m_activeRun.reset();
        m_ownerClosing = false;
    });
    // Cleared before the run first pumps messages: a stop pressed (or a window
    // closed) during any pump of the run, the first one included, must hold.
    m_progress.StopRequested = 0;
    Walk.StopFlag = 0;
    ProcessPendingMessages();

    PrepareRun(button);
    // Stopped before any input was chosen: nothing to ask for and nothing to sum up.
    if (m_progress.StopRequested == 1) {
        EndRun(button, false);
        return;
    }
    if (!CollectInputs(droppedFiles, droppedFolders, button))
        return;
    bool summary = true;
    // A close ends the run here as at any other stage: the groups are neither
    // offered nor aggregated once the window that asked for them is going.
    if (IsAggregateRun() && Options().IsChecked(Option::KeywordAggregation) && !m_ownerClosing)
        summary = AggregateKeywordGroups();
    EndRun(button, summary);
}

void ArticleEngine::StopWithoutSummary()
{
    if (!m_activeRun)
        return;
    m_ownerClosing = true;
    if (m_progress.StopRequested == 0)
        RequestStop(*m_activeRun);
}

void ArticleEngine::RequestStop(StartButton button)
{
    ProcessPendingMessages();
    Options().SetCaption(ButtonOption(button), u"正在停止");
    m_progress.StopRequested = 1;
    Walk.StopFlag = 1;
}

void ArticleEngine::PrepareRun(StartButton button)
{
    const CWString running = u"停止" + ModeWord(button);
    const Option buttonOption = ButtonOption(button);
    m_progress.BaseFolder.Clear();
    m_progress.OutputCount = 0;
    m_context.BeginRun();
    m_aggregation.BeginRun();
    Options().SetCaption(buttonOption, u"正在保存配置..");
    m_keywords.GroupedCount = 0;
    Options().SaveSettings();
    Options().SetCaption(buttonOption, running);

    if (IsAggregateRun()) {
        if (Options().IsChecked(Option::TitleCustom))
            PrepareTitles(Option::MainTitles, Option::SubTitles, buttonOption, running);
        if (Options().IsChecked(Option::KeywordAggregation))
            PrepareKeywords(buttonOption, running);
        if (Options().IsChecked(Option::InsertNavigation)) {
            m_navigation.FrontParagraphs
                = SplitTextByChars(Options().DataText(Option::FrontParagraphs), u"|", true, true);
            m_navigation.BackParagraphs
                = SplitTextByChars(Options().DataText(Option::BackParagraphs), u"|", true, true);
            m_navigation.FrontParagraphPicker.Reset();
            m_navigation.BackParagraphPicker.Reset();
        } else {
            m_navigation.FrontParagraphs.Clear();
            m_navigation.BackParagraphs.Clear();
        }
        // Before any input is chosen: a run whose batches would go without
        // their middle content stops here, with nothing written.
        m_aggregation.CheckMiddleFile();
    } else if (Options().IsChecked(Option::PartNameCustom)) {
        PrepareTitles(Option::SplitMainTitles, Option::SplitSubTitles, buttonOption, running);
    }

    m_encodings.InputEncodingName = InputEncodingForIndex(Options().SelectedIndex(Option::InputEncoding));
    m_encodings.OutputEncodingName = OutputEncodingForIndex(Options().SelectedIndex(Option::OutputEncoding));
}

void ArticleEngine::PrepareTitles(Option mainTitles, Option subTitles, Option buttonOption, const CWString& running)
{
    Options().SetCaption(buttonOption, u"正在准备标题..");
    m_titles.MainTitles = Lines(Options().DataText(mainTitles));
    m_titles.SubTitles = Lines(Options().DataText(subTitles));
    m_titles.MainTitlePicker.Reset();
    m_titles.SubTitlePicker.Reset();
    Options().SetCaption(buttonOption, running);
}

void ArticleEngine::PrepareKeywords(Option buttonOption, const CWString& running)
{
    Options().SetCaption(buttonOption, u"正在准备关键词..");
    m_keywords.Keywords = Lines(Options().DataText(Option::Keywords));
    m_keywords.KeywordGroups.Clear();
    if (m_keywords.Keywords.IsEmpty()) {
        m_keywords.Keywords.Add(CWString(kNoKeyword));
    } else {
        Options().SetCaption(buttonOption, u"正在排序关键词..");
        rg_TavenorPaiXuWenBenZuLei sorter;
        sorter.Sort(m_keywords.Keywords);
    }
    m_keywords.KeywordIndex.Clear();
    Options().SetCaption(buttonOption, running);
}

bool ArticleEngine::CollectInputs(const rg_WenBenShuZuLei& files, const rg_WenBenShuZuLei& folders, StartButton button)
{
    const CWString word = ModeWord(button);
    const Option buttonOption = ButtonOption(button);
    const CWString filter = Options().Text(Option::FileFilter);
    const int32_t recurse = Options().IsChecked(Option::Recurse) ? 1 : 0;

    if (!files.IsEmpty() || !folders.IsEmpty()) {
        if (!folders.IsEmpty())
            m_progress.BaseFolder = GetPathDirectory(folders[0]);
        m_progress.RunTimer.StartTick = GetTickCount();
        m_context.Places().ClaimInputPlaces(files.Items(), folders.Items(), recurse != 0, m_progress.BaseFolder);
        const ClosedToWalk closed(Walk, m_context.Places());
        Walk.WalkInputs(files, folders, filter, recurse, CWString(kExcludedFolders));
        return true;
    }

    const CWString initialFolder = Options().DataText(buttonOption);
    if (IsKeyDown(kVirtualKeyControl) == IsAggregateRun()) {
        CWString title = u"选择要" + word + u"的多个文件：";
        if (!IsAggregateRun())
            title += u"（如果要直接选择文件夹，请关掉本窗口，在按下Ctrl键时再开始）";
        std::vector<CWString> chosen;
        if (!ChooseFiles(title, u"支持的文件|*.htm;*.html;*.txt|全部文件|*.*", initialFolder, chosen) || chosen.empty()) {
            Options().SetCaption(buttonOption, u"开始" + word);
            return false;
        }
        Options().SetDataText(buttonOption, GetPathDirectory(chosen.front()));
        m_progress.RunTimer.StartTick = GetTickCount();
        m_context.Places().ClaimInputPlaces(chosen, {}, false, CWString());
        const FolderEntries listing = FolderEntries::FromPaths(chosen);
        std::vector<CWString>().swap(chosen);
        ProcessFileList(listing, CWString(), CWString());
        return true;
    }

    CWString title = u"选择要" + word + u"的文件所在文件夹";
    if (IsAggregateRun())
        title += u"\r\n（如果要直接选择文件，请关掉本窗口，在按下Ctrl键时再开始）";
    const CWString folder = ChooseFolder(title, initialFolder);
    if (folder.IsEmpty()) {
        Options().SetCaption(buttonOption, u"开始" + word);
        return false;
    }
    Options().SetDataText(buttonOption, folder);
    m_progress.RunTimer.StartTick = GetTickCount();
    // The folder is the base of the run's results, as its first list sets it.
    m_context.Places().ClaimInputPlaces({}, { folder }, recurse != 0, RemoveTrailingBackslash(folder));
    const ClosedToWalk closed(Walk, m_context.Places());
    Walk.WalkFolder(folder, filter, recurse, CWString(kExcludedFolders));
    return true;
}

bool ArticleEngine::AggregateKeywordGroups()
{
    CWString question = u"关键词归类已经完成，耗时" + m_progress.RunTimer.ElapsedText(CWString())
        + u"\r\n\r\n是否继续根据归类结果进行同属关键词的文章聚合？";
    if (ShowMessageBox(question, kInfoCaption, MessageStyle::OkCancel | MessageStyle::IconQuestion) != MessageAnswer::Ok)
        return false;
    m_progress.RunTimer.StartTick = GetTickCount();
    if (m_progress.StopRequested == 1) {
        Options().SetCaption(Option::StartAggregate, u"归类已停止");
        m_progress.StopRequested = 0;
        Walk.StopFlag = 0;
    }
    // The groups as they stand now: the lists are not changed while they are aggregated.
    const rg_WenBenDaoZhengShuHaXiBiao groups = m_keywords.KeywordIndex;
    for (const auto& [keyword, index] : groups) {
        if (m_progress.StopRequested == 1)
            break;
        const auto* files = dynamic_cast<const rg_WenBenShuZuLei*>(m_keywords.KeywordGroups.At(index));
        if (files)
            ProcessFileList(FolderEntries::FromPaths(files->Items()), CWString(), keyword);
    }
    return true;
}

void ArticleEngine::EndRun(StartButton button, bool summary)
{
    const CWString word = ModeWord(button);
    if (IsAggregateRun())
        EndOpenBatch();
    // Said before the summary, whose count leaves them out, and also after a
    // stop: they stay where they are, and the user must know why.
    if (m_ownerClosing) {
        m_context.ReportAtClose();
    } else {
        m_context.ReportUnreadableInputs();
        m_context.ReportInputsNotWritten();
        m_context.ReportBackupFailures();
        m_context.ReportTitlesNotTaken();
    }
    m_progress.StopRequested = 0;
    Walk.StopFlag = 0;
    Options().SetCaption(ButtonOption(button), u"开始" + word);
    SetTopmost(true);
    if (summary && !m_ownerClosing && !m_context.StoppedForFailure()) {
        const CWString resultFolder = AddTrailingBackslash(m_progress.BaseFolder) + word + u"结果";
        CWString text = u"已" + word + u" " + CWString::FromInt(m_progress.OutputCount) + u" 个！"
            + m_progress.RunTimer.ElapsedText(CWString())
            + u"\r\n确定后可以打开" + word + u"结果所在目录：" + resultFolder;
        if (ShowMessageBox(text, kInfoCaption, kSummaryStyle) == MessageAnswer::Ok) {
            SetTopmost(false);
            OpenWebAddress(resultFolder);
        }
    }
    SetTopmost(false);
    ShowTitleHint(CWString(), CWString());
}

void ArticleEngine::EndOpenBatch()
{
    // A stopped aggregation ends at its last whole batch, as a stopped split
    // places nothing of its current source: the batch under way is cut short
    // of its drawn size, and must neither pass for a whole one nor take the
    // place of an earlier output. One that a failure stopped was told of then.
    if (m_progress.StopRequested == 1)
        m_aggregation.DropOpenBatch();
    // Otherwise it ends under its title, so that no article of a later run is appended to it.
    else
        FinishOpenBatch();
}

int32_t ArticleEngine::OnFilesDropped(StartButton target, int32_t count, int32_t index, const CWString& path)
{
    if (index == 0) {
        m_droppedFiles.Clear();
        m_droppedFolders.Clear();
    }
    if (IsFolder(path))
        m_droppedFolders.Add(path);
    else
        m_droppedFiles.Add(path);
    if (count != index + 1 || m_progress.StopRequested == 1)
        return 0;
    StartOrStopRun(m_droppedFiles, m_droppedFolders, target);
    return 0;
}

int32_t ArticleEngine::ProcessFileList(const FolderEntries& files, const CWString& folder, const CWString& keyword)
{
    if (m_progress.StopRequested == 1)
        return 0;
    if (m_progress.BaseFolder.IsEmpty())
        m_progress.BaseFolder = files.IsEmpty() ? folder : GetPathDirectory(files.Path(0));
    // The whole list is known before its first output is placed, so that no
    // output of it can land on one of its inputs (an input dropped from a result folder).
    m_context.Places().AddInputs(files);
    rg_TavenorSuiJiShuBuChongFuLei picker;
    const int32_t count = files.Count();
    // The order is chosen once for the whole list: the picker knows nothing of
    // the files taken in list order, so switching between the two in the
    // middle of a list would take some files twice and others never.
    const bool randomOrder = Options().IsChecked(Option::RandomFileOrder);
    for (int32_t i = 0; i < count; ++i) {
        if (m_progress.StopRequested == 1)
            break;
        const CWString file = files.Path(randomOrder ? picker.Next(0, count - 1) : i);
        if (IsAggregateRun() && keyword.IsEmpty() && Options().IsChecked(Option::KeywordAggregation)) {
            GroupFileByKeyword(file);
            continue;
        }
        if (IsAggregateRun())
            AggregateOneFile(file, count, i + 1, keyword);
        else
            SplitOneFile(file, count, i + 1);
    }
    return 0;
}
