#include "engine/RunContext.h"

#include "engine/OutputPaths.h"
#include "platform/EndSignals.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/NumberedPaths.h"
#include "text/PathFunctions.h"

#include <algorithm>
#include <optional>

void RunContext::BeginRun()
{
    m_outputsOfRun.clear();
    m_inputFolders.clear();
    m_inputTrees.clear();
    m_closedFolders.clear();
    m_inClaimedTree.clear();
    m_inputFiles.clear();
    m_placedFiles.Clear();
    m_walkComesLater = false;
    m_realFolders.Clear();
    m_inputsNotWritten.Clear();
    m_outputsNotRestored.Clear();
    m_unreadableInputs.Clear();
    m_inputsNotBackedUp.Clear();
    m_titlesNotTaken.Clear();
    m_stoppedForFailure = false;
}

CWString RunContext::RealPlace(const CWString& path)
{
    return RealFolder(GetPathDirectory(path)) + u"/" + GetPathFileName(path);
}

void RunContext::ClaimInputPlaces(const std::vector<CWString>& files, const std::vector<CWString>& folders,
    bool withSubFolders, const CWString& baseFolder)
{
    if (!baseFolder.IsEmpty()) {
        const CWString base = AddTrailingBackslash(baseFolder);
        for (std::u16string_view folder : { kAggregateResultFolder, kSplitResultFolder, kBackupFolder })
            m_closedFolders.push_back(RealFolder(base + folder));
    }
    for (const CWString& folder : folders) {
        const CWString& real = RealFolder(RemoveTrailingBackslash(folder));
        (withSubFolders ? m_inputTrees : m_inputFolders).insert(real);
    }
    for (const CWString& file : files) {
        m_inputFolders.insert(RealFolder(GetPathDirectory(file)));
        ClaimLinkTarget(file);
    }
    // Loose files come first; only a folder's listing can come after an
    // output was placed, and bring it back.
    m_walkComesLater = !folders.empty();
}

void RunContext::ClaimLinkTarget(const CWString& path)
{
    if (std::optional<CWString> target = LinkTarget(path))
        m_inputFiles.insert(std::move(*target));
}

void RunContext::AddInputs(const FolderEntries& files)
{
    // A folder at a time: a hundred thousand inputs in one folder cost one
    // look at the file system, and nothing of their names is kept here.
    if (!files.Base().IsEmpty()) {
        m_inputFolders.insert(RealFolder(RemoveTrailingBackslash(files.Base())));
        for (const CWString& name : files.LinkedNames())
            ClaimLinkTarget(files.Base() + name);
        return;
    }
    CWString lastFolder;
    for (int32_t i = 0; i < files.Count(); ++i) {
        CWString folder = GetPathDirectory(files.Path(i));
        if (i > 0 && folder == lastFolder)
            continue;
        m_inputFolders.insert(RealFolder(folder));
        lastFolder = std::move(folder);
    }
}

bool RunContext::IsInputPlace(const CWString& realFolder)
{
    return m_inputFolders.contains(realFolder) || LiesInClaimedTree(realFolder);
}

// A folder lies in an input tree when the nearest of its real ancestors (or
// itself) that is a tree given or a closed folder is a tree given: the walk
// of a tree never enters a closed folder below it.
bool RunContext::LiesInClaimedTree(const CWString& realFolder)
{
    if (m_inputTrees.empty())
        return false;
    if (const auto known = m_inClaimedTree.find(realFolder); known != m_inClaimedTree.end())
        return known->second;
    bool inTree = false;
    std::u16string_view at = realFolder.Units();
    while (!at.empty()) {
        const CWString folder { std::u16string(at) };
        if (m_inputTrees.contains(folder)) {
            inTree = true;
            break;
        }
        if (std::find(m_closedFolders.begin(), m_closedFolders.end(), folder) != m_closedFolders.end())
            break;
        const size_t separator = at.find_last_of(kPathSeparator);
        if (separator == std::u16string_view::npos || at.size() == 1)
            break;
        at = at.substr(0, separator == 0 ? 1 : separator);
    }
    m_inClaimedTree.emplace(realFolder, inTree);
    return inTree;
}

void RunContext::NotePlaced(const CWString& path)
{
    if (!m_walkComesLater)
        return;
    if (const std::optional<FileIdentity> identity = IdentityOf(path))
        m_placedFiles.Add(*identity);
}

// A place in a folder of inputs is taken by whatever is there: an input read
// or still to come, or a file that is no input but the user's all the same.
// So is the file a link among the inputs leads to. Elsewhere an earlier
// output of the name is replaced, as a new run's result.
bool RunContext::IsTaken(const CWString& path)
{
    const CWString& folder = RealFolder(GetPathDirectory(path));
    const CWString place = folder + u"/" + GetPathFileName(path);
    if (m_outputsOfRun.contains(place) || m_inputFiles.contains(place))
        return true;
    return IsInputPlace(folder) && FileExists(path);
}

CWString RunContext::ClaimOutputPath(const CWString& path)
{
    const CWString claimed = ClaimFirstFreePath(path, PathNumbering::BeforeExtension, kNoLastNumber,
        [this](const CWString& candidate) { return IsTaken(candidate) ? PathClaim::Taken : PathClaim::Claimed; })
                                 .value();
    m_outputsOfRun.insert(RealPlace(claimed));
    return claimed;
}

namespace {

// How many inputs a message names; the count tells the rest.
constexpr size_t kNamedInputs = 5;

}

