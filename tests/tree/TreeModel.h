/*
 * Test doubles shared by the tree tests. RecordingTree is a TreeBoxCore that counts relayouts and
 * logs current-changed events instead of drawing. NaiveTree is a plain pre-order list of levels,
 * expand bytes and texts against which TreeBoxCore's answers are compared. Tests keep the two in
 * step by applying the same edit to both.
 */
#pragma once

#include "tree/TreeBoxCore.h"

#include <cstdint>
#include <string>
#include <vector>

// A tree box base that records what it asks of the component.
class RecordingTree : public TreeBoxCore {
public:
    int relayouts = 0;
    std::vector<std::vector<int32_t>> currentChanged;

protected:
    void Relayout(int32_t) override { ++relayouts; }
    // Each event's node, reason and same-node values are stored as one entry, and 0 is returned to
    // the caller.
    int32_t FireCurrentChanged(int32_t node, int32_t reason, int32_t sameNode) override
    {
        currentChanged.push_back({ node, reason, sameNode });
        return 0;
    }
};

// The naive tree every query is checked against: one entry per node in
// pre-order, each relation found by walking the levels.
struct NaiveTree {
    std::vector<int32_t> levels;
    std::vector<uint8_t> expand;
    std::vector<std::u16string> texts;

    int32_t Count() const { return static_cast<int32_t>(levels.size()); }

    // Walks forward while the levels are deeper, so a leaf returns itself. With levels 0, 1, 2, 1,
    // 0, Last(0) is 3.
    int32_t Last(int32_t node) const
    {
        int32_t i = node + 1;
        while (i < Count() && levels[i] > levels[node])
            ++i;
        return i - 1;
    }
    // Finds the nearest earlier node exactly one level up, or -1 for a top-level node.
    int32_t Parent(int32_t node) const
    {
        for (int32_t i = node - 1; i >= 0; --i) {
            if (levels[i] == levels[node] - 1)
                return i;
        }
        return -1;
    }
    // A shallower node is the parent, so the search stops with -1 there; no earlier sibling can
    // lie beyond it.
    int32_t Prev(int32_t node) const
    {
        for (int32_t i = node - 1; i >= 0; --i) {
            if (levels[i] < levels[node])
                return -1;
            if (levels[i] == levels[node])
                return i;
        }
        return -1;
    }
    int32_t Next(int32_t node) const
    {
        int32_t after = Last(node) + 1;
        // The node right after the subtree is the next sibling only if it is at the same level.
        // With levels 0, 1, 2, 1, Next(1) is 3.
        return after < Count() && levels[after] == levels[node] ? after : -1;
    }
    bool Visible(int32_t node) const
    {
        for (int32_t a = Parent(node); a >= 0; a = Parent(a)) {
            // Any ancestor whose expand byte is below 2 hides the node, so 2 and 3 count as
            // expanded whether or not the bold bit is set.
            if (expand[a] < 2)
                return false;
        }
        return true;
    }
    std::vector<int32_t> VisibleRows() const
    {
        std::vector<int32_t> rows;
        for (int32_t i = 0; i < Count(); ++i) {
            if (Visible(i))
                rows.push_back(i);
        }
        return rows;
    }
    void Erase(int32_t first, int32_t count)
    {
        levels.erase(levels.begin() + first, levels.begin() + first + count);
        expand.erase(expand.begin() + first, expand.begin() + first + count);
        texts.erase(texts.begin() + first, texts.begin() + first + count);
    }
    void InsertAt(int32_t at, int32_t level, uint8_t state, std::u16string text)
    {
        levels.insert(levels.begin() + at, level);
        expand.insert(expand.begin() + at, state);
        texts.insert(texts.begin() + at, std::move(text));
    }
};
