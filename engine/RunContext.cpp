/*
 * Gathers each kind of trouble met during a run into its own list of inputs and tells each kind in
 * one message box at the run's end. BeginRun must come first, then the Note calls during the run,
 * then the Report calls, each of which forgets what it showed. StopForFailure raises the stop flag
 * shared with the progress state and marks the run so that it ends without a summary.
 */
#include "engine/RunContext.h"

#include "platform/EndSignals.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"

void RunContext::BeginRun()
{
    // A fresh RunPlaces, so places claimed by an earlier run no longer count as taken.
    m_places = RunPlaces();
    m_inputsNotWritten.Clear();
    m_outputsNotRestored.Clear();
    m_unreadableInputs.Clear();
    m_inputsNotBackedUp.Clear();
    m_titlesNotTaken.Clear();
    m_stoppedForFailure = false;
}

namespace {

// How many inputs a message names; the count tells the rest.
constexpr size_t kNamedInputs = 5;

}

void InputsToName::Note(const CWString& path, const CWString& reason, int32_t count)
{
    // A count of zero or less notes nothing, not even a name, so IsEmpty stays true.
    if (count <= 0)
        return;
    m_count += count;
    // Only the first kNamedInputs entries keep their path and reason; later ones only add to
    // m_count. Example: Note(a, r, 3) and then six single notes give m_count 9, while the five
    // named entries stand for 3 + 4 = 7.
    if (m_named.size() < kNamedInputs) {
        m_named.push_back({ path, reason });
        m_namedCount += count;
    }
}

CWString InputsToName::Message(const Wording& wording) const
{
    // A total of one can only come from a single note of count one, and that first note is always
    // named.
    if (m_count == 1)
        return CWString(wording.headOfOne) + (u"\r\n" + m_named.front().path + u"\r\n原因：" + m_named.front().reason)
            + CWString(wording.tailOfOne);
    CWString text = u"有 " + CWString::FromInt(m_count) + u" 个" + CWString(wording.headOfMany);
    for (const Named& input : m_named)
        text += u"\r\n" + input.path + u"（原因：" + input.reason + u"）";
    // In the example above, 9 > 7, so the message ends with an ellipsis line.
    if (m_count > m_namedCount)
        text += u"\r\n……";
    return text + CWString(wording.tailOfMany);
}

void InputsToName::Tell(const Wording& wording)
{
    if (IsEmpty())
        return;
    // Built before Clear, which empties the lists the message is made from.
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
    // The reason carries both the system's error text and the output path that failed.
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
    // Any earlier result that could not be put back makes the wording that claims the results are
    // unchanged false, so both lists go into one combined message.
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
    // When an end signal is closing the program, a single line on the error stream replaces the
    // box.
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
    // A run already stopping shows no second box, and a stop the user asked for first is not
    // turned into a failure.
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
