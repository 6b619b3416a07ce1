#pragma once

#include "platform/BaseObject.h"
#include "platform/CWString.h"

#include <cstdint>
#include <string_view>

// Elapsed wall time as text for messages. Reading it restarts the
// measurement, so consecutive readings give lap times.
class rg_TavenorShiJianCeLiangLei : public Object<rg_TavenorShiJianCeLiangLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorShiJianCeLiangLei";

    rg_TavenorShiJianCeLiangLei();

    // prefix + "用时 " + the milliseconds since the start in the largest
    // fitting unit; then the measurement starts anew.
    CWString ElapsedText(const CWString& prefix);

    // GetTickCount() when the measurement last started; the owner restarts
    // it by storing GetTickCount() here.
    uint64_t StartTick = 0;

    FRAME_FIELDS(StartTick)
};
