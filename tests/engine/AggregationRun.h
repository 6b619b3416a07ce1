#pragma once

#include "engine/ArticleEngine.h"
#include "platform/Random.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Utf8Bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline Bytes Utf8Bytes(std::u8string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An aggregation run on a temporary folder, driven as the per-file loop
// drives it: the run state set as a run start sets it, then one call per file.
class AggregationRun {
public:
    inline static const std::initializer_list<Option> kBatchModes
        = { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch };
    inline static const std::initializer_list<Option> kTitleModes = { Option::TitleFileName, Option::TitleTwoFileNames,
        Option::TitleFileNameSentence, Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom,
        Option::TitleFolder, Option::TitleFolderShortName, Option::TitleFolderSentence };
    inline static const std::initializer_list<Option> kMiddleModes
        = { Option::NoMiddleContent, Option::MiddleUseString, Option::MiddleUseFile };

    AggregationRun() : m_host(host)
    {
        PlatformSrand(7);
        engine.SetMode(StartButton::Aggregate);
        engine.State().progress.BaseFolder = folder.Path(u"in");
        // Batches are titled by their folder unless a test chooses otherwise.
        engine.options.Choose(Option::TitleFolder, kTitleModes);
    }

    CWString Path(std::u16string_view relative) const { return folder.Path(relative); }

    // Writes an input below the base folder "in" and returns its path.
    CWString Input(std::u16string_view relative, const Bytes& bytes)
    {
        CWString path = folder.Path(u"in/" + std::u16string(relative));
        std::filesystem::create_directories(NativePath(path).parent_path());
        TempFolder::WriteBytes(path, bytes);
        return path;
    }

    // The articles f/a.txt, f/b.txt, ... with these contents.
    std::vector<CWString> Articles(const std::vector<Bytes>& contents)
    {
        std::vector<CWString> files;
        for (size_t i = 0; i < contents.size(); ++i)
            files.push_back(Input(u"f/" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u".txt", contents[i]));
        return files;
    }
    void AggregateArticles(const std::vector<Bytes>& contents) { Aggregate(Articles(contents)); }
    // The batch of folder f titled by its folder.
    Bytes Batch() const { return Read(u"in/聚合结果/f/f.txt"); }

    // One file list, as the per-file loop hands it over.
    void Aggregate(const std::vector<CWString>& files, const CWString& keyword = CWString())
    {
        const int32_t count = static_cast<int32_t>(files.size());
        for (int32_t i = 0; i < count; ++i)
            engine.AggregateOneFile(files[static_cast<size_t>(i)], count, i + 1, keyword);
    }

    // The names of the files directly in a folder below the temporary one, sorted.
    std::vector<std::string> FileNames(std::u16string_view relative) const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(Path(relative)), error)) {
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    Bytes Read(std::u16string_view relative) const { return TempFolder::ReadBytes(Path(relative)); }

    TempFolder folder;
    TestEngine engine;
    HeadlessHost host;

private:
    ScopedHost m_host;
};
