#include "engine/RunContext.h"

#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/NumberedPaths.h"
#include "text/PathFunctions.h"

void RunContext::BeginRun()
{
    m_outputsOfRun.clear();
    m_inputsOfRun.clear();
    m_inputsNotWritten.Clear();
    m_outputsNotRestored.Clear();
    m_unreadableInputs.Clear();
    m_inputsNotBackedUp.Clear();
    m_stoppedForFailure = false;
}

void RunContext::AddInputs(const FolderEntries& files)
{
    // Every output lies in a result folder, so only inputs there can be
    // landed on: the others are not held, and a run of a hundred thousand
    // files in ordinary folders keeps nothing of them here.
    if (!files.Base().IsEmpty()) {
        if (LiesInResultFolder(files.Base()))
            m_inputsOfRun.insert(files);
        return;
    }
    FolderEntries held;
    for (int32_t i = 0; i < files.Count(); ++i) {
        const CWString path = files.Path(i);
        if (LiesInResultFolder(GetPathDirectory(path)))
            held.Add(path.Units());
    }
    if (!held.IsEmpty())
        m_inputsOfRun.insert(held);
}

CWString RunContext::ClaimOutputPath(const CWString& path)
{
    const CWString claimed = ClaimFirstFreePath(path, PathNumbering::BeforeExtension, kNoLastNumber,
        [this](const CWString& candidate) {
            const bool taken = m_outputsOfRun.contains(candidate) || m_inputsOfRun.contains(candidate);
            return taken ? PathClaim::Taken : PathClaim::Claimed;
        }).value();
    m_outputsOfRun.insert(claimed);
    return claimed;
}

namespace {

// How many inputs a message names; the count tells the rest.
constexpr size_t kNamedInputs = 5;

}

void InputsToName::Note(const CWString& path, const CWString& reason)
{
    ++m_count;
    if (m_named.size() < kNamedInputs)
        m_named.push_back({ path, reason });
}

CWString InputsToName::Message(const Wording& wording) const
{
    if (m_count == 1)
        return CWString(wording.headOfOne) + (u"\r\n" + m_named.front().path + u"\r\n原因：" + m_named.front().reason)
            + CWString(wording.tailOfOne);
    CWString text = u"有 " + CWString::FromInt(m_count) + u" 个" + CWString(wording.headOfMany);
    for (const Named& input : m_named)
        text += u"\r\n" + input.path + u"（原因：" + input.reason + u"）";
    if (m_count > static_cast<int32_t>(m_named.size()))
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

void RunContext::NoteInputNotWritten(const CWString& input, const CWString& output, int32_t error)
{
    m_inputsNotWritten.Note(input, SystemErrorText(error) + u"，输出文件：" + output);
}

void RunContext::ReportInputsNotWritten()
{
    if (!m_outputsNotRestored.IsEmpty()) {
        ReportOutputsNotRestored();
        return;
    }
    m_inputsNotWritten.Tell({ u"无法写入输出文件，未作处理：", u"\r\n\r\n它的原文件仍在原处，已有的结果文件未被改动。",
        u"输入文件的输出无法写入，未作处理：", u"\r\n\r\n它们的原文件仍在原处，已有的结果文件未被改动。" });
}

// An earlier result that could not be put back was changed after all: the
// message must say so, and where its content is, in place of "unchanged".
void RunContext::ReportOutputsNotRestored()
{
    CWString text;
    if (!m_inputsNotWritten.IsEmpty())
        text = m_inputsNotWritten.Message({ u"无法写入输出文件，未作处理：", u"\r\n\r\n它的原文件仍在原处。",
                   u"输入文件的输出无法写入，未作处理：", u"\r\n\r\n它们的原文件仍在原处。" })
            + u"\r\n\r\n";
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
