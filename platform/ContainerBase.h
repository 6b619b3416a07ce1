#pragma once

#include "platform/BaseObject.h"

// The common base of the container value classes; it adds nothing to CBaseObject.
class rg_KuoZhanDuiXiangLei : public Object<rg_KuoZhanDuiXiangLei> {
public:
    static constexpr std::string_view kClassName = "rg_KuoZhanDuiXiangLei";
};
