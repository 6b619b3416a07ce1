/*
 * Drives the word-list inserter through small helpers. InserterOf fills its library with words
 * stored as byte buffers. Insert copies the text, calls InsertWords with the Options fields while
 * every other argument stays fixed, and returns the edited copy. Single-run tests rely on the
 * fixture's fixed tick and seed, so each one gets a single repeatable placement. Tests of random
 * placement instead run a fresh inserter under many ticks and compare the set of results. The last
 * tests check that a clone owns its own word buffers and that saving and loading round-trip the
 * library without the borrowed list.
 */
#include "text/WordListInsertion.h"

#include "platform/ObjectStream.h"
#include "platform/Random.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Items are separated by bars. As the edge-case table shows, the item written as backslash n
// matches a whole CR LF pair; the rest are full-width and ASCII sentence ends.
constexpr std::u16string_view kSentenceBoundaries = u"\\n|\u3002|. |\uFF1F|?|\uFF01|!";

// The defaults give one pass in mode 0 with no boundaries, templates, link value or no-wrap items,
// so each test sets only what it checks.
struct Options {
    int32_t minCount = 1;
    int32_t maxCount = 1;
    int32_t mode = 0;
    std::u16string_view boundaries {};
    std::u16string_view templates {};
    std::u16string_view linkValue {};
    std::u16string_view noWrapList {};
};

rg_TavenorCiKuChaRuLei InserterOf(std::initializer_list<std::u16string_view> words)
{
    rg_TavenorCiKuChaRuLei inserter;
    for (std::u16string_view word : words)
        inserter.WordLibrary.Add(CByteBuffer::FromTextChars(word));
    return inserter;
}

// A used-words list flagged as a null object, passed when a test does not want the words it used
// recorded.
rg_WenBenShuZuLei NoList()
{
    rg_WenBenShuZuLei none;
    none.SetNullObject(true);
    return none;
}

// InsertWords edits result in place. The arguments not taken from Options are the same in every
// test, so only the mode, the counts and the strings vary.
CWString Insert(rg_TavenorCiKuChaRuLei& inserter, std::u16string_view text, const Options& options,
    rg_WenBenShuZuLei& usedWords)
{
    CWString result(text);
    inserter.InsertWords(result, options.minCount, options.maxCount, 0, options.mode, 0, CWString(options.boundaries),
        0, 1, 1, CWString(options.templates), CWString(options.linkValue), usedWords, 0, CWString(options.noWrapList));
    return result;
}

CWString Insert(rg_TavenorCiKuChaRuLei& inserter, std::u16string_view text, const Options& options)
{
    rg_WenBenShuZuLei none = NoList();
    return Insert(inserter, text, options, none);
}

// The outcomes of inserting the word "T" with a fresh object under many
// different ticks, counted.
std::map<std::u16string, int> OutcomesOverTicks(std::u16string_view text, const Options& options, int runs = 400)
{
    std::map<std::u16string, int> outcomes;
    for (int run = 0; run < runs; ++run) {
        // Multiplying by a prime spreads the 400 ticks apart. A fresh inserter per run keeps any
        // used-word state from one run out of the next.
        ScopedFixedTick tick(static_cast<uint64_t>(run) * 7919);
        rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"T" });
        ++outcomes[Insert(inserter, text, options).Units()];
    }
    return outcomes;
}

std::set<std::u16string> Keys(const std::map<std::u16string, int>& outcomes)
{
    std::set<std::u16string> keys;
    for (const auto& [key, count] : outcomes)
        keys.insert(key);
    return keys;
}

// Fixing both the tick and the seed makes one InsertWords call choose the same place on every run
// of the suite.
class WordListInsertionTest : public ::testing::Test {
protected:
    ScopedFixedTick m_tick { 1234 };
    void SetUp() override { PlatformSrand(1234); }
};

}

