#pragma once

#include "engine/ArticleEngine.h"
#include "tests/support/HeadlessHost.h"

#include "tests/support/Printers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Whole runs, told their inputs as the user drops them, on a tree of files
// and links that the test compares before and after, entry by entry.

// Every entry below the root, links unfollowed: a file by its bytes, a link
// by "-> " and where it points, a folder by "/".
using Tree = std::map<std::string, std::string>;

// Lines with bare line feeds, so that a run that makes them Windows line
// breaks changes every byte after the first line. Its lines are all of one
// length, so half of its bytes is half of its characters: a cut into two
// parts ends after its third line.
inline std::string Article(const std::string& name)
{
    std::string text;
    for (int line = 0; line < 6; ++line)
        text += name + " 第" + std::to_string(line) + "行，春天的故事。\n";
    return text;
}

// The first and the second of two parts of an article.
inline std::string FirstHalf(const std::string& text)
{
    return text.substr(0, text.size() / 2 + text.size() % 2);
}
inline std::string SecondHalf(const std::string& text)
{
    return text.substr(FirstHalf(text).size());
}

// What a run may do to the tree: add these entries, and take away these.
struct Outcome {
    Tree added;
    std::vector<std::string> removed;
};

inline void ExpectOutcome(const Tree& before, const Tree& after, const Outcome& outcome)
{
    Tree expected = before;
    for (const std::string& gone : outcome.removed)
        expected.erase(gone);
    for (const auto& [path, content] : outcome.added)
        expected[path] = content;
    for (const auto& [path, content] : after) {
        const auto wanted = expected.find(path);
        if (wanted == expected.end())
            ADD_FAILURE() << "unexpected " << path;
        else
            EXPECT_EQ(content, wanted->second) << path;
    }
    for (const auto& [path, content] : expected)
        EXPECT_TRUE(after.contains(path)) << "missing " << path;
}

// The engine with one batch per file and no title, and a split into two
// numbered parts; its tree lies in a temporary folder.
class WholeRunTree : public ::testing::Test {
protected:
    WholeRunTree() { ResetOptions(); }

    // Every option at its preset, but for the runs this fixture makes.
    void ResetOptions()
    {
        for (const OptionInfo& info : AllOptions())
            engine.options.Set(info.option, CWString(info.preset));
        engine.options.Choose(
            Option::SingleArticle, { Option::WholeFolder, Option::SingleArticle, Option::FixedBatch });
        for (Option title : { Option::TitleFileName, Option::TitleTwoFileNames, Option::TitleFileNameSentence,
                 Option::TitleFolderSequence, Option::TitleSentence, Option::TitleCustom, Option::TitleFolder,
                 Option::TitleFolderShortName, Option::TitleFolderSentence })
            engine.options.Check(title, false);
        engine.options.Choose(Option::SplitByParts, { Option::SplitByParts, Option::SplitBySize, Option::SplitByLines,
                                                        Option::SplitByChars, Option::SplitBySeparator });
        engine.options.Set(Option::PartCount, u"2");
        engine.options.Choose(Option::PartNameNumbered,
            { Option::PartNameNumbered, Option::PartNameSentence, Option::PartNameCustom });
    }

    std::filesystem::path At(const std::string& relative) const
    {
        return temp.Native() / std::filesystem::path(relative);
    }
    CWString PathOf(const std::string& relative) const { return PathFromNative(At(relative)); }

    void Write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::create_directories(At(relative).parent_path());
        TempFolder::WriteBytes(PathOf(relative), std::vector<uint8_t>(text.begin(), text.end()));
    }
    void Link(const std::string& relative, const std::string& target) const
    {
        std::filesystem::create_directories(At(relative).parent_path());
        std::filesystem::create_symlink(target, At(relative));
    }

    // A second name of an existing file, as a copy made with links leaves it.
    void HardLink(const std::string& relative, const std::string& existing) const
    {
        std::filesystem::create_directories(At(relative).parent_path());
        std::filesystem::create_hard_link(At(existing), At(relative));
    }

    Tree Snapshot() const
    {
        Tree tree;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Native())) {
            // Lexically: a link must not pass for the entry it leads to.
            const std::string relative = entry.path().lexically_relative(temp.Native()).string();
            if (entry.is_symlink())
                tree[relative] = "-> " + std::filesystem::read_symlink(entry.path()).string();
            else if (entry.is_directory())
                tree[relative] = "/";
            else {
                const std::vector<uint8_t> bytes = TempFolder::ReadBytes(PathFromNative(entry.path()));
                tree[relative] = std::string(bytes.begin(), bytes.end());
            }
        }
        return tree;
    }

    void Drop(StartButton button, const std::vector<std::string>& relatives)
    {
        const auto count = static_cast<int32_t>(relatives.size());
        for (int32_t i = 0; i < count; ++i)
            engine.OnFilesDropped(button, count, i, PathOf(relatives[static_cast<size_t>(i)]));
    }

    // The summary, shown last, with the count it gives; every other message before it.
    void ExpectSummaryCounting(StartButton button, int32_t count) const
    {
        ASSERT_FALSE(host.messages.empty());
        const CWString expected
            = (button == StartButton::Aggregate ? u"已聚合 " : u"已分割 ") + CWString::FromInt(count) + u" 个！";
        EXPECT_TRUE(host.messages.back().text.StartsWith(expected)) << host.messages.back().text.ToUtf8();
    }

    TempFolder temp;
    HeadlessHost host;
    ScopedHost installed { host };
    TestEngine engine;
};
