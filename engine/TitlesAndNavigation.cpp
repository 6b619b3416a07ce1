/*
 * Builds each aggregated batch's title from the first checked title mode and writes article
 * headings, a numbered navigation list with anchors, and front and back paragraphs into the
 * batch's output file. ApplyTitleStep runs once per article read: while the batch title is empty
 * it calls StartTitle, and after that it calls CompleteTitle, which some modes use to finish the
 * title from the second article. InsertArticleHeadings adds each article's entry to the shared
 * navigation text and puts the anchor and first line into that article's text.
 * WriteNavigationBlock runs after the articles. It shifts the written bytes past the batch's mark
 * to make room for the front paragraph and navigation list, then appends a back paragraph at the
 * end of the file.
 */
#include "engine/AggregationBatch.h"

#include "engine/RandomSentence.h"
#include "platform/TextOps.h"
#include "text/Encoding.h"
#include "text/PathFunctions.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <array>
#include <optional>

namespace {

// Split on "|" and matched by StripSitePrefix against the first underscore-separated part of a
// folder name.
constexpr std::u16string_view kSiteNames = u"百度|搜狗|360|必应|谷歌|微信|今日头条|一点资讯|快资讯";
// Added only once, ahead of the entry for article 1.
constexpr std::u16string_view kNavigationHeader = u"<p id=\"本文导读目录\"><b>本文导读目录：</b></p>\r\n";
// Blocks in which the navigation block moves the batch's bytes to make room.
constexpr int64_t kShiftBlockBytes = 1 << 20;

// The order sets priority: CheckedTitleMode returns the first checked mode, so with both
// TitleFileName and TitleFolder checked, TitleFileName wins.
constexpr std::array kTitleModes = {
    Option::TitleFileName,
    Option::TitleTwoFileNames,
    Option::TitleFileNameSentence,
    Option::TitleFolderSequence,
    Option::TitleSentence,
    Option::TitleCustom,
    Option::TitleFolder,
    Option::TitleFolderShortName,
    Option::TitleFolderSentence,
};

// "[主标题]" and then "[副标题]" filled in, every occurrence.
CWString FillTitleTemplate(CWString pattern, const CWString& main, const CWString& sub)
{
    // The main title is filled in first, so a main title that itself contains "[副标题]" also has
    // that text replaced by the sub title.
    pattern.ReplaceText(u"[主标题]", main);
    pattern.ReplaceText(u"[副标题]", sub);
    return pattern;
}

CWString NavigationEntry(int32_t number, const CWString& label)
{
    // For example, number 3 and label "X" give <p>3、<a href="#X" >X</a></p> followed by CRLF,
    // which links to the anchor that Anchor makes for the same label.
    return u"<p>" + CWString::FromInt(number) + u"、<a href=\"#" + label + u"\" >" + label + u"</a></p>\r\n";
}

CWString Anchor(const CWString& label) { return u"<a id=\"" + label + u"\"></a>"; }

// The name, or nothing when a limit is set and the name is longer: a name is
// dropped, never cut.
CWString NameWithinLimit(const CWString& name, int32_t maximum)
{
    // A maximum of zero or less sets no limit. With a maximum of 10, a 12-unit name gives an empty
    // string and a 10-unit name is kept.
    return maximum > 0 && name.Length() > maximum ? CWString() : name;
}

CWString PickFrom(const rg_WenBenShuZuLei& list, rg_TavenorSuiJiShuBuChongFuLei& picker, std::u16string_view fallback)
{
    // The picker draws an index from 0 to Count-1. An empty list gives the fallback text instead.
    return list.Count() > 0 ? list[picker.Next(0, list.Count() - 1)] : CWString(fallback);
}

// Moves the file's bytes from `offset` on towards its end by `gap` bytes,
// holding one block at a time, and leaves the position at the gap.
[[nodiscard]] bool MakeRoomInFile(rg_WenJianDouXieLei& file, int64_t offset, int64_t gap)
{
    // Works backwards from the end so that each block is read before any shifted bytes can land on
    // it. For example, with a 3 MiB file, offset 0.5 MiB and 1 MiB blocks, it moves [2,3) MiB,
    // then [1,2) MiB, then [0.5,1) MiB.
    for (int64_t end = file.GetSize(); end > offset;) {
        const int64_t start = std::max(offset, end - kShiftBlockBytes);
        if (!file.SeekTo(start))
            return false;
        CByteBuffer block = file.Read(end - start);
        // Stops with false at the first failed seek, short read or failed write.
        if (block.Size() != end - start || !file.SeekTo(start + gap) || !file.Write(block.Bytes()))
            return false;
        end = start;
    }
    // The bytes of the gap still hold old content until the caller writes over them.
    return file.SeekTo(offset);
}

}

