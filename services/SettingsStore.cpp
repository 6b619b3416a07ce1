/*
 * Holds the program's one settings store as a function-local static, created on first use. Two
 * free functions forward listing and deleting entries to that store.
 */
#include "services/SettingsStore.h"

#include "platform/Host.h"
#include "services/ControlBinder.h"

rg_TavenorMFCZuJianPeiZhiLei& SettingsStore()
{
    static rg_TavenorMFCZuJianPeiZhiLei store;
    return store;
}

int32_t ListConfigEntries(rg_WenBenShuZuLei& keys, const CWString& keyFilter, const CWString& keyExclusion,
    const CWString& sectionName, const CWString& headerFilter, const CWString& headerExclusion)
{
    // Pending messages run before the keys are read, so the listing shows the store as they left
    // it.
    ProcessPendingMessages();
    return SettingsStore().ListEntries(keys, keyFilter, keyExclusion, sectionName, headerFilter, headerExclusion);
}

int32_t DeleteConfigEntry(const CWString& section, const CWString& key)
{
    return SettingsStore().DeleteEntry(section, key);
}
