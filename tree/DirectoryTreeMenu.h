#pragma once

#include "gui/Menu.h"

// The context menu of the directory tree: 17 records, 188 lines of menu
// definition text.
class rg_TavenorMuLuShuKuangCaiChanLei : public rg_CaiChanLei {
public:
    static constexpr std::string_view kClassName
        = "rg_TavenorMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavenorMuLuShuKuangCaiChanLei";

    CWString GetMenuDefinition() const override;
};
