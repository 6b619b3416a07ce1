/*
 * Keeps the window-free half of the tree box. Each node is a record in m_store, addressed by its
 * index, and its descendants are the run of indices right after it up to LastDescendantOf. Queries
 * and changes check the index, read or write the store, and fill a three-item LocationHint (text
 * start, last header byte, level) for the caller. Changes that alter what is shown go through
 * RelayoutIfAllowed, which skips the layout when the caller asks it to or AutoRedraw is 0.
 * Expand-state writes also patch the visible-row table when it is current.
 */
#include "tree/TreeBoxCore.h"

#include <algorithm>

using namespace TreeRecord;

TreeBoxCore::~TreeBoxCore()
{
    // The builder is stopped in the destructor body, while every member is still alive.
    m_builder.Stop();
}

void TreeBoxCore::FillLocation(int32_t node, LocationHint& hint) const
{
    hint.Items() = { m_store.TextStart(node), m_store.LastHeaderByte(node), m_store.Level(node) };
}

void TreeBoxCore::SetNoLocation(LocationHint& location)
{
    location.Items() = { -1, -1, -1 };
}

void TreeBoxCore::RelayoutIfAllowed(Redraw redraw)
{
    // The layout runs only when the caller allows it and AutoRedraw is nonzero.
    if (redraw == Redraw::Allowed && AutoRedraw != 0)
        Relayout(-1);
}

// hintNode is ignored. On 0 the hint is left untouched.
int32_t TreeBoxCore::LocateRecord(int32_t node, LocationHint& hint, int32_t /*hintNode*/)
{
    if (!m_store.Contains(node))
        return 0;
    FillLocation(node, hint);
    return 1;
}

void TreeBoxCore::AppendItem(const CWString& text, int32_t image, int32_t data, int32_t expand, int32_t level)
{
    // The fields are image, selected image (-1), data, expand byte and check state 0. The cast
    // keeps only the low 8 bits of expand. There is no layout and no location.
    Fields fields { image, -1, data, static_cast<uint8_t>(expand), 0 };
    m_store.Append(text, level, fields);
}

void TreeBoxCore::ClearItems()
{
    // AutoRedraw stays 0 after this call.
    AutoRedraw = 0;
    m_store.Clear();
    CurrentIndex = -1;
    OnItemsCleared();
    Relayout(-1);
}

void TreeBoxCore::BuildRecord(TreeRecordBlock& block, const CWString& text, int32_t image, int32_t selectedImage,
    int32_t level) const
{
    // Data, expand and check are zeroed. The record is built in the store's compact or full form
    // so the block matches the store.
    block.Add(text, level, Fields { image, selectedImage, 0, 0, 0 }, m_store.IsCompact());
}

int32_t TreeBoxCore::InsertItem(int32_t parent, const CWString& text, int32_t image, int32_t selectedImage,
    int32_t data, LocationHint& parentHint, Redraw redraw)
{
    if (parent != -1 && !m_store.Contains(parent))
        return -1;
    // A top-level node goes at the end. A child goes after the parent's last descendant, one level
    // deeper. For example, parent 2 at level 1 with descendants 3 and 4 gives index 5 at level 2.
    int32_t index = parent == -1 ? NodeCount() : LastDescendantOf(parent) + 1;
    int32_t level = parent == -1 ? 0 : m_store.Level(parent) + 1;
    TreeRecordBlock block;
    block.Add(text, level, Fields { image, selectedImage, data, 0, 0 }, m_store.IsCompact());
    // The generation from before the insert lets KeepDerivedAcrossInsert carry the derived tables
    // over.
    uint64_t before = Generation();
    m_store.Insert(index, block);
    KeepDerivedAcrossInsert(index, parent, before);
    if (parent != -1)
        FillLocation(parent, parentHint);
    RelayoutIfAllowed(redraw);
    return index;
}

int32_t TreeBoxCore::ReplaceChildren(int32_t node, int32_t mode, const TreeRecordBlock& block, LocationHint& hint)
{
    if (!m_store.Contains(node))
        return 0;
    // Mode 0 replaces the node with its subtree; any other mode replaces only the descendants. For
    // node 4 with descendants 5 to 7, mode 1 gives first 5 and removed 3, and mode 0 gives first 4
    // and removed 4.
    int32_t first = mode == 0 ? node : node + 1;
    int32_t removed = LastDescendantOf(node) - first + 1;
    // Only a node without descendants in a non-zero mode gets here. The block goes right after it
    // and the result is 0.
    if (removed < 1) {
        if (!block.IsEmpty())
            m_store.Insert(node + 1, block);
        FillLocation(node, hint);
        return 0;
    }
    bool replaced = false;
    // Except in mode 2, the first new record takes over the node's current expand byte.
    if (!block.IsEmpty() && mode != 2) {
        TreeRecordBlock inheriting = block;
        inheriting.SetFirstExpandByte(m_store.ByteField(node, kExpandField));
        replaced = m_store.Replace(first, removed, inheriting);
    } else {
        replaced = m_store.Replace(first, removed, block);
    }
    if (!replaced)
        return 0;
    // A node removed with its subtree has no location left to give.
    if ((mode != 0 || !block.IsEmpty()) && m_store.Contains(node))
        FillLocation(node, hint);
    RelayoutIfAllowed(Redraw::Allowed);
    // The current node is reported again with reason 0 and same-node flag 0, because its index may
    // now name another record.
    FireCurrentChanged(GetCurrentIndex(), 0, 0);
    return removed;
}

