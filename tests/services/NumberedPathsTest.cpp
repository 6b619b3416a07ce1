/*
 * Tests ClaimFirstFreePath, which builds numbered candidates for a path and offers each to a
 * callback until one is claimed, and ClaimOfMove, which turns a move result into a claim outcome.
 * SearchWithTaken stands in for a file system where the first `taken` candidates already exist,
 * and records every candidate offered so the tests can check both the result and the exact
 * sequence tried.
 */
#include "services/NumberedPaths.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// `found` is empty when the search gave up; `tried` keeps every candidate in the order the
// callback saw them.
struct Search {
    std::optional<CWString> found;
    std::vector<CWString> tried;
};

// The first `taken` paths tried are taken, the next one is free.
Search SearchWithTaken(const CWString& path, PathNumbering numbering, int32_t lastNumber, size_t taken)
{
    Search search;
    // The count includes the current candidate, so with taken = 2 the first two candidates return
    // Taken and the third returns Claimed.
    search.found = ClaimFirstFreePath(path, numbering, lastNumber, [&](const CWString& candidate) {
        search.tried.push_back(candidate);
        return search.tried.size() <= taken ? PathClaim::Taken : PathClaim::Claimed;
    });
    return search;
}

}

TEST(NumberedPaths, FirstFreePathOfEachNumbering)
{
    constexpr auto kBefore = PathNumbering::BeforeExtension;
    constexpr auto kAtEnd = PathNumbering::AtEnd;
    struct Case {
        const char16_t* path;
        PathNumbering numbering;
        size_t taken;
        const char16_t* found;
    } cases[] = {
        { u"/r/标题.txt", kBefore, 0, u"/r/标题.txt" },
        { u"/r/标题.txt", kBefore, 1, u"/r/标题 (2).txt" },
        { u"/r/标题.txt", kBefore, 4, u"/r/标题 (5).txt" },
        { u"/r/noext", kBefore, 2, u"/r/noext (3)" },
        { u"/r.d/noext", kBefore, 1, u"/r.d/noext (2)" },
        { u"/r/.hidden", kBefore, 1, u"/r/.hidden (2)" },
        { u"/r/a.tar.gz", kBefore, 1, u"/r/a.tar (2).gz" },
        { u"a.txt", kBefore, 1, u"a (2).txt" },
        // A name that ends in a number is numbered like any other.
        { u"/r/a (2).txt", kBefore, 1, u"/r/a (2) (2).txt" },
        { u"/r/第3章.txt", kBefore, 9, u"/r/第3章 (10).txt" },
        { u"/r/s.ini.kept", kAtEnd, 0, u"/r/s.ini.kept" },
        { u"/r/s.ini.kept", kAtEnd, 1, u"/r/s.ini.kept2" },
        { u"/r/s.ini.kept", kAtEnd, 10, u"/r/s.ini.kept11" },
        { u"/r/noext", kAtEnd, 1, u"/r/noext2" },
        // The bare number runs into a trailing digit: callers end their names in a letter.
        { u"/r/copy1", kAtEnd, 1, u"/r/copy12" },
    };
    for (const Case& c : cases) {
        // A last number of 100 is above every `taken` in the table, so the limit never ends one of
        // these searches.
        const Search search = SearchWithTaken(c.path, c.numbering, 100, c.taken);
        EXPECT_EQ(search.found, std::optional<CWString>(c.found)) << CWString(c.path).ToUtf8() << " " << c.taken;
        // Exactly taken + 1 calls shows that no candidate was offered twice and the search stopped
        // at the first claim.
        EXPECT_EQ(search.tried.size(), c.taken + 1) << CWString(c.path).ToUtf8();
    }
}

TEST(NumberedPaths, NumbersAreTriedInOrderFromTwo)
{
    // The bare path comes first, and numbering starts at 2, not 1.
    const Search search = SearchWithTaken(u"/r/a.txt", PathNumbering::BeforeExtension, 100, 3);
    EXPECT_EQ(search.tried,
        (std::vector<CWString> { u"/r/a.txt", u"/r/a (2).txt", u"/r/a (3).txt", u"/r/a (4).txt" }));
}

TEST(NumberedPaths, SearchEndsAtTheLastNumberOrTheFirstFailure)
{
    struct Case {
        int32_t lastNumber;
        size_t taken;
        bool found;
    } cases[] = {
        { 5, 4, true },
        { 5, 5, false },
        { 5, 1000, false },
        { 1, 0, true },
        { 1, 1, false },
    };
    for (const Case& c : cases) {
        const Search search = SearchWithTaken(u"/r/a.txt", PathNumbering::BeforeExtension, c.lastNumber, c.taken);
        EXPECT_EQ(search.found.has_value(), c.found) << c.lastNumber << " " << c.taken;
        // The number of candidates tried is the smaller of taken + 1 and lastNumber. With
        // lastNumber 5 and taken 1000, five are tried (the bare path, then 2 through 5) before the
        // search gives up. With lastNumber 1, only the bare path is tried.
        EXPECT_EQ(search.tried.size(), std::min<size_t>(c.taken + 1, static_cast<size_t>(c.lastNumber)));
    }

    std::vector<CWString> tried;
    const std::optional<CWString> found = ClaimFirstFreePath(u"/r/a.txt", PathNumbering::BeforeExtension, 100,
        [&](const CWString& candidate) {
            tried.push_back(candidate);
            // The second candidate reports Failed, which is neither free nor taken.
            return tried.size() == 1 ? PathClaim::Taken : PathClaim::Failed;
        });
    EXPECT_FALSE(found.has_value());
    EXPECT_EQ(tried.size(), 2u) << "a failed attempt ends the search";
}

TEST(NumberedPaths, MovesReadAsClaims)
{
    // A move that found its target already there counts as Taken, so the search goes on to the
    // next number rather than stopping.
    EXPECT_EQ(ClaimOfMove(MoveResult::Moved), PathClaim::Claimed);
    EXPECT_EQ(ClaimOfMove(MoveResult::TargetExists), PathClaim::Taken);
    EXPECT_EQ(ClaimOfMove(MoveResult::Failed), PathClaim::Failed);
}