CWString StripSitePrefix(const CWString& title)
{
    rg_WenBenShuZuLei parts = SplitTextByChars(title, u"_", true, true);
    // The title is returned unchanged unless there are at least two parts and the first names a
    // listed site.
    if (parts.Count() < 2 || !ContainsAnyListItem(parts[0], CWString(kSiteNames), CWString(), u"|"))
        return title;
    // Only the first occurrence is removed, so "百度_新闻" becomes "新闻".
    return ReplaceText(title, parts[0] + u"_", u"", 1);
}

std::optional<Option> AggregationBatch::CheckedTitleMode() const
{
    for (Option mode : kTitleModes) {
        if (Options().IsChecked(mode))
            return mode;
    }
    return std::nullopt;
}

CWString AggregationBatch::CombineTitle(const CWString& main, const CWString& sub) const
{
    CWString format = Options().Text(Option::TitleFormat);
    // With no format set, main "A" and sub "B" give "A(B)".
    return format.IsEmpty() ? main + u"(" + sub + u")" : FillTitleTemplate(format, main, sub);
}

void AggregationBatch::ApplyTitleStep(const CWString& file, const CWString& keyword, const CWString& sentence)
{
    std::optional<Option> mode = CheckedTitleMode();
    if (!mode)
        return;
    const CWString name = GetPathBaseName(file);
    // A keyword, when given, is used as the folder in place of the file's parent folder name.
    const CWString folder = keyword.IsEmpty() ? StripSitePrefix(GetParentFolderName(file)) : keyword;
    // Modes that leave the title empty retry StartTitle on the next article. These are a sentence
    // mode with an empty sentence and a file-name mode still waiting for its drawn input.
    if (m_titles.BatchTitle.IsEmpty())
        StartTitle(*mode, name, folder, sentence);
    else
        CompleteTitle(*mode, name);
}

void AggregationBatch::StartTitle(Option mode, const CWString& name, const CWString& folder, const CWString& sentence)
{
    switch (mode) {
    case Option::TitleFileName:
    case Option::TitleFileNameSentence:
        // The title article is drawn among the batch's inputs; when that one
        // cannot be read, the next article read gives the title.
        if (m_titleArticleRead || m_batchInputsTaken < m_titles.TitleArticleIndex)
            return;
        // For example, with TitleArticleIndex 3, articles read before the third input is taken are
        // skipped here.
        m_titleArticleRead = true;
        m_titles.BatchTitle = name;
        if (mode == Option::TitleFileNameSentence) {
            m_titles.MainTitlePart = m_titles.BatchTitle;
            m_titles.SubTitlePart = sentence;
            m_titles.BatchTitle = CombineTitle(m_titles.MainTitlePart, m_titles.SubTitlePart);
        }
        return;
    case Option::TitleTwoFileNames:
        // Only the first article starts this mode. CompleteTitle adds the second name at article
        // 2, so the sub part is cleared here and set fresh there.
        if (m_batch.BatchArticleIndex == 1) {
            m_titles.BatchTitle = name;
            m_titles.SubTitlePart.Clear();
        }
        return;
    case Option::TitleFolderSequence:
        // The counter goes up at every title started this way, so folder "a" with the counter at 2
        // gives "a3".
        ++m_titles.FolderSequence;
        m_titles.BatchTitle = folder + CWString::FromInt(m_titles.FolderSequence);
        return;
    case Option::TitleFolder:
        m_titles.BatchTitle = folder;
        return;
    case Option::TitleFolderShortName:
        m_titles.BatchTitle = folder;
        m_titles.SubTitlePart = NameWithinLimit(name, Options().Number(Option::FileNameMaxLength));
        // When the name is too long or equals the folder, the title stays the folder alone. Only
        // an empty sub part lets CompleteTitle try the next article's name; a name equal to the
        // folder blocks that retry.
        if (!m_titles.SubTitlePart.IsEmpty() && m_titles.SubTitlePart != m_titles.BatchTitle) {
            m_titles.MainTitlePart = m_titles.BatchTitle;
            m_titles.BatchTitle = CombineTitle(m_titles.MainTitlePart, m_titles.SubTitlePart);
        }
        return;
    case Option::TitleFolderSentence:
        m_titles.MainTitlePart = folder;
        m_titles.SubTitlePart = sentence;
        m_titles.BatchTitle = CombineTitle(m_titles.MainTitlePart, m_titles.SubTitlePart);
        return;
    case Option::TitleSentence:
        // An empty sentence leaves the title empty, so the next article tries again.
        if (!sentence.IsEmpty())
            m_titles.BatchTitle = sentence;
        return;
    case Option::TitleCustom:
        // When a list is empty, its fallback text goes into the title.
        m_titles.MainTitlePart = PickFrom(m_titles.MainTitles, m_titles.MainTitlePicker, u"主标题为空");
        m_titles.SubTitlePart = PickFrom(m_titles.SubTitles, m_titles.SubTitlePicker, u"副标题为空");
        m_titles.BatchTitle = CombineTitle(m_titles.MainTitlePart, m_titles.SubTitlePart);
        return;
    default:
        return;
    }
}

