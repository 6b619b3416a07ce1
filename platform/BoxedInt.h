#pragma once

#include "platform/BaseObject.h"

// A boxed 32-bit integer (0 at construction), used where a caller keeps a
// value between calls: a search position, a running number.
class rg_ZhengShuLei : public Object<rg_ZhengShuLei> {
public:
    static constexpr std::string_view kClassName = "rg_ZhengShuLei";

    rg_ZhengShuLei() = default;
    explicit rg_ZhengShuLei(int32_t value) : Value(value) { }

    int32_t Value = 0;

    FRAME_FIELDS(Value)
};
