#pragma once

#include "platform/CWString.h"
#include "text/RegexObject.h"

#include <cstdint>
#include <string_view>

// What the paragraph processor and the line-head step share: the operations,
// the tests of a paragraph's visible text and their expressions.

// What ProcessParagraphs makes of an article's paragraphs; any other value
// works as ExtractCount.
namespace ParagraphOperation {
inline constexpr int32_t Shuffle = 0;
inline constexpr int32_t ExtractRatio = 1;
inline constexpr int32_t ExtractCount = 2;
inline constexpr int32_t LineHeads = 3;
inline constexpr int32_t LineHeadsNumbered = 4;
inline constexpr int32_t DropFirst = 5;
}

// Elements whose content never shows (code, script, style, object, select,
// button, input), every other tag, and runs of white space and U+3000: what
// is left once they are gone is a paragraph's visible text.
inline constexpr std::u16string_view HtmlStripPattern =
    u"<code[\\s\\S]*?/code>|<script[\\s\\S]*?</script>|<style[\\s\\S]*?/style>|<object[\\s\\S]*?/object>"
    u"|<select[\\s\\S]*?/select>|<button[\\s\\S]*?/button>|<input[\\s\\S]*?/input>|<[\\s\\S]+?>|[\\s　]+";

// 1 when some character of `chars` occurs in the text, else 0.
int32_t ContainsAnyChar(std::u16string_view text, std::u16string_view chars);

// Whether nothing of the paragraph shows once HtmlStripPattern is taken out:
// "<p> </p>" and "<p><img src=a.png></p>" are blank, "<p>&nbsp;</p>" is not.
bool IsBlankParagraph(const CWString& paragraph);

// The process-wide expressions, compiled on first use and never changed.
// Execute keeps its matches in the object, so searching takes a copy (which
// shares the compiled pattern).

// One group: the first character that is neither \s nor U+3000 (first match only).
const rg_TavenorZhengZeBiaoDaShiLei& FirstVisibleCharRegex();
const rg_TavenorZhengZeBiaoDaShiLei& HtmlStripRegex();