int32_t TreeBoxCore::GetSubtreeRange(int32_t node, LocationHint& hint, LocationHint& range, bool includeSelf)
{
    if (!m_store.Contains(node))
        return -1;
    FillLocation(node, hint);
    int32_t last = LastDescendantOf(node);
    int32_t count = last - node;
    // The range runs from the end of the node's record to the last descendant's header byte, or -1
    // when there is none, at the children's level. For node 3 with descendants 4 and 5, the result
    // is 2, or 3 with includeSelf.
    range.Items() = { m_store.RecordEnd(node), count > 0 ? m_store.LastHeaderByte(last) : -1, m_store.Level(node) + 1 };
    if (!includeSelf)
        return count;
    range[0] = m_store.TextStart(node);
    if (range[1] == -1)
        range[1] = m_store.LastHeaderByte(node);
    return count + 1;
}

int32_t TreeBoxCore::CountRecordsInRange(const LocationHint& range) const
{
    if (range.Count() < 2 || range[1] < 0 || range[1] < range[0])
        return 0;
    // This counts the records whose markers fall within [start, end]. A hint with fewer than two
    // items, a negative end, or an end before the start gives 0.
    return m_store.FirstMarkerAtOrAfter(range[1] + 1) - m_store.FirstMarkerAtOrAfter(range[0]);
}

int32_t TreeBoxCore::FindFirstTopNodeWithImage2() const
{
    auto levels = m_store.Levels();
    // A linear scan for the first level-0 node whose image field is 2; -1 when there is none.
    for (int32_t i = 0; i < NodeCount(); ++i) {
        if (levels[static_cast<size_t>(i)] == 0 && m_store.IntField(i, kImageField) == 2)
            return i;
    }
    return -1;
}

CWString TreeBoxCore::GetItemText(int32_t node, LocationHint& hint)
{
    if (!LocateRecord(node, hint))
        return CWString();
    return m_store.Text(node);
}

int32_t TreeBoxCore::GetItemImage(int32_t node, LocationHint& hint)
{
    // For an unknown node the getters give defaults: empty text, image -1, data 0, expand and
    // check 255, level -1.
    return LocateRecord(node, hint) ? m_store.IntField(node, kImageField) : -1;
}

int32_t TreeBoxCore::GetSelectedImage(int32_t node, LocationHint& hint)
{
    return LocateRecord(node, hint) ? m_store.IntField(node, kSelectedImageField) : -1;
}

int32_t TreeBoxCore::GetItemData(int32_t node, LocationHint& hint)
{
    return LocateRecord(node, hint) ? m_store.IntField(node, kDataField) : 0;
}

int32_t TreeBoxCore::GetExpandState(int32_t node, LocationHint& hint)
{
    return LocateRecord(node, hint) ? m_store.ByteField(node, kExpandField) : 255;
}

int32_t TreeBoxCore::GetCheckState(int32_t node, LocationHint& hint)
{
    return LocateRecord(node, hint) ? m_store.ByteField(node, kCheckField) : 255;
}

int32_t TreeBoxCore::GetItemLevel(int32_t node, LocationHint& hint)
{
    return LocateRecord(node, hint) ? m_store.Level(node) : -1;
}

int32_t TreeBoxCore::GetTextColour(int32_t node, LocationHint& hint)
{
    // The colours are -1 also when the records are compact.
    if (!LocateRecord(node, hint) || CompactRecords())
        return -1;
    return m_store.IntField(node, kTextColourField);
}

int32_t TreeBoxCore::GetBackColour(int32_t node, LocationHint& hint)
{
    if (!LocateRecord(node, hint) || CompactRecords())
        return -1;
    return m_store.IntField(node, kBackColourField);
}

CWString TreeBoxCore::TextAtOffset(int32_t offset) const
{
    int32_t node = m_store.RecordHolding(offset);
    // This gives the text from the offset up to the marker of the record that holds it. An offset
    // past that marker gives an empty string.
    if (node < 0 || offset > m_store.MarkerPosition(node))
        return CWString();
    return m_store.TextBetween(offset, m_store.MarkerPosition(node));
}

int32_t TreeBoxCore::SetItem(int32_t node, const CWString* newText, int32_t expandCommand, int32_t checkCommand,
    LocationHint& hint, Redraw redraw)
{
    if (!m_store.Contains(node))
        return 0;
    // A null text, or kKeepState, keeps that part. kToggleState flips the expand byte or moves the
    // check state on by CheckMode. Any other value is written as a byte.
    if (newText)
        m_store.SetText(node, *newText);
    if (expandCommand != kKeepState) {
        uint8_t old = m_store.ByteField(node, kExpandField);
        WriteExpandByte(node, expandCommand == kToggleState ? ToggledExpand(old) : static_cast<uint8_t>(expandCommand));
    }
    if (checkCommand != kKeepState) {
        uint8_t old = m_store.ByteField(node, kCheckField);
        uint8_t next = checkCommand == kToggleState ? NextCheckState(old, CheckMode) : static_cast<uint8_t>(checkCommand);
        // The check byte is written directly. Only expand writes go through WriteExpandByte, which
        // patches the visible rows.
        m_store.SetStateByte(node, kCheckField, next);
    }
    FillLocation(node, hint);
    RelayoutIfAllowed(redraw);
    return 1;
}

