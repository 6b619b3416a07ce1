#include "engine/ArticleEngine.h"

#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "text/PathFunctions.h"
#include "text/TextFile.h"

#include <cstdint>
#include <vector>

namespace {

// The group of the files that hold none of the keywords.
constexpr std::u16string_view kNoKeyword = u"没有关键词";

}

void ArticleEngine::GroupFileByKeyword(const CWString& file)
{
    CWString text;
    if (Options().IsChecked(Option::SearchContent)
        && Options().SelectedIndex(Option::InputEncoding) != m_encodings.RawInputIndex) {
        std::vector<uint8_t> bytes;
        // Filed by what could be read of it, it would be aggregated and
        // backed up as though it had been searched: it goes into no group.
        if (!ReadWholeFile(file, bytes)) {
            m_context.NoteUnreadableInput(file, SystemErrorText(LastSystemError()));
            ProcessPendingMessages();
            return;
        }
        CWString encoding = m_encodings.InputEncodingName;
        text = DecodeTextFileBytes(bytes, encoding);
    }
    // The list is sorted longest first, so a longer keyword wins over a shorter one it contains.
    const CWString* match = nullptr;
    for (const CWString& keyword : m_keywords.Keywords) {
        ProcessPendingMessages();
        if ((Options().IsChecked(Option::SearchTitle) && GetPathBaseName(file).Find(keyword) >= 0)
            || (Options().IsChecked(Option::SearchContent) && text.Find(keyword) >= 0)) {
            match = &keyword;
            break;
        }
    }
    if (!match && Options().IsChecked(Option::SkipUnmatched))
        return;
    CWString group = match ? *match : CWString(kNoKeyword);

    const int32_t* known = m_keywords.KeywordIndex.Find(group);
    int32_t index = known ? *known : m_keywords.KeywordGroups.Count();
    if (!known) {
        m_keywords.KeywordIndex.Set(group, index);
        m_keywords.KeywordGroups.Add(rg_WenBenShuZuLei());
    }
    if (auto* files = dynamic_cast<rg_WenBenShuZuLei*>(m_keywords.KeywordGroups.At(index)))
        files->Add(file);
    ++m_keywords.GroupedCount;
    ShowTitleHint(u"归类文章中...当前有文章的关键词 " + CWString::FromInt(m_keywords.KeywordIndex.Count())
            + u" 个，已归类 "
            + CWString::FromInt(m_keywords.GroupedCount) + u" 篇文章。",
        CWString());
}
