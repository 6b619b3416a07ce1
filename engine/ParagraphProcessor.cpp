#include "engine/ParagraphProcessor.h"

#include "engine/LineHeads.h"
#include "platform/Arrays.h"
#include "platform/TextOps.h"
#include "text/MarkerText.h"
#include "text/Random.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// A paragraph and where it began in the text as it was cut.
struct Placed {
    int32_t start;
    CWString text;
};

// Overwrites every block with CR LF, blanks and CR LF of the same length, so
// that what is left are the lines between blocks and every index stays valid.
void BlankOutBlocks(CWString& text, const rg_WenBenShuZuLei& blocks, const rg_ZhengShuShuZuLei& starts)
{
    std::u16string& units = text.Units();
    for (int32_t i = 0; i < blocks.Count(); ++i) {
        auto at = units.begin() + starts[i];
        auto end = at + blocks[i].Length();
        std::fill(at, end, u' ');
        at[0] = u'\r';
        at[1] = u'\n';
        end[-2] = u'\r';
        end[-1] = u'\n';
    }
}

// Puts CR LF behind every occurrence of the tag (ASCII case ignored), which
// keeps its own spelling.
void BreakAfterEach(CWString& text, std::u16string_view tag)
{
    int32_t at = text.FindNoCase(tag);
    if (at < 0)
        return;
    std::u16string_view source = text;
    std::u16string out;
    out.reserve(source.size() + source.size() / 8);
    size_t copied = 0;
    for (; at >= 0; at = text.FindNoCase(tag, at + static_cast<int32_t>(tag.size()))) {
        size_t behind = static_cast<size_t>(at) + tag.size();
        out += source.substr(copied, behind - copied);
        out += kCrLf;
        copied = behind;
    }
    out += source.substr(copied);
    text = CWString(std::move(out));
}

// The lines outside the blocks: blank lines dropped, "<br>" and "<br />" end a line.
rg_WenBenShuZuLei LinesOf(CWString text)
{
    JoinTrimmedLines(text, u"", u"");
    BreakAfterEach(text, u"<br>");
    BreakAfterEach(text, u"<br />");
    rg_WenBenShuZuLei lines = SplitTextByString(text, kCrLf, false, true);
    std::erase_if(lines.Items(), [](const CWString& line) { return TrimControlAndSpace(line).IsEmpty(); });
    return lines;
}

// Each line goes where it is found in the blanked text, searching on behind
// the previous find (from the start again after a miss); a line that is not
// found is left out. Among paragraphs that begin at the same index, a line
// goes before a block and a later line before an earlier one.
rg_WenBenShuZuLei MergeInDocumentOrder(const rg_WenBenShuZuLei& blocks, const rg_ZhengShuShuZuLei& starts,
    const rg_WenBenShuZuLei& lines, const CWString& blanked)
{
    std::vector<Placed> placed;
    placed.reserve(static_cast<size_t>(lines.Count()));
    int32_t from = 0;
    for (const CWString& line : lines) {
        int32_t found = blanked.Find(line, from);
        from = found + 1;
        if (found >= 0)
            placed.push_back({ found, line });
    }
    std::reverse(placed.begin(), placed.end());
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.start < b.start; });

    rg_WenBenShuZuLei merged;
    merged.Items().reserve(placed.size() + static_cast<size_t>(blocks.Count()));
    auto line = placed.begin();
    for (int32_t i = 0; i < blocks.Count(); ++i) {
        for (; line != placed.end() && line->start <= starts[i]; ++line)
            merged.Add(std::move(line->text));
        merged.Add(blocks[i]);
    }
    for (; line != placed.end(); ++line)
        merged.Add(std::move(line->text));
    return merged;
}

