#pragma once

#include "components/ComboItems.h"

#include <cstdint>
#include <optional>

// Which way the wheel was turned: away from the user or toward the user.
enum class WheelTurn : int32_t { TowardUser = -1, AwayFromUser = 1 };

// The items of a combo box with what is chosen among them: the selected
// index (which may go stale, so every reader checks it against the items), the
// index last asked for, and, in colour mode, the custom colour of item 0.
class ComboSelection {
public:
    // Replaces the items and selects again the index that was selected, when
    // the new items still have it.
    void SetItems(const CWString& text);
    ComboItemList& Items() { return m_items; }
    const ComboItemList& Items() const { return m_items; }

    // An index outside the items selects nothing.
    void SetSelectedIndex(int32_t index);
    // -1 when nothing valid is selected.
    int32_t GetSelectedIndex() const { return m_items.IsValidIndex(m_selected) ? m_selected : -1; }
    int32_t RequestedIndex() const { return m_requested; }
    // The selected item's text, or an empty text.
    CWString SelectedText() const;

    // The next item one wheel notch reaches, wrapping at both ends; none
    // without items.
    std::optional<int32_t> WheelTarget(WheelTurn turn) const;

    // Item 0 stands for the custom colour, every other item for its value;
    // 0 when nothing is selected.
    int32_t GetColourValue() const;
    // Keeps the colour as the custom colour; in colour mode also selects the
    // first item from 1 on that carries it, else item 0. True when the
    // selection was touched (the box repaints).
    bool SetColourValue(int32_t colour);

    int32_t colourMode = 0;
    int32_t customColour = 0;

private:
    ComboItemList m_items;
    int32_t m_selected = -1;
    int32_t m_requested = -1;
};
