#include "app/ControlTable.h"

#include <algorithm>

namespace {

// The last option of the option table.
constexpr size_t kOptionCount = static_cast<size_t>(Option::PinyinRatio) + 1;

// The option column of the control table, in option order: the order in
// which the settings are bound.
constexpr auto kOptionControls = [] {
    std::array<OptionControl, kOptionCount> table {};
    for (const ControlDef& def : kControls) {
        if (def.extra.option)
            table[static_cast<size_t>(*def.extra.option)] = { *def.extra.option, def.id };
    }
    return table;
}();

constexpr bool OneControlPerOption()
{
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

constexpr bool InIdOrder()
{
    for (size_t i = 1; i < kControls.size(); ++i) {
        if (kControls[i].id <= kControls[i - 1].id)
            return false;
    }
    return true;
}
static_assert(InIdOrder(), "controls are created in the order of their ids");

}

const ControlDef* DefOf(int32_t id)
{
    // The engine reads options a score of times per file: the table is in id order.
    const auto found = std::ranges::lower_bound(kControls, id, {}, &ControlDef::id);
    return found == kControls.end() || found->id != id ? nullptr : &*found;
}

std::span<const OptionControl> OptionControls()
{
    return kOptionControls;
}

int32_t ControlOf(Option option)
{
    return kOptionControls[static_cast<size_t>(option)].id;
}

std::optional<Option> OptionOf(int32_t id)
{
    const ControlDef* def = DefOf(id);
    return def ? def->extra.option : std::nullopt;
}
