/*
 * Answers the core's structural queries from the pre-order node levels. Parent, sibling and
 * subtree-end tables come from a worker build tagged with the store's generation and are used only
 * while that generation is current. Otherwise a query scans the levels, and a scan passing
 * kScanLimit entries builds the tables and waits instead. The visible rows are a sorted list of
 * node indices tagged with their build generation, rebuilt when stale and patched for an expand, a
 * collapse or an inserted last child.
 */
#include "tree/TreeBoxCore.h"

#include <algorithm>

using namespace TreeRecord;

namespace {

// Ancestors beyond this many are expanded by writing their bytes and
// rebuilding the visible rows once, instead of patching the rows per ancestor.
constexpr size_t kPatchedAncestorLimit = 64;

// The longest scan of the levels a query makes before it has the tables built.
constexpr int32_t kScanLimit = 1 << 16;
// A scan that stopped at its limit.
constexpr int32_t kUnfinished = -2;

// The first node from `from` downwards whose level meets `stop`, looking at
// most `limit` nodes: -1 when there is none, kUnfinished at the limit.
template <class Stop>
int32_t ScanBackward(std::span<const int32_t> levels, int32_t from, int32_t limit, Stop stop)
{
    // The end is exclusive, never below -1, and computed in 64 bits so a limit of INT32_MAX cannot
    // overflow. Example: from 10 with limit 4 it looks at 10 down to 7 and gives kUnfinished; from
    // 3 it reaches 0 and gives -1.
    int64_t end = std::max<int64_t>(static_cast<int64_t>(from) - limit, -1);
    for (int64_t i = from; i > end; --i) {
        if (stop(levels[static_cast<size_t>(i)]))
            return static_cast<int32_t>(i);
    }
    return end < 0 ? -1 : kUnfinished;
}

// The first node from `from` upwards whose level meets `stop`: the node count
// when there is none, kUnfinished at the limit.
template <class Stop>
int32_t ScanForward(std::span<const int32_t> levels, int32_t from, int32_t limit, Stop stop)
{
    int64_t count = static_cast<int64_t>(levels.size());
    // From 98 of 100 nodes it looks at 98 and 99 only and gives 100 when neither matches.
    int64_t end = std::min<int64_t>(static_cast<int64_t>(from) + limit, count);
    for (int64_t i = from; i < end; ++i) {
        if (stop(levels[static_cast<size_t>(i)]))
            return static_cast<int32_t>(i);
    }
    return end >= count ? static_cast<int32_t>(count) : kUnfinished;
}

int32_t LastFromTable(const TreeIndexTables& tables, int32_t node)
{
    int32_t last = tables.subtreeEnd[static_cast<size_t>(node)];
    // A node with descendants ends after itself, so 0 means none.
    return last > 0 ? last : node;
}

}

// --- Index tables -------------------------------------------------------------

const TreeIndexTables* TreeBoxCore::FreshTables() const
{
    uint64_t generation = Generation();
    // Const, yet takes a finished build into the mutable m_tables; a result of another generation
    // is dropped.
    if (m_tables && m_tables->generation == generation)
        return m_tables.get();
    if (m_builder.HasResult()) {
        auto finished = m_builder.TakeResult();
        if (finished && finished->generation == generation)
            m_tables = std::move(finished);
    }
    return m_tables && m_tables->generation == generation ? m_tables.get() : nullptr;
}

int32_t TreeBoxCore::RefreshIndexTables()
{
    // No request for an empty store, for fresh tables, or when a build for this generation was
    // already asked for.
    if (NodeCount() == 0 || FreshTables() || m_builder.RequestedGeneration() == Generation())
        return 1;
    RequestTables();
    return 1;
}

void TreeBoxCore::RequestTables() const
{
    // The worker gets an immutable copy, so later store edits cannot reach a build in progress.
    auto levels = m_store.Levels();
    m_builder.Request(std::make_shared<const std::vector<int32_t>>(levels.begin(), levels.end()), Generation());
}

const TreeIndexTables* TreeBoxCore::BuiltTables() const
{
    // May still be null when the levels give no tables.
    if (m_builder.RequestedGeneration() != Generation())
        RequestTables();
    m_builder.WaitUntilIdle();
    return FreshTables();
}

void TreeBoxCore::WaitForIndexTables()
{
    m_builder.WaitUntilIdle();
    // Called only for taking the result over.
    FreshTables();
}

