#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The derived lookup tables of a tree, one entry per node, made from the
// nodes' levels alone: parent (-1 at top level), previous sibling (-1 for
// none), next sibling (0 for none: node 0 is never a next sibling) and last
// descendant (0 for none: node 0 is never a descendant). They are valid for
// the store generation they were built from and for no other.
struct TreeIndexTables {
    uint64_t generation = 0;
    std::vector<int32_t> parent;
    std::vector<int32_t> prevSibling;
    std::vector<int32_t> nextSibling;
    std::vector<int32_t> subtreeEnd;

    int32_t Count() const { return static_cast<int32_t>(parent.size()); }

    // Builds all four from the levels in one pass. Gives false, with the tables
    // unusable, when `abandon` answers true (checked now and then) or when the
    // levels break the pre-order rules (a negative level, a first level other
    // than 0, a level more than one deeper than the one before).
    bool Build(std::span<const int32_t> levels, const std::function<bool()>& abandon);

    // Keeps the tables right across the insertion of node `index` as the new
    // last child of `parentNode` (-1: a new last top-level node).
    void PatchInsertedLastChild(int32_t index, int32_t parentNode);
};
