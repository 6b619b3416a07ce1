#pragma once

#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"

#include <initializer_list>
#include <memory>
#include <vector>

// A value array that is also an object: it can be passed as an output, marked
// as the null object, compared, copied and streamed with its elements.
template <class Derived, class T>
class ValueArray : public Object<Derived> {
public:
    using value_type = T;

    ValueArray() = default;
    ValueArray(std::initializer_list<T> items) : m_items(items) { }
    explicit ValueArray(std::vector<T> items) : m_items(std::move(items)) { }

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T& operator[](int32_t index) { return m_items[static_cast<size_t>(index)]; }
    const T& operator[](int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    std::vector<T>& Items() { return m_items; }
    const std::vector<T>& Items() const { return m_items; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void Add(T item) { m_items.push_back(std::move(item)); }
    // Clamped to 0..Count().
    void Insert(int32_t index, T item)
    {
        size_t at = index <= 0 ? 0 : std::min(static_cast<size_t>(index), m_items.size());
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    }
    bool RemoveAt(int32_t index)
    {
        if (index < 0 || index >= Count())
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    void Clear() { m_items.clear(); }

    friend bool operator==(const Derived& a, const Derived& b) { return a.IsEqual(b); }

    FRAME_FIELDS(m_items)

protected:
    std::vector<T> m_items;
};

// Text array.
class rg_WenBenShuZuLei : public ValueArray<rg_WenBenShuZuLei, CWString> {
public:
    static constexpr std::string_view kClassName = "rg_WenBenShuZuLei";
    using ValueArray::ValueArray;
};

// 32-bit integer array.
class rg_ZhengShuShuZuLei : public ValueArray<rg_ZhengShuShuZuLei, int32_t> {
public:
    static constexpr std::string_view kClassName = "rg_ZhengShuShuZuLei";
    using ValueArray::ValueArray;
};

// 64-bit integer array.
class rg_BianZhengShuShuZuLei : public ValueArray<rg_BianZhengShuShuZuLei, int64_t> {
public:
    static constexpr std::string_view kClassName = "rg_BianZhengShuShuZuLei";
    using ValueArray::ValueArray;
};

using OwnedObjects = std::vector<std::unique_ptr<CBaseObject>>;

// An array that owns copies of objects of any class: adding stores a clone.
class CObjectArray : public Object<CObjectArray> {
public:
    static constexpr std::string_view kClassName = "CObjectArray";

    CObjectArray() = default;
    CObjectArray(const CObjectArray& other);
    CObjectArray& operator=(const CObjectArray& other);
    CObjectArray(CObjectArray&&) = default;
    CObjectArray& operator=(CObjectArray&&) = default;

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Null outside the array.
    CBaseObject* At(int32_t index) const;
    void Add(const CBaseObject& object) { m_items.push_back(object.Clone()); }
    bool RemoveAt(int32_t index);
    void Clear() { m_items.clear(); }

    FRAME_FIELDS(m_items)

private:
    OwnedObjects m_items;
};

// Each element travels as its class name and then its own members, so that
// loading recreates it by name.
template <>
struct FrameField<OwnedObjects> {
    static bool Equal(const OwnedObjects& a, const OwnedObjects& b);
    static void Copy(OwnedObjects& to, const OwnedObjects& from);
    static void Save(CObjectStream& stream, const OwnedObjects& items);
    static void Load(CObjectStream& stream, OwnedObjects& items);
};
