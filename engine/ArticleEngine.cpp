/*
 * Wires the engine's walk to the per-file loop and gives each output of a run a path that neither
 * an output nor an input of that run holds.
 */
#include "engine/ArticleEngine.h"

#include "engine/OutputPaths.h"

ArticleEngine::ArticleEngine(EngineOptions& options)
    : m_options(options)
{
    Walk.FolderFilesFound.Bind(m_events, 0,
        [this](rg_TavenorBianLiZiMuLuLei& sender, int32_t, const rg_WenBenShuZuLei& files, const CWString& folder) {
            if (&sender == &Walk)
                ProcessFileList(files, folder, CWString());
            return 0;
        });
}

CWString ArticleEngine::ClaimOutputPath(const CWString& path)
{
    CWString claimed = path;
    // Each try numbers the path it was asked for, from 2 upwards, until a path is free.
    for (int32_t number = 2; m_outputsOfRun.contains(claimed) || m_inputsOfRun.contains(claimed); ++number)
        claimed = NumberedPath(path, number);
    m_outputsOfRun.insert(claimed);
    return claimed;
}
