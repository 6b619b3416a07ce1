#include "engine/OutputsNotRestored.h"

#include "platform/FileSystem.h"

namespace {

// How many results a message names; the count and the hint tell the rest.
constexpr size_t kNamedOutputs = 5;

}

void OutputsNotRestored::Note(const CWString& output, const CWString& keptAt, int32_t error)
{
    ++m_count;
    if (m_named.size() < kNamedOutputs)
        m_named.push_back({ output, keptAt, SystemErrorText(error) });
}

CWString OutputsNotRestored::Message() const
{
    if (IsEmpty())
        return {};
    if (m_count == 1) {
        const Kept& kept = m_named.front();
        return u"无法恢复已有的结果文件：\r\n" + kept.output + u"\r\n其原内容保存在：" + kept.keptAt + u"\r\n原因："
            + kept.reason + u"\r\n\r\n可将该隐藏文件改回原名，取回原内容。";
    }
    CWString text = u"有 " + CWString::FromInt(m_count) + u" 个已有的结果文件无法恢复：";
    for (const Kept& kept : m_named)
        text += u"\r\n" + kept.output + u"（原内容保存在：" + kept.keptAt + u"，原因：" + kept.reason + u"）";
    if (m_count > static_cast<int32_t>(m_named.size()))
        text += u"\r\n……";
    return text + u"\r\n\r\n原内容都保存在结果文件旁以“.lumaset-”开头的隐藏文件中，可将其改回原名取回。";
}

CWString OutputsNotRestored::OneLine() const
{
    if (IsEmpty())
        return {};
    CWString text = m_count == 1 ? CWString(u"已有的结果文件无法恢复：")
                                 : u"有 " + CWString::FromInt(m_count) + u" 个已有的结果文件无法恢复：";
    for (size_t i = 0; i < m_named.size(); ++i) {
        const Kept& kept = m_named[i];
        if (i > 0)
            text += u"；";
        text += kept.output + u"，原内容保存在：" + kept.keptAt + u"（原因：" + kept.reason + u"）";
    }
    if (m_count > static_cast<int32_t>(m_named.size()))
        text += u"；……";
    return text;
}

void OutputsNotRestored::Clear()
{
    m_named.clear();
    m_count = 0;
}