int32_t TreeBoxCore::SetCheckState(int32_t node, int32_t state, bool cycle, LocationHint& hint, Redraw redraw)
{
    // cycle overrides state.
    return SetItem(node, nullptr, kKeepState, cycle ? kToggleState : state, hint, redraw);
}

int32_t TreeBoxCore::AddImageObject(const CBaseObject& bitmap, int32_t width, int32_t height)
{
    Images.Add(bitmap);
    // ImageSize follows the image just added, not the largest one. Adding 16x16 and then 24x20
    // gives ImageSize 24 and returns 1.
    ImageSize = std::max(width, height);
    ImageValues.Add(-1);
    // A picture with no size clears every image, including the earlier ones.
    if (ImageSize <= 0) {
        ImageSize = 0;
        Images.Clear();
        ImageValues.Clear();
        return -1;
    }
    if (AutoRedraw != 0)
        Relayout(-1);
    return Images.Count() - 1;
}

int32_t TreeBoxCore::GetCurrentIndex()
{
    // An out-of-range index is stored back as -1. For example, 10 with 8 nodes becomes -1.
    if (CurrentIndex < -1 || CurrentIndex >= NodeCount())
        CurrentIndex = -1;
    return CurrentIndex;
}

int32_t TreeBoxCore::SetExpanded(int32_t node, bool expand, bool toggle, LocationHint& hint)
{
    if (!m_store.Contains(node))
        return 0;
    uint8_t old = m_store.ByteField(node, kExpandField);
    // toggle wins over expand.
    WriteExpandByte(node, toggle ? ToggledExpand(old) : ExpandWritten(old, expand));
    FillLocation(node, hint);
    RelayoutIfAllowed(Redraw::Allowed);
    return 1;
}

void TreeBoxCore::WriteExpandByte(int32_t node, uint8_t expand)
{
    bool wasExpanded = IsExpanded(m_store.ByteField(node, kExpandField));
    m_store.SetStateByte(node, kExpandField, expand);
    // Rows are patched only when the expanded state actually flips and the visible-row table is
    // current.
    if (wasExpanded != IsExpanded(expand) && AreVisibleRowsCurrent())
        PatchVisibleRows(node, IsExpanded(expand));
}

void TreeBoxCore::LocateRecordAt(int32_t offset, LocationHint& location) const
{
    // A negative offset is clamped to 0. An offset past the last record leaves the location
    // untouched. The first item is the offset given, not the text start.
    int32_t node = m_store.FirstMarkerAtOrAfter(std::max(offset, 0));
    if (node >= NodeCount())
        return;
    location.Items() = { offset, m_store.LastHeaderByte(node), m_store.Level(node) };
}

int32_t TreeBoxCore::GetCheckedItems(rg_ZhengShuShuZuLei& nodes, rg_WenBenShuZuLei* texts,
    rg_ZhengShuShuZuLei* itemData, rg_ZhengShuShuZuLei* offsets) const
{
    nodes.Clear();
    for (auto* output : { itemData, offsets }) {
        if (output)
            output->Clear();
    }
    if (texts)
        texts->Clear();
    for (int32_t i = 0; i < NodeCount(); ++i) {
        // Only check state 1 counts; state 2 is left out. The outputs passed in are cleared even
        // when nothing matches.
        if (m_store.ByteField(i, kCheckField) != 1)
            continue;
        nodes.Add(i);
        if (texts)
            texts->Add(m_store.Text(i));
        if (itemData)
            itemData->Add(m_store.IntField(i, kDataField));
        if (offsets)
            offsets->Add(m_store.TextStart(i));
    }
    return nodes.Count();
}

int32_t TreeBoxCore::GetDescendantsAtLevel(int32_t level, rg_ZhengShuShuZuLei& nodes, rg_ZhengShuShuZuLei& offsets,
    int32_t start) const
{
    nodes.Clear();
    offsets.Clear();
    if (start >= NodeCount())
        return 0;
    int32_t first = std::max(start, 0);
    // A negative start scans every node. Otherwise the scan covers start and its subtree, and
    // level -1 means start's children. A start at or past the count returns 0 with both lists
    // cleared.
    int32_t last = start < 0 ? NodeCount() - 1 : LastDescendantOf(start);
    if (start >= 0 && level == -1)
        level = m_store.Level(start) + 1;
    auto levels = m_store.Levels();
    for (int32_t i = first; i <= last; ++i) {
        if (levels[static_cast<size_t>(i)] == level) {
            nodes.Add(i);
            offsets.Add(m_store.TextStart(i));
        }
    }
    return nodes.Count();
}