TEST_F(WordListInsertionTest, BoundaryModePicksEveryOccurrenceEvenly)
{
    Options options { .mode = 1, .boundaries = kSentenceBoundaries };
    // T goes before either the ideographic full stop or the full-width exclamation mark. Over 400
    // runs each outcome must exceed 140, so a split far from 200 each fails.
    std::map<std::u16string, int> outcomes = OutcomesOverTicks(u"A\u3002B\uFF01", options);
    ASSERT_EQ(Keys(outcomes), (std::set<std::u16string> { u"AT\u3002B\uFF01", u"A\u3002BT\uFF01" }));
    EXPECT_GT(outcomes.begin()->second, 140);
    EXPECT_GT(outcomes.rbegin()->second, 140);
}

TEST_F(WordListInsertionTest, BoundaryModeEdgeCases)
{
    struct Case {
        const char* name;
        std::u16string_view text;
        Options options;
        std::u16string_view expected;
    };
    // In the overlapping case "!!" occurs at units 1 and 2 of "x!!!", so only two of the three
    // passes insert, giving "xT!T!!"; two occurrences in "a!b!" likewise cap five passes at two
    // inserts. In "a.b. c" only ". " matches, at unit 3, so T lands there.
    const Case cases[] = {
        { "no boundary: the start", u"AB", { .mode = 1, .boundaries = kSentenceBoundaries }, u"TAB" },
        { "empty boundary list: the start", u"A\u3002", { .mode = 1 }, u"TA\u3002" },
        { "backslash n is a whole CR LF", u"ab\r\ncd\re", { .mode = 1, .boundaries = u"\\n" }, u"abT\r\ncd\re" },
        { "overlapping occurrences each count", u"x!!!", { .minCount = 3, .maxCount = 3, .mode = 1, .boundaries = u"!!|" },
            u"xT!T!!" },
        { "passes capped at the occurrences", u"a!b!", { .minCount = 5, .maxCount = 5, .mode = 1, .boundaries = u"!" },
            u"aT!bT!" },
        { "a boundary keeps its blank", u"a.b. c", { .mode = 1, .boundaries = u". " }, u"a.bT. c" },
    };
    for (const Case& c : cases) {
        rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"T" });
        EXPECT_EQ(Insert(inserter, c.text, c.options), CWString(c.expected)) << c.name;
    }
}

TEST_F(WordListInsertionTest, FixedPlacesAndRepeatedPasses)
{
    struct Case {
        int32_t mode;
        int32_t count;
        std::u16string_view text;
        std::u16string_view expected;
    };
    // Modes 3 and 4 put every pass at the start or end, and 5 and 6 do the same with each word on
    // its own CR LF line. Mode 9 acts like 3 here, and a count of 0 leaves the text as it was.
    // Mode 2 turns "hello world" into "hello T world" and puts " T" before the tag in "ab<a
    // href=u>c</a>". Text led by CJK characters or by a blank gets T at the start with no padding.
    const Case cases[] = {
        { 3, 2, u"hello", u"TThello" },
        { 4, 2, u"hello", u"helloTT" },
        { 5, 2, u"hello", u"T\r\nT\r\nhello" },
        { 6, 2, u"hello", u"hello\r\nT\r\nT" },
        { 2, 1, u"hello world", u"hello T world" },
        { 2, 1, u"ab<a href=u>c</a>", u"ab T<a href=u>c</a>" },
        { 2, 1, u"\u4E2D\u6587 abc", u"T\u4E2D\u6587 abc" },
        { 2, 1, u" lead", u"T lead" },
        { 9, 1, u"hello", u"Thello" },
        { 1, 0, u"hello", u"hello" },
    };
    for (const Case& c : cases) {
        rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"T" });
        Options options { .minCount = c.count, .maxCount = c.count, .mode = c.mode };
        EXPECT_EQ(Insert(inserter, c.text, options), CWString(c.expected)) << "mode " << c.mode;
    }
}

