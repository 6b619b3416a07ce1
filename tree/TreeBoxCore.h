#pragma once

#include "platform/Arrays.h"
#include "platform/BoxedInt.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "tree/IndexTables.h"
#include "tree/NodeStore.h"
#include "tree/RecordBlock.h"
#include "tree/TableBuilder.h"

#include <cstdint>
#include <memory>
#include <vector>

// Location of a node as the tree box's operations pass it around:
// [text start, position of the last header byte, level].
using LocationHint = rg_ZhengShuShuZuLei;

// Whether an item operation may end with a relayout (the "no-redraw flag").
enum class Redraw : int32_t { Allowed = 0, Suppressed = 1 };

// Commands of SetItem for the expand and check bytes; any other value is
// written as the byte itself.
inline constexpr int32_t kKeepState = -1;
inline constexpr int32_t kToggleState = -2;

// The window-free part of the owner-drawn tree box: the node store, its index
// tables (built on a worker of their own), navigation and the visible rows.
// The component derives from it and supplies the relayout and the events.
//
// Every operation runs on the UI thread. A location hint is only an output
// here: nodes are found through the store's index, so a stale or foreign hint
// can never make an operation reach another node; each operation that takes a
// hint leaves the node's current location in it.
class TreeBoxCore {
public:
    TreeBoxCore() = default;
    // Stops and joins the table builder before any member goes.
    virtual ~TreeBoxCore();
    TreeBoxCore(const TreeBoxCore&) = delete;
    TreeBoxCore& operator=(const TreeBoxCore&) = delete;

    // Public options, as owners set them directly.
    int32_t AutoRedraw = 1;
    int32_t CheckMode = 2;
    int32_t CurrentIndex = -1;
    int32_t DefaultTextColour = 0;
    int32_t DefaultBackColour = -1;
    CObjectArray Images;
    int32_t ImageSize = 0;
    rg_ZhengShuShuZuLei ImageValues;

    // Record layout: compact records drop the two colour fields. Settable only
    // while the store is empty.
    bool SetCompactRecords(bool compact) { return m_store.SetCompact(compact); }
    bool CompactRecords() const { return m_store.IsCompact(); }
    int32_t HeaderSize() const { return m_store.HeaderSize(); }
    int32_t MarkerLength() const { return TreeRecord::kMarkerLength; }
    int32_t NodeCount() const { return m_store.Count(); }
    const CByteBuffer& NodeBuffer() const { return m_store.Buffer(); }
    const TreeNodeStore& Store() const { return m_store; }
    // Changes with every write except the expand and check bytes.
    uint64_t Generation() const { return m_store.Generation(); }

    // Takes the other tree's records with their index (for the component's
    // copy). Derived tables and rows follow by generation.
    void CopyRecordsFrom(const TreeBoxCore& other) { m_store = other.m_store; }
    // Takes records loaded from a stream; false, with nothing changed, when
    // they do not parse into exactly `count` records in pre-order.
    bool LoadRecords(const CByteBuffer& bytes, int32_t count) { return m_store.AssignRecords(bytes.Bytes(), count); }

    // --- Records ---------------------------------------------------------
    // 1 and the hint filled; 0 for a node outside the store. `hintNode`, the
    // node a caller's hint described, is not needed to find a record.
    int32_t LocateRecord(int32_t node, LocationHint& hint, int32_t hintNode = -1);
    void AppendItem(const CWString& text, int32_t image, int32_t data, int32_t expand, int32_t level);
    void ClearItems();
    // Appends a record in this tree's layout to the block (item data 0, both
    // state bytes 0); the store is unchanged.
    void BuildRecord(TreeRecordBlock& block, const CWString& text, int32_t image, int32_t selectedImage, int32_t level) const;
    // The new last child of `parent` (-1: top level); its index, or -1 when
    // the parent is not in the store.
    int32_t InsertItem(int32_t parent, const CWString& text, int32_t image, int32_t selectedImage, int32_t data,
        LocationHint& parentHint, Redraw redraw = Redraw::Allowed);
    // Mode 0 replaces the node with its subtree, any other mode its
    // descendants only; an empty block removes them. The number removed.
    int32_t ReplaceChildren(int32_t node, int32_t mode, const TreeRecordBlock& block, LocationHint& hint);
    // Descendant count (+1 with the node itself) and range = [first byte,
    // last byte or -1, level + 1]; -1 for a node outside the store.
    int32_t GetSubtreeRange(int32_t node, LocationHint& hint, LocationHint& range, bool includeSelf);
    // Records whose marker starts within [range[0], range[1]]; 0 for a last byte of -1.
    int32_t CountRecordsInRange(const LocationHint& range) const;
    int32_t FindFirstTopNodeWithImage2() const;