void AggregationBatch::TitleFromLastArticleRead()
{
    // The drawn input and every one after it could not be read: the last
    // article read before them gives the title, so that a batch with any
    // article is never left untitled for an input it does not hold. A batch
    // stopped before its drawn input stays untitled, as it would without
    // the unreadable ones.
    const std::optional<Option> mode = CheckedTitleMode();
    // An empty optional compares unequal to both modes, so no checked mode returns early.
    const bool fromOneArticle = mode == Option::TitleFileName || mode == Option::TitleFileNameSentence;
    if (!fromOneArticle || m_titleArticleRead || m_batch.BatchArticleIndex == 0
        || m_batchInputsTaken < m_titles.TitleArticleIndex)
        return;
    // The folder is passed empty because neither file-name mode uses it.
    StartTitle(*mode, GetPathBaseName(m_batchLastArticle), CWString(), m_batchLastSentence);
}

void AggregationBatch::CompleteTitle(Option mode, const CWString& name)
{
    if (mode == Option::TitleFolderShortName && m_titles.SubTitlePart.IsEmpty()) {
        // The later completion always uses parentheses, whatever the title format.
        m_titles.SubTitlePart = NameWithinLimit(name, Options().Number(Option::FileNameMaxLength));
        if (!m_titles.SubTitlePart.IsEmpty() && m_titles.SubTitlePart != m_titles.BatchTitle) {
            m_titles.MainTitlePart = m_titles.BatchTitle;
            m_titles.BatchTitle = m_titles.BatchTitle + u"(" + m_titles.SubTitlePart + u")";
        }
    } else if (mode == Option::TitleTwoFileNames && m_batch.BatchArticleIndex == 2) {
        m_titles.MainTitlePart = m_titles.BatchTitle;
        m_titles.SubTitlePart = name;
        m_titles.BatchTitle = CombineTitle(m_titles.MainTitlePart, m_titles.SubTitlePart);
    }
}

CWString AggregationBatch::ArticleLabel(const CWString& file) const
{
    // Labels feed both the navigation entries and the anchors, so both use the same text for each
    // article.
    return Options().IsChecked(Option::LabelFromFileName) ? GetPathBaseName(file) : m_titles.BatchTitle;
}

