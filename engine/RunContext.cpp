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
    m_writeFailureReported = false;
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