void TreeBoxCore::KeepDerivedAcrossInsert(int32_t index, int32_t parent, uint64_t before)
{
    // before is the generation prior to inserting a last child at index; tables of that generation
    // are patched and retagged rather than rebuilt.
    if (m_tables && m_tables->generation == before) {
        m_tables->PatchInsertedLastChild(index, parent);
        m_tables->generation = Generation();
    }
    if (m_visibleGeneration != before)
        return;
    // Example: rows [0, 1, 4, 5] with a child inserted at 4 under expanded, shown node 1 become
    // [0, 1, 5, 6], then [0, 1, 4, 5, 6].
    for (int32_t& row : m_visibleRows) {
        if (row >= index)
            ++row;
    }
    // Marked current before FindVisibleRow, which would otherwise rebuild the rows with the new
    // node and get it inserted twice.
    m_visibleGeneration = Generation();
    bool shown = parent == -1 || (IsExpanded(m_store.ByteField(parent, kExpandField)) && FindVisibleRow(parent) >= 0);
    if (shown)
        m_visibleRows.insert(std::lower_bound(m_visibleRows.begin(), m_visibleRows.end(), index), index);
}

int32_t TreeBoxCore::IndexFromOffset(int32_t offset, int32_t startNode, bool backwards) const
{
    int32_t node = m_store.IndexOfTextStart(offset);
    if (node < 0 || startNode < 0)
        return node < 0 ? NodeCount() : node;
    // For node 7 and startNode 7, forward gives 7 and backwards gives NodeCount().
    bool inReach = backwards ? node < startNode : node >= startNode;
    return inReach ? node : NodeCount();
}

// --- Navigation ---------------------------------------------------------------
//
// Without current tables the relations are found by scanning the levels. A
// scan that runs longer than kScanLimit entries has the tables built instead
// (waiting for the worker, a few milliseconds even at a million nodes), so no
// query, and no page of them, ever walks a huge tree entry by entry.

int32_t TreeBoxCore::ParentOf(int32_t node) const
{
    // Precondition: node is in the store; nothing here is bounds-checked.
    if (const TreeIndexTables* tables = FreshTables())
        return tables->parent[static_cast<size_t>(node)];
    int32_t level = m_store.Level(node);
    if (level <= 0)
        return -1;
    auto scan = [&](int32_t limit) {
        return ScanBackward(m_store.Levels(), node - 1, limit, [&](int32_t other) { return other < level; });
    };
    // Past the limit the tables are built, and only if that fails does an unbounded scan run.
    int32_t found = scan(kScanLimit);
    if (found != kUnfinished)
        return found;
    if (const TreeIndexTables* tables = BuiltTables())
        return tables->parent[static_cast<size_t>(node)];
    return scan(INT32_MAX);
}

int32_t TreeBoxCore::PrevSiblingOf(int32_t node) const
{
    if (const TreeIndexTables* tables = FreshTables())
        return tables->prevSibling[static_cast<size_t>(node)];
    int32_t level = m_store.Level(node);
    auto scan = [&](int32_t limit) {
        return ScanBackward(m_store.Levels(), node - 1, limit, [&](int32_t other) { return other <= level; });
    };
    int32_t found = scan(kScanLimit);
    if (found == kUnfinished) {
        if (const TreeIndexTables* tables = BuiltTables())
            return tables->prevSibling[static_cast<size_t>(node)];
        found = scan(INT32_MAX);
    }
    // The nearest earlier node at or below the level is the sibling only at the same level, else
    // it is the parent. Levels [0, 1, 2, 1] give node 3 the sibling 1; node 1 has none.
    return found >= 0 && m_store.Level(found) == level ? found : -1;
}

int32_t TreeBoxCore::NextSiblingOf(int32_t node) const
{
    if (const TreeIndexTables* tables = FreshTables()) {
        int32_t next = tables->nextSibling[static_cast<size_t>(node)];
        // A next sibling always follows its node, so 0 means none.
        return next > 0 ? next : -1;
    }
    int32_t last = LastDescendantOf(node);
    if (last + 1 >= NodeCount())
        return -1;
    // After the subtree, a lower level means the parent's subtree has ended.
    return m_store.Level(last + 1) == m_store.Level(node) ? last + 1 : -1;
}

