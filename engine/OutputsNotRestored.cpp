/*
 * Collects each earlier result that could not be restored, with where its old content was kept and
 * the system error number, and turns the list into text for the user. Message suits a box: one
 * result gets a full paragraph with its reason and how to retrieve it, several get a count, the
 * first kNamedOutputs named and "……" for the rest. OneLine names every one, joined by "；". Both
 * give an empty text when nothing was noted.
 */
#include "engine/OutputsNotRestored.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace {

// How many results a message names; the count and the hint tell the rest.
constexpr size_t kNamedOutputs = 5;

}

void OutputsNotRestored::Note(const CWString& output, const CWString& keptAt, int32_t error)
{
    m_kept.push_back({ output, keptAt, error });
}

CWString OutputsNotRestored::Message() const
{
    if (IsEmpty())
        return {};
    if (m_kept.size() == 1) {
        const Kept& kept = m_kept.front();
        return u"无法恢复已有的结果文件：\r\n" + kept.output + u"\r\n其原内容保存在：" + kept.keptAt + u"\r\n原因："
            + SystemErrorText(kept.error) + u"\r\n\r\n可将该隐藏文件改回原名，取回原内容。";
    }
    CWString text = u"有 " + CountText() + u" 个已有的结果文件无法恢复：";
    // With seven noted, named is 5: five lines are written, then "……" because 7 is more than 5.
    const size_t named = std::min(m_kept.size(), kNamedOutputs);
    for (size_t i = 0; i < named; ++i) {
        const Kept& kept = m_kept[i];
        text += u"\r\n" + kept.output + u"（原内容保存在：" + kept.keptAt + u"，原因：" + SystemErrorText(kept.error)
            + u"）";
    }
    if (m_kept.size() > named)
        text += u"\r\n……";
    return text + u"\r\n\r\n原内容都保存在结果文件旁以“.lumaset-”开头的隐藏文件中，可将其改回原名取回。";
}

CWString OutputsNotRestored::OneLine() const
{
    if (IsEmpty())
        return {};
    CWString text = m_kept.size() == 1 ? CWString(u"已有的结果文件无法恢复：")
                                       : u"有 " + CountText() + u" 个已有的结果文件无法恢复：";
    for (size_t i = 0; i < m_kept.size(); ++i) {
        const Kept& kept = m_kept[i];
        if (i > 0)
            text += u"；";
        text += kept.output + u"，原内容保存在：" + kept.keptAt + u"（原因：" + SystemErrorText(kept.error) + u"）";
    }
    return text;
}

void OutputsNotRestored::Clear()
{
    m_kept.clear();
}

CWString OutputsNotRestored::CountText() const
{
    return CWString::FromInt(static_cast<int64_t>(m_kept.size()));
}
