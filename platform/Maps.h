/*
 * Wraps standard containers as platform objects: MapObject holds a map or hash table keyed by
 * number or text, and SetObject always holds an ordered std::set. Each named class passes itself
 * to its base as Derived and gives its kClassName. All state lives in the one m_items member,
 * which FRAME_FIELDS names. Apart from Items, every method reads or writes that container
 * directly.
 */
#pragma once

// The platform's maps and sets. Ordered ones iterate in key order (numeric, or
// ordinal UTF-16 for texts); the "MoXu" ones are hash tables.

#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"

#include <map>
#include <set>
#include <unordered_map>

// Key and Value are taken from the container, so one template serves both std::map and
// std::unordered_map.
template <class Derived, class Container>
class MapObject : public Object<Derived> {
public:
    using Key = typename Container::key_type;
    using Value = typename Container::mapped_type;

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    bool Contains(const Key& key) const { return m_items.contains(key); }
    // Null when the key is absent.
    const Value* Find(const Key& key) const
    {
        auto it = m_items.find(key);
        return it == m_items.end() ? nullptr : &it->second;
    }
    // insert_or_assign replaces the value of a key already present and adds a key that is missing,
    // so Set never fails on a duplicate.
    void Set(const Key& key, Value value) { m_items.insert_or_assign(key, std::move(value)); }
    // Keys are unique, so erase removes 0 or 1 elements; the result is true only when the key was
    // there.
    bool Remove(const Key& key) { return m_items.erase(key) > 0; }
    void Clear() { m_items.clear(); }
    // The mutable overload lets a caller change the container directly, without going through Set
    // or Remove.
    Container& Items() { return m_items; }
    const Container& Items() const { return m_items; }
    // Only const iterators are handed out. For the hash-table maps, their order is whatever the
    // table gives, not key order.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    FRAME_FIELDS(m_items)

private:
    Container m_items;
};

// Unlike MapObject, the container is fixed to std::set, and Items exposes it only as const.
template <class Derived, class Key>
class SetObject : public Object<Derived> {
public:
    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    bool Contains(const Key& key) const { return m_items.contains(key); }
    // True when the key was not there yet.
    bool Insert(Key key) { return m_items.insert(std::move(key)).second; }
    bool Remove(const Key& key) { return m_items.erase(key) > 0; }
    void Clear() { m_items.clear(); }
    const std::set<Key>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    FRAME_FIELDS(m_items)

private:
    std::set<Key> m_items;
};

class rg_WenBenHaXiJi : public SetObject<rg_WenBenHaXiJi, CWString> {
public:
    static constexpr std::string_view kClassName = "rg_WenBenHaXiJi";
};

class rg_ZhengShuHaXiJi : public SetObject<rg_ZhengShuHaXiJi, int32_t> {
public:
    static constexpr std::string_view kClassName = "rg_ZhengShuHaXiJi";
};

class rg_WenBenDaoZhengShuHaXiBiao : public MapObject<rg_WenBenDaoZhengShuHaXiBiao, std::map<CWString, int32_t>> {
public:
    static constexpr std::string_view kClassName = "rg_WenBenDaoZhengShuHaXiBiao";
};

class rg_WenBenDaoWenBenHaXiBiao : public MapObject<rg_WenBenDaoWenBenHaXiBiao, std::map<CWString, CWString>> {
public:
    static constexpr std::string_view kClassName = "rg_WenBenDaoWenBenHaXiBiao";
};

class rg_ZhengShuDaoZhengShuMoXuHaXiBiao
    : public MapObject<rg_ZhengShuDaoZhengShuMoXuHaXiBiao, std::unordered_map<int32_t, int32_t>> {
public:
    static constexpr std::string_view kClassName = "rg_ZhengShuDaoZhengShuMoXuHaXiBiao";
};

class rg_ZhengShuDaoWenBenMoXuHaXiBiao
    : public MapObject<rg_ZhengShuDaoWenBenMoXuHaXiBiao, std::unordered_map<int32_t, CWString>> {
public:
    static constexpr std::string_view kClassName = "rg_ZhengShuDaoWenBenMoXuHaXiBiao";
};