// Cuts the article into "<p".."</p>" blocks and the lines between them. Only
// a shuffle may leave them out of document order.
rg_WenBenShuZuLei CutParagraphs(const CWString& text, int32_t operation)
{
    rg_WenBenShuZuLei blocks;
    rg_ZhengShuShuZuLei starts;
    AllTextsBetweenMarkers(blocks, text, u"<p", u"</p>", nullptr, -2, 4, &starts);
    CWString blanked = text;
    BlankOutBlocks(blanked, blocks, starts);
    rg_WenBenShuZuLei lines = LinesOf(blanked);
    if (!blocks.IsEmpty() && operation != ParagraphOperation::Shuffle)
        return MergeInDocumentOrder(blocks, starts, lines, blanked);
    for (CWString& line : lines)
        blocks.Add(std::move(line));
    return blocks;
}

void AppendParagraph(CWString& text, const rg_WenBenShuZuLei& paragraphs, int32_t index)
{
    text += paragraphs[index];
    if (index + 1 < paragraphs.Count())
        text += kCrLf;
}

CWString Shuffled(const rg_WenBenShuZuLei& paragraphs)
{
    CWString text;
    rg_TavenorSuiJiShuBuChongFuLei order;
    int32_t n = paragraphs.Count();
    for (int32_t i = 0; i < n; ++i) {
        text += paragraphs[order.Next(0, n - 1)];
        if (i + 1 < n)
            text += kCrLf;
    }
    return text;
}

CWString WithoutFirst(const rg_WenBenShuZuLei& paragraphs)
{
    CWString text;
    for (int32_t i = 1; i < paragraphs.Count(); ++i)
        AppendParagraph(text, paragraphs, i);
    return text;
}

// The ratio's share of n, truncated; never more than n, which takes them all anyway.
int32_t CountByRatio(int32_t n, int32_t ratioPercent)
{
    double share = (n / 100.0) * ratioPercent;
    return static_cast<int32_t>(std::clamp(share, 0.0, static_cast<double>(n)));
}

int32_t FirstExtracted(int32_t n, int32_t count, int32_t position)
{
    int32_t first = 0;
    if (position == ExtractPosition::Middle)
        first = n / 2 - count / 2;
    else if (position == ExtractPosition::End)
        first = n - count;
    else if (position == ExtractPosition::Random)
        first = n - count > 0 ? RandomInRange(0, n - count) : 0;
    return first < 0 || first >= n ? 0 : first;
}

CWString Extracted(const rg_WenBenShuZuLei& paragraphs, int32_t count, int32_t position)
{
    CWString text;
    count = std::max(count, 1);
    int32_t counted = 0;
    for (int32_t i = FirstExtracted(paragraphs.Count(), count, position); i < paragraphs.Count(); ++i) {
        text += paragraphs[i];
        if (!IsBlankParagraph(paragraphs[i]) && ++counted >= count)
            break;
        if (i + 1 < paragraphs.Count())
            text += kCrLf;
    }
    return text;
}

}

void ProcessParagraphs(CWString& text, int32_t operation, int32_t ratioPercent, int32_t count, int32_t position,
    int32_t deleteLeadingBlanks, int32_t addIndent, CWString& numberFormat, rg_ZhengShuLei& runningNumber)
{
    rg_WenBenShuZuLei paragraphs = CutParagraphs(text, operation);
    switch (operation) {
    case ParagraphOperation::Shuffle:
        text = Shuffled(paragraphs);
        break;
    case ParagraphOperation::DropFirst:
        text = WithoutFirst(paragraphs);
        break;
    case ParagraphOperation::LineHeads:
    case ParagraphOperation::LineHeadsNumbered:
        RenumberLineHeads(text, paragraphs, operation, deleteLeadingBlanks, addIndent, numberFormat, runningNumber);
        break;
    case ParagraphOperation::ExtractRatio:
        text = Extracted(paragraphs, CountByRatio(paragraphs.Count(), ratioPercent), position);
        break;
    default:
        text = Extracted(paragraphs, count, position);
        break;
    }
}