void InputsToName::Note(const CWString& path, const CWString& reason, int32_t count)
{
    if (count <= 0)
        return;
    m_count += count;
    if (m_named.size() < kNamedInputs) {
        m_named.push_back({ path, reason });
        m_namedCount += count;
    }
}

CWString InputsToName::Message(const Wording& wording) const
{
    if (m_count == 1)
        return CWString(wording.headOfOne) + (u"\r\n" + m_named.front().path + u"\r\n原因：" + m_named.front().reason)
            + CWString(wording.tailOfOne);
    CWString text = u"有 " + CWString::FromInt(m_count) + u" 个" + CWString(wording.headOfMany);
    for (const Named& input : m_named)
        text += u"\r\n" + input.path + u"（原因：" + input.reason + u"）";
    if (m_count > m_namedCount)
        text += u"\r\n……";
    return text + CWString(wording.tailOfMany);
}

void InputsToName::Tell(const Wording& wording)
{
    if (IsEmpty())
        return;
    const CWString text = Message(wording);
    Clear();
    ShowMessageBox(text, u"信息:", MessageStyle::IconInformation);
}

void InputsToName::Clear()
{
    m_named.clear();
    m_count = 0;
    m_namedCount = 0;
}

void RunContext::NoteUnreadableInput(const CWString& path, const CWString& reason)
{
    m_unreadableInputs.Note(path, reason);
}

void RunContext::ReportUnreadableInputs()
{
    m_unreadableInputs.Tell({ u"无法完整读取输入文件，未作处理：", u"\r\n\r\n它的原文件仍在原处。",
        u"输入文件无法完整读取，未作处理：", u"\r\n\r\n它们的原文件仍在原处。" });
}

void RunContext::NoteInputNotWritten(const CWString& input, const CWString& output, int32_t error, int32_t count)
{
    m_inputsNotWritten.Note(input, SystemErrorText(error) + u"，输出文件：" + output, count);
}

namespace {

// The inputs whose outputs could not be written, and whether the earlier
// results stayed as they were: where one could not be put back, the message
// says so below instead.
InputsToName::Wording NotWrittenWording(bool earlierResultsKept)
{
    if (earlierResultsKept)
        return { u"无法写入输出文件，未作处理：", u"\r\n\r\n它的原文件仍在原处，已有的结果文件未被改动。",
            u"输入文件的输出无法写入，未作处理：", u"\r\n\r\n它们的原文件仍在原处，已有的结果文件未被改动。" };
    return { u"无法写入输出文件，未作处理：", u"\r\n\r\n它的原文件仍在原处。", u"输入文件的输出无法写入，未作处理：",
        u"\r\n\r\n它们的原文件仍在原处。" };
}

}

void RunContext::ReportInputsNotWritten()
{
    if (!m_outputsNotRestored.IsEmpty()) {
        ReportOutputsNotRestored();
        return;
    }
    m_inputsNotWritten.Tell(NotWrittenWording(true));
}

void RunContext::ReportAtClose()
{
    m_unreadableInputs.Clear();
    m_inputsNotWritten.Clear();
    m_inputsNotBackedUp.Clear();
    m_titlesNotTaken.Clear();
    if (m_outputsNotRestored.IsEmpty())
        return;
    if (EndSignalArrived())
        WriteErrorLine(u"lumaset: " + m_outputsNotRestored.OneLine());
    else
        ShowMessageBox(m_outputsNotRestored.Message(), u"信息:", MessageStyle::IconInformation);
    m_outputsNotRestored.Clear();
}

// An earlier result that could not be put back was changed after all: the
// message must say so, and where its content is, in place of "unchanged".
void RunContext::ReportOutputsNotRestored()
{
    CWString text;
    if (!m_inputsNotWritten.IsEmpty())
        text = m_inputsNotWritten.Message(NotWrittenWording(false)) + u"\r\n\r\n";
    text += m_outputsNotRestored.Message();
    m_inputsNotWritten.Clear();
    m_outputsNotRestored.Clear();
    ShowMessageBox(text, u"信息:", MessageStyle::IconInformation);
}

void RunContext::ReportBackupFailures()
{
    m_inputsNotBackedUp.Tell({ u"已处理的原文件无法移到“原文件备份”：", u"\r\n\r\n它仍在原处，再次运行时会被再次处理。",
        u"已处理的原文件无法移到“原文件备份”：", u"\r\n\r\n它们仍在原处，再次运行时会被再次处理。" });
}

void RunContext::NoteTitleNotTaken(const CWString& title, int32_t error, const CWString& placed)
{
    m_titlesNotTaken.Note(title, SystemErrorText(error) + u"，已改存为：" + placed);
}

void RunContext::ReportTitlesNotTaken()
{
    m_titlesNotTaken.Tell({ u"聚合结果无法以标题命名：", u"\r\n\r\n它没有替换任何已有的文件。",
        u"聚合结果无法以标题命名：", u"\r\n\r\n它们没有替换任何已有的文件。" });
}

void RunContext::StopForFailure(const CWString& message)
{
    if (m_state.progress.StopRequested == 1)
        return;
    m_state.progress.StopRequested = 1;
    m_stoppedForFailure = true;
    ShowMessageBox(message, u"信息:", MessageStyle::IconInformation);
}

void RunContext::StopForBlockedResultFolder(const CWString& folder, int32_t error)
{
    StopForFailure(u"无法创建结果文件夹：\r\n" + folder + u"\r\n原因：" + SystemErrorText(error)
        + u"\r\n\r\n运行已停止，未处理的原文件仍在原处。");
}
