#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

#include <cstdint>

class rg_TavenorMFCZuJianPeiZhiLei;

// The program's one settings store, shared by the main window and the folder
// browser; it holds the settings file of the program folder.
rg_TavenorMFCZuJianPeiZhiLei& SettingsStore();

// The keys of the settings store, as rg_TavenorPeiZhiJiLei::ListEntries
// gives them, after pending messages have run.
int32_t ListConfigEntries(rg_WenBenShuZuLei& keys, const CWString& keyFilter, const CWString& keyExclusion,
    const CWString& sectionName, const CWString& headerFilter, const CWString& headerExclusion);
// Removes the key's line, or with an empty key the whole section, from the
// settings store. 0 removed, 1 section not found, 2 key not found in it.
int32_t DeleteConfigEntry(const CWString& section, const CWString& key);
