#pragma once

#include "platform/ContainerBase.h"
#include "platform/CWString.h"

#include <cstdint>
#include <map>

// The dump of a typed map with this many entries. Only the count says
// anything: the dump formatter renders every key and value as an empty text.
CWString DumpTypedMap(int32_t entryCount);

// An ordered map with a lean object frame: its identity is the class, the
// null-object bit and the extra word. Entries are copied and cloned but never
// compared and never written to or read from a stream, so an object that
// embeds one keeps its entries when it is loaded.
template <class Derived, class Key, class Value>
class TypedMap : public Object<Derived, rg_KuoZhanDuiXiangLei> {
public:
    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // The value under the key, inserted as zero (or an empty text) when absent.
    Value& At(Key key) { return m_entries[key]; }

    // Takes the source's flags, extra word and entries.
    void Assign(const Derived& source)
    {
        CBaseObject::CopyFrom(source);
        if (&source != this)
            m_entries = source.m_entries;
    }

    void CopyFrom(const CBaseObject& other) override
    {
        if (other.IsKindOf(Derived::ClassInfo()))
            Assign(static_cast<const Derived&>(other));
    }

    void DumpToText(CWString& output) const override { output = DumpTypedMap(Count()); }

protected:
    std::map<Key, Value> m_entries;
};

// The timer registry's map: timer id to the address of the clock that owns it.
class rg_ZhengShuDaoBianZhengShuHaXiBiao
    : public TypedMap<rg_ZhengShuDaoBianZhengShuHaXiBiao, int32_t, int64_t> {
public:
    static constexpr std::string_view kClassName =
        "rg_TavenorMingLingJi_ChangYongJiChengLei::rg_ZhengShuDaoBianZhengShuHaXiBiao";

    // The number of entries removed: 0 or 1.
    int32_t Remove(int32_t key) { return static_cast<int32_t>(m_entries.erase(key)); }
};

// A control's address to the settings key cached for it.
class rg_BianZhengShuDaoWenBenXingHaXiBiao
    : public TypedMap<rg_BianZhengShuDaoWenBenXingHaXiBiao, int64_t, CWString> {
public:
    static constexpr std::string_view kClassName =
        "rg_TavenorMingLingJi_ChangYongJiChengLei::rg_BianZhengShuDaoWenBenXingHaXiBiao";
};
