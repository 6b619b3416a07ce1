/*
 * A read-only text interface whose text comes from a callback on every call, with no caret and no
 * selection.
 */
#include "gui/AccessibleLookText.h"

#include <algorithm>

AccessibleLookText::AccessibleLookText(std::function<QString()> source)
    : m_source(std::move(source))
{
}

void AccessibleLookText::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleLookText::text(int startOffset, int endOffset) const
{
    const QString whole = m_source();
    // Both ends are clamped into the text with end never before start; for "Blue", text(2, 10)
    // gives "ue" and text(3, 1) gives "".
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, whole.size());
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, whole.size());
    return whole.mid(start, end - start);
}

int AccessibleLookText::characterCount() const
{
    return static_cast<int>(m_source().size());
}

QString AccessibleLookText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