    CWString GetItemText(int32_t node, LocationHint& hint);
    int32_t GetItemImage(int32_t node, LocationHint& hint);
    int32_t GetSelectedImage(int32_t node, LocationHint& hint);
    int32_t GetItemData(int32_t node, LocationHint& hint);
    int32_t GetExpandState(int32_t node, LocationHint& hint);
    int32_t GetCheckState(int32_t node, LocationHint& hint);
    int32_t GetItemLevel(int32_t node, LocationHint& hint);
    // The record's colours; -1 (use the default) for compact records.
    int32_t GetTextColour(int32_t node, LocationHint& hint);
    int32_t GetBackColour(int32_t node, LocationHint& hint);
    // The label text from a byte position inside a label up to its record's
    // marker; empty for a position inside a header or outside the buffer.
    CWString TextAtOffset(int32_t offset) const;

    // `newText` null keeps the text. 1, or 0 for a node outside the store.
    int32_t SetItem(int32_t node, const CWString* newText, int32_t expandCommand, int32_t checkCommand,
        LocationHint& hint, Redraw redraw = Redraw::Allowed);
    int32_t SetCheckState(int32_t node, int32_t state, bool cycle, LocationHint& hint, Redraw redraw = Redraw::Allowed);
    // Adds a decoded picture of the given size; a picture of no size empties
    // the whole list and gives -1.
    int32_t AddImageObject(const CBaseObject& bitmap, int32_t width, int32_t height);

    // --- Record queries for the owner --------------------------------------
    // The record whose marker is the first at or after the byte offset: the
    // location becomes [offset, its last header byte, its level]; without such
    // a record the location stays as it was.
    void LocateRecordAt(int32_t offset, LocationHint& location) const;
    // Every node in check state 1, in order, with (for each output given) its
    // text, item data and text start. The number of nodes.
    int32_t GetCheckedItems(rg_ZhengShuShuZuLei& nodes, rg_WenBenShuZuLei* texts = nullptr,
        rg_ZhengShuShuZuLei* itemData = nullptr, rg_ZhengShuShuZuLei* offsets = nullptr) const;
    // The nodes of the given level (with their text starts): in the whole tree
    // for a negative start, else within start's subtree, start included. Level
    // -1 means start's level + 1: its children. The number of nodes.
    int32_t GetDescendantsAtLevel(int32_t level, rg_ZhengShuShuZuLei& nodes, rg_ZhengShuShuZuLei& offsets,
        int32_t start) const;

    // --- Selection and expansion ------------------------------------------
    // CurrentIndex, reset to -1 first when it lies outside the store.
    int32_t GetCurrentIndex();
    // Writes the expand byte (toggle, or expanded/collapsed keeping the bold
    // bit), patches the visible rows, relayouts with AutoRedraw. 1, or 0
    // outside the store.
    int32_t SetExpanded(int32_t node, bool expand, bool toggle, LocationHint& hint);
    // Expands every collapsed ancestor, topmost first; nothing to do (and no
    // walk) when the node already has a visible row. The number expanded.
    int32_t ExpandAncestors(int32_t node);

    // --- Index tables -----------------------------------------------------
    // Starts a rebuild on the worker unless the tables are current or one is
    // already asked for. An empty store never gets tables. Returns 1.
    int32_t RefreshIndexTables();
    // Blocks until the worker is idle, then takes its result; for tests and
    // measurements that need the tables current.
    void WaitForIndexTables();
    // The record index is part of the store and always current.
    bool IsOffsetTableValid() const { return NodeCount() > 0; }
    bool IsParentTableValid() const { return FreshTables() != nullptr; }
    bool IsSiblingTableValid() const { return FreshTables() != nullptr; }
    bool IsSubtreeEndTableValid() const { return FreshTables() != nullptr; }
    bool IsSpareTableValid() const { return false; }
    int32_t OffsetTableAt(int32_t node) const { return m_store.Contains(node) ? m_store.TextStart(node) : -1; }
    // The record whose text starts at the offset, searched at or after
    // `startNode` or, backwards, before it (anywhere for a negative start);
    // NodeCount() when there is none.
    int32_t IndexFromOffset(int32_t offset, int32_t startNode, bool backwards) const;
    int32_t ParentTableAt(int32_t node) const { return m_store.Contains(node) ? ParentOf(node) : -1; }