TEST_F(WordListInsertionTest, RandomPlacesStayOutOfLatinWords)
{
    // With its space, "hello world" yields only two results: T padded at the space, or T at the
    // end. "abc" has no space, and all four of its places turn up.
    EXPECT_EQ(Keys(OutcomesOverTicks(u"hello world", {})), (std::set<std::u16string> { u"hello T world", u"hello worldT" }));
    EXPECT_EQ(Keys(OutcomesOverTicks(u"abc", {})), (std::set<std::u16string> { u"Tabc", u"aTbc", u"abTc", u"abcT" }));
}

TEST_F(WordListInsertionTest, RandomPlacesStayOutOfTags)
{
    // The text is ten units long: 一 < b > 二 < / b > 三. The expected places 0, 1, 4, 5, 9 and 10
    // sit before or after a CJK character and never between a < and its >.
    const std::u16string text = u"\u4E00<b>\u4E8C</b>\u4E09";
    std::map<std::u16string, int> outcomes = OutcomesOverTicks(text, {});
    std::set<size_t> places;
    for (const auto& [result, count] : outcomes) {
        size_t at = result.find(u'T');
        ASSERT_NE(at, std::u16string::npos);
        EXPECT_EQ(result.substr(0, at) + result.substr(at + 1), text);
        // T is outside a tag when no < precedes it, or when a > follows the last < before it.
        size_t lastOpen = result.rfind(u'<', at);
        size_t lastClose = result.rfind(u'>', at);
        EXPECT_TRUE(lastOpen == std::u16string::npos || (lastClose != std::u16string::npos && lastClose > lastOpen))
            << CWString(result).ToUtf8();
        places.insert(at);
    }
    EXPECT_EQ(places, (std::set<size_t> { 0, 1, 4, 5, 9, 10 }));
}

TEST_F(WordListInsertionTest, TemplatesWrapTheWord)
{
    struct Case {
        const char* name;
        std::u16string_view word;
        Options options;
        std::u16string_view expected;
    };
    // Every case inserts at the start or end of ".". In a template * stands for the word and **
    // for the link value, which is inserted as given with its own * left alone. The no-wrap item "
    // x " stops the wrapping of "aXb" despite the case and the blanks. Templates that are all
    // empty items insert nothing.
    const Case cases[] = {
        { "wrapped", u"ab", { .mode = 3, .templates = u"<b>*</b>", .noWrapList = u"x" }, u"<b>ab</b>." },
        { "no-wrap item, any case", u"aXb", { .mode = 3, .templates = u"<b>*</b>", .noWrapList = u"y| x " }, u"aXb." },
        { "link value and word", u"ab", { .mode = 3, .templates = u"<a href=\"**\">*</a>", .linkValue = u"u*v" },
            u"<a href=\"u*v\">ab</a>." },
        { "empty templates remove the word", u"ab", { .mode = 3, .templates = u"||" }, u"." },
        { "wrapped, then on its own line", u"ab", { .mode = 6, .templates = u"[*]" }, u".\r\n[ab]" },
    };
    for (const Case& c : cases) {
        rg_TavenorCiKuChaRuLei inserter = InserterOf({ c.word });
        EXPECT_EQ(Insert(inserter, u".", c.options), CWString(c.expected)) << c.name;
    }
}

TEST_F(WordListInsertionTest, OneWordPerCallAndNoRepeatsAcrossCalls)
{
    rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"A", u"B", u"C" });
    rg_WenBenShuZuLei used;
    std::set<std::u16string> inserted;
    for (int call = 0; call < 3; ++call) {
        // Two passes in mode 4 add the call's chosen word twice after "-", giving three units.
        // Because used is shared across calls, each call takes a word not yet in it, so three
        // calls use A, B and C once each.
        CWString result = Insert(inserter, u"-", { .minCount = 2, .maxCount = 2, .mode = 4 }, used);
        ASSERT_EQ(result.Length(), 3);
        EXPECT_EQ(result[1], result[2]) << "every pass of a call inserts the same word";
        inserted.insert(result.Mid(1, 1).Units());
    }
    EXPECT_EQ(inserted, (std::set<std::u16string> { u"A", u"B", u"C" }));
    ASSERT_EQ(used.Count(), 3);
    for (const CWString& word : used)
        EXPECT_TRUE(inserted.count(word.Units()) == 1);
}

