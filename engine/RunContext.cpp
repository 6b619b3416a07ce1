#include "engine/RunContext.h"

#include "engine/OutputPaths.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "services/NumberedPaths.h"

void RunContext::BeginRun()
{
    m_outputsOfRun.clear();
    m_inputsOfRun.clear();
    m_writeFailureReported = false;
}

void RunContext::AddInputs(const FolderEntries& files)
{
    m_inputsOfRun.insert(files);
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

void RunContext::ReportWriteFailure(const CWString& path, int32_t error)
{
    // On a full disk every later output fails too: one message says it all.
    if (m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    ShowMessageBox(u"无法完整写入输出文件，已将其删除：\r\n" + path + u"\r\n原因：" + SystemErrorText(error)
            + u"\r\n\r\n它的原文件仍在原处。",
        u"信息:", MessageStyle::IconInformation);
}
