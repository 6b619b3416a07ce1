/*
 * Stores the requested index as given and the selected index checked against the items; every read
 * goes back through GetSelectedIndex, so an index left stale by new items reads as -1.
 */
#include "components/ComboSelection.h"

void ComboSelection::SetItems(const CWString& text)
{
    // Read before Load so the old selection can be applied again; an index past the new count
    // becomes -1.
    int32_t kept = GetSelectedIndex();
    m_items.Load(text);
    SetSelectedIndex(kept);
}

void ComboSelection::SetSelectedIndex(int32_t index)
{
    m_requested = index;
    m_selected = m_items.IsValidIndex(index) ? index : -1;
}

CWString ComboSelection::SelectedText() const
{
    int32_t index = GetSelectedIndex();
    return index < 0 ? CWString() : m_items.At(index).text;
}

std::optional<int32_t> ComboSelection::WheelTarget(WheelTurn turn) const
{
    int32_t count = m_items.Count();
    if (count == 0)
        return std::nullopt;
    // AwayFromUser (1) steps back and TowardUser (-1) forward; with nothing selected (-1), away
    // gives -2 and wraps to the last item.
    int32_t next = GetSelectedIndex() - static_cast<int32_t>(turn);
    if (next < 0)
        return count - 1;
    return next > count - 1 ? 0 : next;
}

int32_t ComboSelection::GetColourValue() const
{
    int32_t index = GetSelectedIndex();
    if (index < 0)
        return 0;
    return index == 0 ? customColour : m_items.At(index).value;
}

bool ComboSelection::SetColourValue(int32_t colour)
{
    customColour = colour;
    if (colourMode <= 0)
        return false;
    // Item 0 is kept when no later item matches; the search starts at 1, so item 0's own value
    // never matches.
    m_selected = 0;
    for (int32_t i = 1; i < m_items.Count(); ++i) {
        if (m_items.At(i).value == colour) {
            m_selected = i;
            break;
        }
    }
    return true;
}
