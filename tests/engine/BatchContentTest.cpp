/*
 * Checks what an aggregated batch holds. A fixed batch closed early by FinishOpenBatch carries the
 * middle content only between the articles it took, and ends on its last article or on the
 * navigation's back paragraph. An input that is nothing but a byte order mark adds no bytes,
 * unless the input encoding option is "5", when a lone UTF-8 mark is copied as it is.
 */
#include "tests/engine/AggregationRun.h"

#include "text/Utf8Census.h"

#include <gtest/gtest.h>

namespace {

// Feeds the bytes to a Utf8Census and closes it with Finish before asking IsClean.
bool IsCleanUtf8(const Bytes& bytes)
{
    Utf8Census census;
    census.Add(bytes);
    census.Finish();
    return census.IsClean();
}

}

TEST(BatchContent, ABatchClosedEarlyNeverEndsWithTheMiddleContent)
{
    // Four runs: the middle taken from a string and from a file, each with and without navigation;
    // the trace names the case by the enum's number.
    for (Option middle : { Option::MiddleUseString, Option::MiddleUseFile }) {
        for (bool navigation : { false, true }) {
            SCOPED_TRACE(std::to_string(static_cast<int>(middle)) + (navigation ? " with navigation" : ""));
            AggregationRun run;
            run.engine.options.Choose(Option::FixedBatch, AggregationRun::kBatchModes);
            run.engine.options.Set(Option::BatchCount1, u"3");
            run.engine.options.Set(Option::BatchCount2, u"3");
            run.engine.options.Choose(middle, AggregationRun::kMiddleModes);
            // The string and file forms differ, but both begin "<hr", so one search finds
            // whichever was chosen.
            run.engine.options.SetDataText(Option::MiddleString, u"<hr>");
            TempFolder::WriteBytes(run.Path(u"middle.txt"), Utf8Bytes("<hr/>"));
            run.engine.options.SetDataText(Option::MiddleFile, run.Path(u"middle.txt"));
            run.engine.options.Check(Option::InsertNavigation, navigation);
            run.engine.State().navigation.BackParagraphs.Add(u"后记");
            run.engine.State().encodings.OutputEncodingName = u"UTF-8";
            std::vector<CWString> files = run.Articles({ Utf8Bytes("甲\r\n"), Utf8Bytes("乙\r\n"), Utf8Bytes("丙\r\n") });
            run.engine.AggregateOneFile(files[0], 3, 1, CWString());
            run.engine.AggregateOneFile(files[1], 3, 2, CWString());
            // The stop arrives here: the run ends the batch with what it has.
            run.engine.FinishOpenBatch();
            Bytes batch = run.Batch();
            std::string text(batch.begin(), batch.end());
            // Batches of three but only two articles taken: exactly one middle, between 甲 and 乙,
            // and none after 乙, where the third would have followed.
            size_t first = text.find("<hr");
            ASSERT_NE(first, std::string::npos) << text;
            EXPECT_EQ(text.find("<hr", first + 1), std::string::npos) << "only between the two articles: " << text;
            EXPECT_TRUE(text.ends_with(navigation ? "乙\r\n\r\n后记" : "乙\r\n")) << text;
        }
    }
}

TEST(BatchContent, AnInputOfAByteOrderMarkAloneAddsNothing)
{
    // The UTF-8, UTF-16LE and UTF-16BE byte order marks, each placed between two UTF-8 articles in
    // one whole-folder batch.
    for (const Bytes& mark : { Bytes { 0xEF, 0xBB, 0xBF }, Bytes { 0xFF, 0xFE }, Bytes { 0xFE, 0xFF } }) {
        for (bool passesThrough : { true, false }) {
            AggregationRun run;
            run.engine.options.Choose(Option::WholeFolder, AggregationRun::kBatchModes);
            run.engine.options.Check(Option::WinLineBreaks, !passesThrough);
            run.engine.State().encodings.OutputEncodingName = u"UTF-8";
            run.AggregateArticles({ Utf8Bytes("甲\r\n"), mark, Utf8Bytes("乙\r\n") });
            Bytes batch = run.Batch();
            EXPECT_EQ(batch, Utf8Bytes("甲\r\n乙\r\n"));
            EXPECT_TRUE(IsCleanUtf8(batch));
            EXPECT_EQ(run.engine.State().progress.OutputCount, 1);
        }
    }
}

TEST(BatchContent, RawInputStillCopiesAMarkAlone)
{
    AggregationRun run;
    run.engine.options.Choose(Option::WholeFolder, AggregationRun::kBatchModes);
    run.engine.options.Set(Option::InputEncoding, u"5");
    run.AggregateArticles({ Utf8Bytes("a"), Bytes { 0xEF, 0xBB, 0xBF }, Utf8Bytes("b") });
    EXPECT_EQ(run.Batch(), (Bytes { 'a', 0xEF, 0xBB, 0xBF, 'b' }));
}