    // --- Navigation (tables when current, else a scan of the levels) -------
    int32_t GetParent(int32_t node, LocationHint& hint, LocationHint& parentLocation, rg_ZhengShuLei& markerPosition);
    int32_t FindParentMarker(int32_t node, LocationHint& hint);
    int32_t GetPrevSibling(int32_t node, LocationHint& hint, LocationHint& location, rg_ZhengShuLei& markerPosition);
    int32_t GetNextSibling(int32_t node, LocationHint& hint, LocationHint& location, rg_ZhengShuLei& markerPosition);
    int32_t HasChildren(int32_t node, LocationHint& hint);
    // Plain forms for nodes inside the store: -1 for none.
    int32_t ParentOf(int32_t node) const;
    int32_t PrevSiblingOf(int32_t node) const;
    int32_t NextSiblingOf(int32_t node) const;
    // The last node of the subtree: the node itself when it has no descendants.
    int32_t LastDescendantOf(int32_t node) const;
    // Parent, grandparent, ... up to the top level.
    std::vector<int32_t> AncestorsOf(int32_t node) const;

    // --- Visible rows ------------------------------------------------------
    // Start -1: rebuilds the visible rows, returns their count. A node: adds
    // to `out` the rows visible under it were it expanded, returns how many.
    int32_t BuildVisibleRows(int32_t start, LocationHint& hint, std::vector<int32_t>& out);
    bool AreVisibleRowsCurrent() const { return m_visibleGeneration == Generation(); }
    // The accessors below rebuild stale rows first.
    int32_t VisibleCount();
    const std::vector<int32_t>& VisibleRows();
    // Node of a 0-based row; -1 outside.
    int32_t VisibleRowNode(int32_t row);
    // 0-based row of the node; -1 when hidden or outside the store.
    int32_t FindVisibleRow(int32_t node);
    // The row's entry position in the 6-byte-per-row framing the layout
    // arithmetic counts in (6 x row); -1 when the node has no row.
    int32_t FindVisibleEntry(int32_t node);
    // 1-based row; 1 for a node without a row.
    int32_t GetVisibleRow(int32_t node);

protected:
    // Hooks of the component: repaint, the current-node announcement and the
    // view reset after ClearItems.
    virtual void Relayout(int32_t /*firstNode*/) { }
    virtual int32_t FireCurrentChanged(int32_t /*node*/, int32_t /*reason*/, int32_t /*sameNode*/) { return 0; }
    virtual void OnItemsCleared() { }

private:
    void FillLocation(int32_t node, LocationHint& hint) const;
    static void SetNoLocation(LocationHint& location);
    // Hands a related node (or none, below 0) to the caller with its location and marker.
    int32_t ReportRelated(int32_t related, LocationHint& location, rg_ZhengShuLei& markerPosition) const;
    // The tables when they are of the current generation (a finished build is
    // taken over here); null otherwise.
    const TreeIndexTables* FreshTables() const;
    void RequestTables() const;
    // The current tables, built now if need be (null when the levels break
    // the pre-order rules and no tables can be made).
    const TreeIndexTables* BuiltTables() const;
    void RelayoutIfAllowed(Redraw redraw);
    void WriteExpandByte(int32_t node, uint8_t expand);
    void PatchVisibleRows(int32_t node, bool expanded);
    void AppendVisibleUnder(int32_t first, int32_t last, std::vector<int32_t>& out) const;
    void KeepDerivedAcrossInsert(int32_t index, int32_t parent, uint64_t before);

    TreeNodeStore m_store;
    mutable std::unique_ptr<TreeIndexTables> m_tables;
    std::vector<int32_t> m_visibleRows;
    uint64_t m_visibleGeneration = 0;
    // Last: joined before anything else goes.
    mutable TreeTableBuilder m_builder;
};