int32_t TreeBoxCore::LastDescendantOf(int32_t node) const
{
    if (const TreeIndexTables* tables = FreshTables())
        return LastFromTable(*tables, node);
    int32_t level = m_store.Level(node);
    auto scan = [&](int32_t limit) {
        return ScanForward(m_store.Levels(), node + 1, limit, [&](int32_t other) { return other <= level; });
    };
    int32_t after = scan(kScanLimit);
    // With levels [0, 1, 2, 1, 0], node 1's scan stops at node 3, so its last descendant is 2.
    if (after != kUnfinished)
        return after - 1;
    if (const TreeIndexTables* tables = BuiltTables())
        return LastFromTable(*tables, node);
    return scan(INT32_MAX) - 1;
}

std::vector<int32_t> TreeBoxCore::AncestorsOf(int32_t node) const
{
    std::vector<int32_t> ancestors;
    if (!m_store.Contains(node))
        return ancestors;
    ancestors.reserve(static_cast<size_t>(std::max(m_store.Level(node), 0)));
    const TreeIndexTables* tables = FreshTables();
    // A backward pass from beyond kScanLimit could walk more entries than a scan may, so the
    // tables are built first.
    if (!tables && node > kScanLimit)
        tables = BuiltTables();
    if (tables) {
        for (int32_t p = tables->parent[static_cast<size_t>(node)]; p >= 0; p = tables->parent[static_cast<size_t>(p)])
            ancestors.push_back(p);
        return ancestors;
    }
    // One backward pass: each ancestor is the nearest node above one level up.
    auto levels = m_store.Levels();
    int32_t wanted = levels[static_cast<size_t>(node)] - 1;
    for (int32_t i = node - 1; i >= 0 && wanted >= 0; --i) {
        int32_t level = levels[static_cast<size_t>(i)];
        // Using <= keeps the walk right when levels skip. Levels [0, 1, 2, 3] and node 3 give 2,
        // 1, 0, nearest first.
        if (level <= wanted) {
            ancestors.push_back(i);
            wanted = level - 1;
        }
    }
    return ancestors;
}

int32_t TreeBoxCore::ReportRelated(int32_t related, LocationHint& location, rg_ZhengShuLei& markerPosition) const
{
    // -1 clears the location; the marker stays as the caller reset it.
    if (related < 0) {
        SetNoLocation(location);
        return -1;
    }
    FillLocation(related, location);
    markerPosition.Value = m_store.MarkerPosition(related);
    return related;
}

int32_t TreeBoxCore::GetParent(int32_t node, LocationHint& hint, LocationHint& parentLocation,
    rg_ZhengShuLei& markerPosition)
{
    // Reset first so a node outside the store also leaves -1.
    markerPosition.Value = -1;
    if (!LocateRecord(node, hint))
        return -1;
    return ReportRelated(ParentOf(node), parentLocation, markerPosition);
}

int32_t TreeBoxCore::FindParentMarker(int32_t node, LocationHint& hint)
{
    if (!LocateRecord(node, hint))
        return -1;
    int32_t parent = ParentOf(node);
    return parent < 0 ? -1 : m_store.MarkerPosition(parent);
}

int32_t TreeBoxCore::GetPrevSibling(int32_t node, LocationHint& hint, LocationHint& location,
    rg_ZhengShuLei& markerPosition)
{
    markerPosition.Value = -1;
    if (!LocateRecord(node, hint))
        return -1;
    return ReportRelated(PrevSiblingOf(node), location, markerPosition);
}

int32_t TreeBoxCore::GetNextSibling(int32_t node, LocationHint& hint, LocationHint& location,
    rg_ZhengShuLei& markerPosition)
{
    markerPosition.Value = -1;
    if (!LocateRecord(node, hint))
        return -1;
    return ReportRelated(NextSiblingOf(node), location, markerPosition);
}

int32_t TreeBoxCore::HasChildren(int32_t node, LocationHint& hint)
{
    if (!LocateRecord(node, hint) || node + 1 >= NodeCount())
        return 0;
    // In pre-order the next record is a child exactly when it is one level deeper.
    return m_store.Level(node + 1) == m_store.Level(node) + 1 ? 1 : 0;
}

