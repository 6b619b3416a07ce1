/*
 * Shared fixture for tree box tests. It creates an 800 by 600 form, sets the overridden cursor
 * outside it, and binds a recorder to every event the box fires. Show creates the box on the form
 * when a test asks. Fill appends nodes with AutoRedraw off and then lays them out once. The point
 * helpers turn a node's painted row into canvas pixels for direct OnMouseDown calls. The
 * expanding, check-clicking, before-edit and edited handlers return the matching veto field, so a
 * test sets one to 1 to refuse that action.
 */
#pragma once

#include "gui/Container.h"
#include "gui/InputSeam.h"
#include "tests/support/ManualTimerBackend.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tree/TreeBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A tree box of 400 x 300 on a shown form, on a manual clock, with every
// event it fires written down in order as "name(arguments)".
class TreeBoxFixture : public testing::Test {
protected:
    TreeBoxFixture()
    {
        form.Create(nullptr, 0, 0, 800, 600);
        // Far outside the 800 x 600 form, so the cursor starts over no part of the box.
        input.SetCursor({ 1000, 1000 });
        // Bound before Show, so events from creation onward are recorded.
        RecordEvents();
    }

    ~TreeBoxFixture() override
    {
        form.Destroy();
        DeleteClosedWindows();
    }

    // Created only on demand, so a test can set properties such as ShowCheckBoxes first, or fill
    // the box before it is shown.
    void Show(int32_t width = 400, int32_t height = 300) { box.Create(&form, 0, 0, width, height); }

    // Nodes from a list of levels, labelled "n<index>", all collapsed.
    void Fill(const std::vector<int32_t>& levels, int32_t expand = 0)
    {
        // Redraw stays off while appending, and a single Relayout(-1) follows.
        box.AutoRedraw = 0;
        for (size_t i = 0; i < levels.size(); ++i)
            box.AppendItem(Label(static_cast<int32_t>(i)), -1, static_cast<int32_t>(i), expand, levels[i]);
        box.AutoRedraw = 1;
        box.Relayout(-1);
    }

    static CWString Label(int32_t node) { return CWString(u"n") + CWString::FromInt(node); }

    // Finds the painted row showing the node, or -1 if no row shows it.
    int32_t RowOf(int32_t node) const
    {
        const auto& rows = box.RowNodes();
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r] == node)
                return static_cast<int32_t>(r);
        }
        return -1;
    }
    // A point on the row's label text, in canvas pixels.
    int32_t LabelX(int32_t row) const
    {
        return box.RowLabelRight()[static_cast<size_t>(row)] - 2 + box.CanvasLeft();
    }
    int32_t RowY(int32_t row) const { return box.Metrics().RowTop(row) + box.RowHeight() / 2; }
    int32_t ButtonX(int32_t row) const
    {
        return box.RowButtonX()[static_cast<size_t>(row)] + box.ButtonSize() / 2 + box.CanvasLeft();
    }

    // Calls OnMouseDown directly at the node's label point; the node must be painted, since RowOf
    // gives -1 otherwise.
    void Press(int32_t node, PressButton button = PressButton::Left)
    {
        const int32_t row = RowOf(node);
        box.OnMouseDown(button, LabelX(row), RowY(row));
    }

    // Returns the events so far and empties the list, so each check sees only what one action
    // caused.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    ManualTimerBackend clock;
    ScopedTimerBackend timers { clock };
    ScopedInputOverride input;
    rg_ZuJianBuJuQi form;
    rg_TavenorShuXingKuang box;
    CEventTarget target;
    std::vector<std::string> events;
    // Each veto is returned from its matching handler; nonzero refuses the action.
    int32_t expandVeto = 0;
    int32_t checkVeto = 0;
    int32_t editVeto = 0;
    int32_t renameVeto = 0;

private:
    // Joins values with commas: Note("current", {2, 1, 0}) gives "current(2,1,0)", and an empty
    // list gives "rightClicked()".
    void Note(const std::string& name, std::initializer_list<int32_t> values)
    {
        std::string text = name + "(";
        for (int32_t v : values)
            text += (text.back() == '(' ? "" : ",") + std::to_string(v);
        events.push_back(text + ")");
    }

    void RecordEvents()
    {
        using Box = rg_TavenorShuXingKuang;
        // Reports the node, the reason and whether the node was already current.
        box.CurrentChangedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n, int32_t reason, int32_t same) {
            Note("current", { n, reason, same });
            return 0;
        });
        box.ItemClickedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n) {
            Note("clicked", { n });
            return 0;
        });
        box.ItemRightClickedEvent.Bind(target, 0, [this](Box&, int32_t) {
            Note("rightClicked", {});
            return 0;
        });
        box.ItemExpandingEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n) {
            Note("expanding", { n });
            return expandVeto;
        });
        box.ExpandButtonClickedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n) {
            Note("buttonClicked", { n });
            return 0;
        });
        box.CheckBoxClickingEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n) {
            Note("checking", { n });
            return checkVeto;
        });
        box.CheckStateChangedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n) {
            Note("checked", { n });
            return 0;
        });
        box.KeyPressedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t key, int32_t modifiers) {
            Note("key", { key, modifiers });
            return 0;
        });
        box.BeforeLabelEditEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n, const CWString&) {
            Note("beforeEdit", { n });
            return editVeto;
        });
        box.LabelEditedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n, const CWString&, const CWString&) {
            Note("edited", { n });
            return renameVeto;
        });
        box.HotItemChangedEvent.Bind(target, 0, [this](Box&, int32_t, int32_t n) {
            Note("hot", { n });
            return 0;
        });
    }
};
