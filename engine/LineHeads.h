#pragma once

#include "platform/Arrays.h"
#include "platform/BoxedInt.h"
#include "platform/CWString.h"
#include "text/RegexObject.h"

#include <cstdint>
#include <string_view>

// A leading number: a run of blanks, numerals and numbering punctuation at the
// start of a line, or such a run behind the ">" of a tag (the ">" included).
inline constexpr std::u16string_view NumberingHeadPattern =
    u"^[\\s　\\d一二三四五六七八九十ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ"
    u"⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩①②③④⑤⑥⑦⑧⑨⑩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇"
    u"\\.\\、\\(\\)（）【】\\[\\]]+"
    u"|(>)[\\s　\\d一二三四五六七八九十ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ"
    u"⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩①②③④⑤⑥⑦⑧⑨⑩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇"
    u"\\.\\、\\(\\)（）【】\\[\\]]+";

// NumberingHeadPattern compiled on first use (Global on); searching takes a copy.
const rg_TavenorZhengZeBiaoDaShiLei& NumberingHeadRegex();

inline constexpr std::u16string_view NumeralChars = u"0123456789一二三四五六七八九十ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ";
inline constexpr std::u16string_view SymbolNumeralChars =
    u"⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩①②③④⑤⑥⑦⑧⑨⑩⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇";
inline constexpr std::u16string_view NumberingPunctuation = u".、()（）【】[],，。";

// The symbol series of the number format, each counted from 1 and starting
// over behind its last symbol.
inline constexpr std::u16string_view DottedNumberSeries = u"⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛";
inline constexpr std::u16string_view ParenNumberSeries = u"⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇";
inline constexpr std::u16string_view ParenChineseNumberSeries = u"㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩";
inline constexpr std::u16string_view CircledNumberSeries = u"①②③④⑤⑥⑦⑧⑨⑩";
inline constexpr std::u16string_view RomanNumberSeries = u"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ";

// Shown beside the number-format edit box.
inline constexpr std::u16string_view NumberFormatHelp =
    u"[数字]. \r\n"
    u"[数字]、\r\n"
    u"([数字])\r\n"
    u"【[数字]】\r\n"
    u"还可以引用[中文数字]、[点号数字]最多20个、[括号数字]最多20个、[括号中文数字]最多10个、[圆圈数字]最多10、"
    u"[罗马数字]最多12个，超出范围则回归首序号循环。\r\n"
    u"\r\n"
    u"⒈⒉⒊⒋⒌⒍⒎⒏⒐⒑⒒⒓⒔⒕⒖⒗⒘⒙⒚⒛\r\n"
    u"⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁⒂⒃⒄⒅⒆⒇\r\n"
    u"㈠㈡㈢㈣㈤㈥㈦㈧㈨㈩\r\n"
    u"①②③④⑤⑥⑦⑧⑨⑩\r\n"
    u"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ";

inline constexpr std::u16string_view DefaultNumberFormat = u"[数字].";
inline constexpr std::u16string_view LineHeadIndent = u"　　";

// The number in Chinese numerals, digit by digit and grouped by 万 and 亿:
// 10 gives 一十, 105 一百零五, 100000 一十万, 100000001 一亿零一. Numbers
// run from 1; anything less gives 零.
CWString NumberToChineseNumerals(int32_t number);

// The format with its first placeholder ("[数字]", "[中文数字]", "[点号数字]",
// "[括号数字]", "[括号中文数字]", "[圆圈数字]" or "[罗马数字]", looked for in
// this order) replaced by the number in that style; any other text, a second
// placeholder included, stays as written.
CWString FormatLineHeadNumber(const CWString& format, int32_t number);

// The line-head step of ProcessParagraphs: rebuilds the text from the
// paragraphs with every leading number deleted (ParagraphOperation::LineHeads)
// or replaced by a new one from the number format (LineHeadsNumbered; an
// empty format becomes the default, in the caller's object). A running number
// above 0 is the next paragraph's number and moves on with every paragraph;
// otherwise numbering starts at 1 and the object is left alone.
void RenumberLineHeads(CWString& text, const rg_WenBenShuZuLei& paragraphs, int32_t operation,
    int32_t deleteLeadingBlanks, int32_t addIndent, CWString& numberFormat, rg_ZhengShuLei& runningNumber);