void AggregationBatch::InsertArticleHeadings(CWString& text, const CWString& file)
{
    const EngineOptions& options = Options();
    if (options.IsChecked(Option::InsertNavigation)) {
        if (options.IsChecked(Option::NoNavigationBlock)) {
            // Clearing at each article keeps the navigation text empty, so WriteNavigationBlock
            // inserts no list, only a front paragraph if there is one.
            m_navigation.NavigationText.Clear();
        } else {
            if (m_batch.BatchArticleIndex == 1)
                m_navigation.NavigationText += kNavigationHeader;
            m_navigation.NavigationText += NavigationEntry(m_batch.BatchArticleIndex, ArticleLabel(file));
        }
    }
    if (options.IsChecked(Option::TitleAsFirstLine)
        && (m_batch.BatchArticleIndex == 1 || options.IsChecked(Option::TitleInEveryArticle))) {
        CWString line = options.DataText(Option::FirstLineFormat);
        if (line.IsEmpty())
            line = ArticleLabel(file);
        else
            line.ReplaceText(u"[标题]", ArticleLabel(file));
        // The anchor inserted at position 0 below ends up in front of this line.
        text.InsertAt(0, line + u"\r\n");
    }
    if (options.IsChecked(Option::InsertNavigation) && !options.IsChecked(Option::NoNavigationBlock))
        text.InsertAt(0, Anchor(ArticleLabel(file)));
    if (options.IsChecked(Option::TitleAtRandomPlace))
        InsertAtRandomBoundary(text, m_titles.BatchTitle, CWString(kTitleInsertionBoundaries));
}

// The block is encoded piece by piece, once to learn its size and once into
// the room made for it: it is never held whole, in either form.
void AggregationBatch::InsertNavigationBlock(const CWString& front, const CWString& outputName)
{
    if (m_navigation.NavigationText.Error() != 0) {
        MarkBatchFailed(m_navigation.NavigationText.Error());
        return;
    }
    const auto eachEncodedPiece = [&](const std::function<void(std::span<const uint8_t>)>& take) {
        const auto encode = [&](std::u16string_view piece) {
            CWString name = outputName;
            take(EncodeText(CWString(piece), name).Bytes());
        };
        if (!front.IsEmpty())
            encode(front);
        return m_navigation.NavigationText.ForEachPiece(encode);
    };
    int64_t size = 0;
    // The first pass only adds up the encoded sizes, so exactly that much room is made.
    if (!eachEncodedPiece([&](std::span<const uint8_t> bytes) { size += static_cast<int64_t>(bytes.size()); })) {
        MarkBatchFailed(EIO);
        return;
    }
    // The room opens at MarkLength, and the old bytes from there on move forward by the block's
    // size.
    if (!MakeRoomInFile(m_batch.OutputFile, m_batch.MarkLength, size)) {
        MarkBatchFailed();
        return;
    }
    int64_t written = 0;
    bool whole = eachEncodedPiece([&](std::span<const uint8_t> bytes) {
        // Writes stop once the size counted in the first pass would be passed. A piece that is
        // skipped leaves written short, and the batch is marked failed.
        if (written + static_cast<int64_t>(bytes.size()) <= size && m_batch.OutputFile.Write(bytes))
            written += static_cast<int64_t>(bytes.size());
    });
    if (!whole || written != size)
        MarkBatchFailed();
}

void AggregationBatch::WriteNavigationBlock(const CWString& outputName)
{
    // When parts are empty they fall back to the batch title, then the sub part to the main part,
    // so both placeholders always get text.
    if (m_titles.MainTitlePart.IsEmpty())
        m_titles.MainTitlePart = m_titles.BatchTitle;
    if (m_titles.SubTitlePart.IsEmpty())
        m_titles.SubTitlePart = m_titles.MainTitlePart;
    CWString front;
    if (m_navigation.FrontParagraphs.Count() > 0) {
        front = FillTitleTemplate(PickFrom(m_navigation.FrontParagraphs, m_navigation.FrontParagraphPicker, u""),
            m_titles.MainTitlePart, m_titles.SubTitlePart);
        if (!front.IsEmpty())
            front += u"\r\n";
    }
    // Nothing is shifted when there is neither a front paragraph nor a navigation list.
    if (!front.IsEmpty() || !m_navigation.NavigationText.IsEmpty())
        InsertNavigationBlock(front, outputName);
    if (m_navigation.BackParagraphs.Count() > 0) {
        CWString back = FillTitleTemplate(PickFrom(m_navigation.BackParagraphs, m_navigation.BackParagraphPicker, u""),
            m_titles.MainTitlePart, m_titles.SubTitlePart);
        if (!back.IsEmpty()) {
            CWString name = outputName;
            // A seek is needed because InsertNavigationBlock leaves the position inside the file,
            // not at its end.
            m_batch.OutputFile.SeekTo(m_batch.OutputFile.GetSize());
            WriteToBatch(EncodeText(u"\r\n" + back, name).Bytes());
            FlushBatch();
        }
    }
}