TEST_F(WordListInsertionTest, NothingHappensWithoutTextOrWords)
{
    rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"T" });
    rg_WenBenShuZuLei used;
    // Empty text gets nothing inserted and nothing recorded. An inserter with an empty library
    // leaves the text unchanged and also records nothing.
    EXPECT_EQ(Insert(inserter, u"", { .mode = 3 }, used), CWString());
    EXPECT_TRUE(used.IsEmpty());

    rg_TavenorCiKuChaRuLei empty;
    EXPECT_EQ(Insert(empty, u"text", { .mode = 3 }, used), CWString(u"text"));
    EXPECT_TRUE(used.IsEmpty());
}

TEST_F(WordListInsertionTest, BorrowedListTakesThePlaceOfTheLibrary)
{
    rg_WenBenShuZuLei borrowed { u"Q" };
    rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"T" });
    // Once BorrowedWords is set, words come from that list instead of the library, so Q appears
    // rather than T.
    inserter.BorrowedWords = &borrowed;
    EXPECT_EQ(Insert(inserter, u"x", { .mode = 4 }), CWString(u"xQ"));
}

TEST_F(WordListInsertionTest, FrameCopiesTheLibraryDeeplyAndStreamsIt)
{
    rg_TavenorCiKuChaRuLei original = InserterOf({ u"\u6807\u9898", u"two" });
    EXPECT_EQ(original.GetClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorCiKuChaRuLei");

    auto clone = original.Clone();
    ASSERT_TRUE(clone->IsEqual(original));
    auto& copy = static_cast<rg_TavenorCiKuChaRuLei&>(*clone);
    // Appending a byte to the clone's first word must break equality with the original, so the
    // clone's buffers are its own.
    static_cast<CByteBuffer*>(copy.WordLibrary.At(0))->AppendByte(0);
    EXPECT_FALSE(copy.IsEqual(original)) << "the clone owns its own words";

    CObjectStream stream;
    original.SaveToStream(stream);
    const size_t fullSize = stream.Bytes().size();
    rg_TavenorCiKuChaRuLei loaded;
    CObjectStream reading(stream.Bytes());
    loaded.LoadFromStream(reading);
    EXPECT_TRUE(reading.Ok());
    EXPECT_EQ(reading.Remaining(), 0u);
    EXPECT_TRUE(loaded.IsEqual(original));

    // Dropping only the final byte must end the load with a short-read error.
    std::vector<uint8_t> truncated(stream.Bytes().begin(), stream.Bytes().begin() + static_cast<std::ptrdiff_t>(fullSize - 1));
    CObjectStream shortStream(truncated);
    rg_TavenorCiKuChaRuLei partial;
    partial.LoadFromStream(shortStream);
    EXPECT_EQ(shortStream.Error(), CObjectStream::kShortRead);
}

TEST_F(WordListInsertionTest, StreamNeverCarriesABorrowedReference)
{
    rg_WenBenShuZuLei borrowed { u"Q" };
    rg_TavenorCiKuChaRuLei inserter = InserterOf({ u"T" });
    inserter.BorrowedWords = &borrowed;
    CObjectStream stream;
    inserter.SaveToStream(stream);
    // Even with BorrowedWords set, the saved stream ends in 8 zero bytes. Loading it yields a null
    // BorrowedWords beside an equal library.
    std::vector<uint8_t> tail(stream.Bytes().end() - 8, stream.Bytes().end());
    EXPECT_EQ(tail, std::vector<uint8_t>(8, 0));

    rg_TavenorCiKuChaRuLei loaded;
    CObjectStream reading(stream.Bytes());
    loaded.LoadFromStream(reading);
    EXPECT_TRUE(reading.Ok());
    EXPECT_EQ(loaded.BorrowedWords, nullptr);
    EXPECT_TRUE(loaded.WordLibrary.IsEqual(inserter.WordLibrary));
}
