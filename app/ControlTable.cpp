/*
 * Derives the option-to-control table from the control table at compile time, and checks the
 * control table's rules with static_asserts. The checks cover one control per option, strictly
 * ascending ids from the first to the last, parents that hold controls and come before their
 * children, display columns only on the kinds that read them, and one opening button per panel. A
 * failing rule stops the build. The three functions at the end are run-time lookups that rely on
 * these checks.
 */
#include "app/ControlTable.h"

#include <algorithm>

namespace {

// The last option of the option table.
constexpr size_t kOptionCount = static_cast<size_t>(Option::PinyinRatio) + 1;

// The option column of the control table, in option order: the order in
// which the settings are bound.
constexpr auto kOptionControls = [] {
    // Each option's slot is filled by the row holding it. A slot no row holds keeps id 0, which
    // OneControlPerOption rejects.
    std::array<OptionControl, kOptionCount> table {};
    for (const ControlDef& def : kControls) {
        if (def.extra.option)
            table[static_cast<size_t>(*def.extra.option)] = { *def.extra.option, def.id };
    }
    return table;
}();

constexpr bool OneControlPerOption()
{
    // Counting holders as well catches an option held twice. The later row would overwrite the
    // slot, so every slot could look filled while the count is one above kOptionCount.
    size_t held = 0;
    for (const ControlDef& def : kControls)
        held += def.extra.option ? 1 : 0;
    for (size_t i = 0; i < kOptionControls.size(); ++i) {
        if (kOptionControls[i].id == 0 || static_cast<size_t>(kOptionControls[i].option) != i)
            return false;
    }
    return held == kOptionCount;
}
static_assert(OneControlPerOption(), "one control for every option, and no option held twice");

// Strictly ascending ids also rule out duplicate ids. RowOf's binary search relies on this order.
constexpr bool InIdOrder()
{
    for (size_t i = 1; i < kControls.size(); ++i) {
        if (kControls[i].id <= kControls[i - 1].id)
            return false;
    }
    return true;
}
static_assert(InIdOrder(), "controls are created in the order of their ids");
static_assert(kControls.front().id == kFirstControlId && kControls.back().id == kLastControlId,
    "the window keeps its controls in a slot per id from the first to the last");

// The only kinds that may be a parent. Panels, frames and the banner also never hold an option
// (checked at the end of ColumnsFitTheKind).
constexpr bool HoldsControls(ControlKind kind)
{
    return kind == ControlKind::Panel || kind == ControlKind::Frame || kind == ControlKind::Banner;
}

constexpr bool ParentsComeFirst()
{
    for (const ControlDef& def : kControls) {
        if (def.parent == kForm)
            continue;
        // def.parent > def.id would mean the parent is created after its child, since creation
        // follows id order.
        if (!IsControl(def.parent) || !HoldsControls(DefOf(def.parent)->kind) || def.parent > def.id)
            return false;
    }
    return true;
}
static_assert(ParentsComeFirst(), "every parent is the window or a panel, frame or banner created before its children");

// Compares every ButtonLook field against a default-constructed one. A field added to ButtonLook
// must be added here too, or a non-button could carry it unchecked.
constexpr bool IsPlainButton(const ButtonLook& look)
{
    const ButtonLook plain;
    return look.icon == plain.icon && look.iconSize == plain.iconSize && look.gap == plain.gap
        && look.margin == plain.margin && look.font == plain.font && look.transparent == plain.transparent
        && look.normalFaceAndBorder == plain.normalFaceAndBorder && look.centred == plain.centred;
}

// The controls a radio box's caption goes on in are edit boxes and labels
// on its right, beside it in the same frame.
constexpr bool CaptionGoesOnBesideIt(const ControlDef& def)
{
    for (const int32_t id : def.extra.captionGoesOn) {
        if (id == 0)
            continue;
        // Any non-zero entry on a row that is not a radio box fails, as does an id without a
        // control. Zeros are padding and are skipped.
        if (def.kind != ControlKind::RadioBox || !IsControl(id))
            return false;
        const ControlDef& next = *DefOf(id);
        const bool readable = next.kind == ControlKind::EditBox || next.kind == ControlKind::Label;
        // The control must be an edit box or label in the same parent, strictly right of the
        // radio's x. Example: FixedBatch at x 11 goes on in BatchCount1 (49), BatchCountTo (77),
        // BatchCount2 (101) and BatchCountUnit (133), all in AggregationMode.
        if (!readable || next.parent != def.parent || next.x <= def.x)
            return false;
    }
    return true;
}

// A column that the layout reads only for some kinds is empty in every other row.
constexpr bool ColumnsFitTheKind(const ControlDef& def)
{
    using enum ControlKind;
    const ControlExtras& extra = def.extra;
    const bool list = def.kind == List;
    // Comparing the two bools fails both mismatches: a list without items, or items on a non-list.
    // itemIcon is for lists only.
    if (extra.items.empty() == list || (extra.itemIcon && !list))
        return false;
    if (!extra.cue.empty() && def.kind != EditBox)
        return false;
    if ((extra.align == TextAlign::Left && def.kind != EditBox)
        || (extra.align == TextAlign::Centre && def.kind != Label))
        return false;
    const bool ownColour = extra.background != kNoColour;
    // A panel must have its own colour. On any other kind a colour is allowed only for a label or
    // a check box.
    if (def.kind == Panel ? !ownColour : ownColour && def.kind != Label && def.kind != CheckBox)
        return false;
    if ((extra.textColour != kNoColour && def.kind != Label) || (extra.heading && def.kind != Frame))
        return false;
    // Panels, and only panels, carry a place.
    if ((extra.place == PanelPlace::None) == (def.kind == Panel))
        return false;
    // opens is set only on buttons, and must name an id whose kind is Panel.
    if (extra.opens != 0 && (def.kind != Button || !IsOfKind(extra.opens, Panel)))
        return false;
    if (!IsPlainButton(extra.button) && def.kind != Button)
        return false;
    // An edit box shows no caption: every one is named for the screen reader.
    const bool named = !extra.accessibleName.empty();
    // Every edit box needs a name, and apart from edit boxes only buttons and lists may carry one.
    if ((def.kind == EditBox && !named) || (named && def.kind != Button && def.kind != List && def.kind != EditBox))
        return false;
    if (!CaptionGoesOnBesideIt(def))
        return false;
    return !extra.option || !HoldsControls(def.kind);
}

constexpr bool EveryColumnFitsTheKind()
{
    for (const ControlDef& def : kControls) {
        if (!ColumnsFitTheKind(def))
            return false;
    }
    return true;
}
static_assert(
    EveryColumnFitsTheKind(), "display columns only on the kinds that show them; a place and a colour for every panel");

// Counts the openers of each panel over all rows. Both zero and two openers fail. The quadratic
// scan runs only at compile time.
constexpr bool EveryPanelHasOneButton()
{
    for (const ControlDef& panel : kControls) {
        if (panel.kind != ControlKind::Panel)
            continue;
        size_t openers = 0;
        for (const ControlDef& def : kControls)
            openers += def.extra.opens == panel.id ? 1 : 0;
        if (openers != 1)
            return false;
    }
    return true;
}
static_assert(EveryPanelHasOneButton(), "every option panel is opened by one \"设置\" button");
}

std::span<const OptionControl> OptionControls()
{
    return kOptionControls;
}

int32_t ControlOf(Option option)
{
    // Direct index by option value. This is valid because OneControlPerOption proves slot i holds
    // option i with a non-zero id.
    return kOptionControls[static_cast<size_t>(option)].id;
}

std::optional<Option> OptionOf(int32_t id)
{
    const ControlDef* def = DefOf(id);
    // nullopt both for ids without a control and for controls that hold no option.
    return def ? def->extra.option : std::nullopt;
}
