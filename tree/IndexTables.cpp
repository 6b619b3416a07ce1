#include "tree/IndexTables.h"

namespace {

constexpr int32_t kAbandonCheckInterval = 1 << 14;

void ShiftIndicesFrom(std::vector<int32_t>& table, int32_t from)
{
    for (int32_t& entry : table) {
        if (entry >= from)
            ++entry;
    }
}

// Closes the open subtrees from `level` down: their last node is `last`.
void CloseFrom(std::vector<int32_t>& open, size_t level, int32_t last, std::vector<int32_t>& subtreeEnd)
{
    while (open.size() > level) {
        int32_t node = open.back();
        open.pop_back();
        if (last != node)
            subtreeEnd[static_cast<size_t>(node)] = last;
    }
}

}

bool TreeIndexTables::Build(std::span<const int32_t> levels, const std::function<bool()>& abandon)
{
    size_t n = levels.size();
    parent.assign(n, -1);
    prevSibling.assign(n, -1);
    nextSibling.assign(n, 0);
    subtreeEnd.assign(n, 0);
    // open[L] is the latest node of level L whose subtree may still grow.
    std::vector<int32_t> open;
    for (size_t i = 0; i < n; ++i) {
        if ((i % kAbandonCheckInterval) == 0 && abandon && abandon())
            return false;
        int32_t level = levels[i];
        if (level < 0 || static_cast<size_t>(level) > open.size())
            return false;
        size_t depth = static_cast<size_t>(level);
        int32_t node = static_cast<int32_t>(i);
        int32_t previous = depth < open.size() ? open[depth] : -1;
        CloseFrom(open, depth, node - 1, subtreeEnd);
        prevSibling[i] = previous;
        if (previous >= 0)
            nextSibling[static_cast<size_t>(previous)] = node;
        parent[i] = depth > 0 ? open[depth - 1] : -1;
        open.push_back(node);
    }
    CloseFrom(open, 0, static_cast<int32_t>(n) - 1, subtreeEnd);
    return true;
}

void TreeIndexTables::PatchInsertedLastChild(int32_t index, int32_t parentNode)
{
    // The previous last child (or last top-level node): step up from the node
    // before the new one until its parent is the new node's parent.
    int32_t previous = index - 1;
    while (previous >= 0 && parent[static_cast<size_t>(previous)] != parentNode)
        previous = parent[static_cast<size_t>(previous)];

    for (auto* table : { &parent, &prevSibling, &nextSibling, &subtreeEnd })
        ShiftIndicesFrom(*table, index);
    parent.insert(parent.begin() + index, parentNode);
    prevSibling.insert(prevSibling.begin() + index, previous >= 0 ? previous : -1);
    nextSibling.insert(nextSibling.begin() + index, 0);
    subtreeEnd.insert(subtreeEnd.begin() + index, 0);
    if (previous >= 0)
        nextSibling[static_cast<size_t>(previous)] = index;

    // Every ancestor whose subtree ended right before the new node now ends with it.
    for (int32_t a = parentNode; a >= 0; a = parent[static_cast<size_t>(a)]) {
        int32_t last = subtreeEnd[static_cast<size_t>(a)] > 0 ? subtreeEnd[static_cast<size_t>(a)] : a;
        if (last != index - 1)
            break;
        subtreeEnd[static_cast<size_t>(a)] = index;
    }
}
