// The text functions as the window components, the main window and the
// directory tree call them.
#include "text/LineBreaks.h"
#include "text/MarkerText.h"
#include "text/TextFunctions.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

TEST(WindowSideCalls, TextBetweenMarkersOnDriveCaptionsAndFavouriteKeys)
{
    struct Case {
        std::u16string_view text;
        std::u16string_view start;
        std::u16string_view end;
        int32_t backward;
        std::u16string_view expected;
        int32_t position;
    };
    const Case cases[] = {
        { u"本地磁盘 (C:)", u"(", u":)", 1, u"C", 9 },
        { u"本地磁盘 (C:)", u"(", u")", 1, u"C:", 9 },
        { u"数据 (D:)", u"(", u":)", 1, u"D", 7 },
        { u"12名称", u"", u"名称", 0, u"12", 4 },
        { u"3名称", u"", u"名称", 0, u"3", 3 },
        { u"本地磁盘 C:", u"(", u":)", 1, u"", kNothingFound },
        { u"12路径", u"", u"名称", 0, u"", kNothingFound },
    };
    for (const Case& c : cases) {
        rg_ZhengShuLei position(0);
        const CWString found = TextBetweenMarkers(CWString(c.text), c.start, c.end, position, c.backward, 0, 0, 0);
        EXPECT_EQ(found, CWString(c.expected)) << CWString(c.text).ToUtf8();
        EXPECT_EQ(position.Value, c.position) << CWString(c.text).ToUtf8();
    }
}

TEST(WindowSideCalls, WrappedTextHeightCountsColumnsInAnsiBytes)
{
    rg_TavenorWeiZhiLei cell;
    cell.SetCellSize(7, 20);
    struct Case {
        std::u16string_view text;
        int32_t width;
        const rg_TavenorWeiZhiLei* metrics;
        int32_t expected;
    };
    const Case cases[] = {
        // 10 columns: 9 units + 1 fit one row, 10 + 1 take two.
        { u"123456789", 70, &cell, 20 },
        { u"1234567890", 70, &cell, 40 },
        // A CJK character takes two columns: 5 of them + 1 take two rows.
        { u"汉字汉字汉", 70, &cell, 40 },
        { u"汉字汉字", 70, &cell, 20 },
        // Empty lines count; a closing line break is followed by one more.
        { u"a\r\n\r\nb", 70, &cell, 60 },
        { u"a\r\n\r\nb\r\n", 70, &cell, 100 },
        // No text takes no room, so an empty prompt leaves no gap.
        { u"", 70, &cell, 0 },
        // No metrics: a 6 by 12 cell.
        { u"12345", 36, nullptr, 12 },
        { u"123456", 36, nullptr, 24 },
        // Narrower than a cell, or no width at all: one column.
        { u"abc", 3, &cell, 80 },
        { u"abc", -40, &cell, 80 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureWrappedTextHeight(CWString(c.text), c.width, c.metrics), c.expected) << CWString(c.text).ToUtf8();
}

TEST(WindowSideCalls, JoinedPathsKeepEmptyItemsAndEmptyTextGivesSpace)
{
    rg_WenBenShuZuLei items;
    for (const char16_t* item : { u"/a/甲.txt", u"", u"/b", u"" })
        items.Add(CWString(item));
    CWString joiner(u"\r\n");
    EXPECT_EQ(JoinTextsAsParagraphs(items, joiner, 1, 0), CWString(u"/a/甲.txt\r\n\r\n/b\r\n"));
    EXPECT_EQ(FirstCharOrSpace(CWString()), 32);
    EXPECT_EQ(FirstCharOrSpace(CWString(u"C:")), u'C');
    CWString path(u" \u3000/home/用户\t\r\n");
    TrimText(path, 0);
    EXPECT_EQ(path, CWString(u"/home/用户"));
    EXPECT_EQ(CeilToInt(2.1, 0), 3);
    EXPECT_EQ(CeilToInt(2.0, 0), 2);
    EXPECT_EQ(CeilToInt(0.0, 1), 1);
}
