/*
 * Keeps the code page table as one text and looks up its rows in both directions by searching for
 * delimited markers, with no parsed copy. A code page is found by its row break plus the code plus
 * a comma, and a charset name by the name between two commas.
 */
#include "text/CodePageTable.h"

#include "platform/BoxedInt.h"
#include "text/MarkerText.h"

namespace {

constexpr std::u16string_view kRowBreak = u"\r\n";

}

// Rows are separated by CR LF, and the table both starts and ends with one.
const CWString CodePageTable = CWString(
    u"\r\n"
    u"708,ASMO-708,阿拉伯字符 (ASMO 708)\r\n"
    u"720,DOS-720,阿拉伯字符 (DOS)\r\n"
    u"28596,iso-8859-6,阿拉伯字符 (ISO)\r\n"
    u"1256,windows-1256,阿拉伯字符 (Windows)\r\n"
    u"1257,windows-1257,波罗的海字符 (Windows)\r\n"
    u"852,ibm852,中欧字符 (DOS)\r\n"
    u"28592,iso-8859-2,中欧字符 (ISO)\r\n"
    u"1250,windows-1250,中欧字符 (Windows)\r\n"
    u"936,gbk,简体中文 (GB2312)\r\n"
    u"950,big5,繁体中文 (Big5)\r\n"
    u"862,DOS-862,希伯来字符 (DOS)\r\n"
    u"866,cp866,西里尔字符 (DOS)\r\n"
    u"874,windows-874,泰语 (Windows)\r\n"
    u"932,shift_jis,日语 (Shift-JIS)\r\n"
    u"949,ks_c_5601-1987,朝鲜语\r\n"
    u"1251,windows-1251,西里尔字符 (Windows)\r\n"
    u"1252,iso-8859-1,西欧字符\r\n"
    u"1253,windows-1253,希腊字符 (Windows)\r\n"
    u"1254,iso-8859-9,土耳其字符 (Windows)\r\n"
    u"1255,windows-1255,希伯来字符 (Windows)\r\n"
    u"1258,windows-1258,越南字符 (Windows)\r\n"
    u"20866,koi8-r,西里尔字符 (KOI8-R)\r\n"
    u"21866,koi8-ru,西里尔字符 (KOI8-U)\r\n"
    u"28595,iso-8859-5,西里尔字符 (ISO)\r\n"
    u"28597,iso-8859-7,希腊字符 (ISO)\r\n"
    u"28598,iso-8859-8,希伯来字符 (ISO-Visual)\r\n"
    u"38598,iso-8859-8-i,希伯来字符 (ISO-Logical)\r\n"
    u"50932,_autodetect,日语 (自动选择)\r\n"
    u"51932,euc-jp,日语 (EUC)\r\n"
    u"52936,hz-gb-2312,简体中文 (HZ)\r\n"
    u"65001,utf-8,Unicode (UTF-8) \r\n");

// The leading line break of the table lets the first row match like the others.
CWString CharsetNameForCodePage(int32_t codePage)
{
    // For 936 the marker is CR LF, "936", comma. The row break keeps it from matching inside
    // "52936,", and the text up to the next comma is "gbk".
    CWString startMarker = CWString(kRowBreak) + CWString::FromInt(codePage) + u",";
    rg_ZhengShuLei position(0);
    return TextBetweenMarkers(CodePageTable, startMarker, u",", position, 0, 1, 0, 0);
}

int32_t CodePageForCharsetName(const CWString& charset)
{
    if (charset.IsEmpty() || charset.Find(u',') >= 0) // a comma would reach into other columns
        return 0;
    // Only the charset column has a comma on both sides: the code follows a row break, and no
    // description holds a comma. For "GBK" this finds ",gbk," in the 936 row.
    int32_t at = CodePageTable.FindNoCase(u"," + charset + u",");
    if (at < 0)
        return 0;
    // Searches back from the match for the row break; the table's leading break means one is
    // always found. Adding its length gives the index of the code's first digit.
    int32_t rowStart = CodePageTable.Left(at).FindLast(kRowBreak) + static_cast<int32_t>(kRowBreak.size());
    // The text from there to the match is the code, "936" for "GBK".
    return CodePageTable.Mid(rowStart, at - rowStart).ToInt();
}