int32_t TreeBoxCore::ExpandAncestors(int32_t node)
{
    // A node with a row has all its ancestors expanded.
    if (!m_store.Contains(node) || FindVisibleRow(node) >= 0)
        return 0;
    std::vector<int32_t> collapsed;
    for (int32_t ancestor : AncestorsOf(node)) {
        if (!IsExpanded(m_store.ByteField(ancestor, kExpandField)))
            collapsed.push_back(ancestor);
    }
    // Expand bytes leave the generation unchanged, so after flipping them directly the rows are
    // marked stale by hand, for one rebuild at the next access. Flipping expands, as only
    // collapsed ancestors were collected.
    if (collapsed.size() > kPatchedAncestorLimit) {
        for (int32_t ancestor : collapsed)
            m_store.SetStateByte(ancestor, kExpandField, ToggledExpand(m_store.ByteField(ancestor, kExpandField)));
        m_visibleGeneration = 0;
        return static_cast<int32_t>(collapsed.size());
    }
    LocationHint hint;
    // Reverse of the nearest-first list: topmost first, without a relayout per ancestor.
    for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it)
        SetItem(*it, nullptr, kToggleState, kKeepState, hint, Redraw::Suppressed);
    return static_cast<int32_t>(collapsed.size());
}

// --- Visible rows -------------------------------------------------------------

void TreeBoxCore::AppendVisibleUnder(int32_t first, int32_t last, std::vector<int32_t>& out) const
{
    for (int32_t i = first; i <= last; ++i) {
        out.push_back(i);
        // A collapsed node's subtree is skipped; ++i continues after its last descendant.
        if (!IsExpanded(m_store.ByteField(i, kExpandField)))
            i = LastDescendantOf(i);
    }
}

int32_t TreeBoxCore::BuildVisibleRows(int32_t start, LocationHint& hint, std::vector<int32_t>& out)
{
    if (start < 0) {
        m_visibleRows.clear();
        m_visibleRows.reserve(static_cast<size_t>(NodeCount()));
        AppendVisibleUnder(0, NodeCount() - 1, m_visibleRows);
        m_visibleGeneration = Generation();
        return static_cast<int32_t>(m_visibleRows.size());
    }
    if (!LocateRecord(start, hint))
        return 0;
    // Gives the rows under start as if it were expanded, with its own byte ignored; 0 for a start
    // outside the store.
    size_t before = out.size();
    AppendVisibleUnder(start + 1, LastDescendantOf(start), out);
    return static_cast<int32_t>(out.size() - before);
}

void TreeBoxCore::PatchVisibleRows(int32_t node, bool expanded)
{
    // Rows are ascending pre-order indices, so they are binary searched.
    auto row = std::lower_bound(m_visibleRows.begin(), m_visibleRows.end(), node);
    if (row == m_visibleRows.end() || *row != node)
        return; // a hidden node's expansion shows or hides nothing yet
    size_t at = static_cast<size_t>(row - m_visibleRows.begin()) + 1;
    if (expanded) {
        std::vector<int32_t> block;
        AppendVisibleUnder(node + 1, LastDescendantOf(node), block);
        m_visibleRows.insert(m_visibleRows.begin() + static_cast<std::ptrdiff_t>(at), block.begin(), block.end());
        return;
    }
    // Collapse example: rows [0, 1, 2, 3, 5] with node 1 ending at 3 become [0, 1, 5].
    auto end = std::upper_bound(m_visibleRows.begin() + static_cast<std::ptrdiff_t>(at), m_visibleRows.end(),
        LastDescendantOf(node));
    m_visibleRows.erase(m_visibleRows.begin() + static_cast<std::ptrdiff_t>(at), end);
}

const std::vector<int32_t>& TreeBoxCore::VisibleRows()
{
    if (!AreVisibleRowsCurrent()) {
        LocationHint unused;
        std::vector<int32_t> none;
        BuildVisibleRows(-1, unused, none);
    }
    return m_visibleRows;
}

int32_t TreeBoxCore::VisibleCount()
{
    return static_cast<int32_t>(VisibleRows().size());
}

int32_t TreeBoxCore::VisibleRowNode(int32_t row)
{
    const auto& rows = VisibleRows();
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)] : -1;
}

int32_t TreeBoxCore::FindVisibleRow(int32_t node)
{
    const auto& rows = VisibleRows();
    auto found = std::lower_bound(rows.begin(), rows.end(), node);
    return found != rows.end() && *found == node ? static_cast<int32_t>(found - rows.begin()) : -1;
}

int32_t TreeBoxCore::FindVisibleEntry(int32_t node)
{
    int32_t row = FindVisibleRow(node);
    return row < 0 ? -1 : 6 * row;
}

int32_t TreeBoxCore::GetVisibleRow(int32_t node)
{
    int32_t row = FindVisibleRow(node);
    // A hidden node counts as row 1.
    return row < 0 ? 1 : row + 1;
}
