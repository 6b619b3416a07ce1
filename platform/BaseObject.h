#pragma once

#include "platform/CWString.h"
#include "platform/ObjectStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

class CBaseObject;

// Per-class record: full name ("namespace::class"), 31-bit hash of the name,
// factory, and the base class's record for kind tests.
struct ClassInfoRecord {
    std::string_view name;
    int32_t nameHash = 0;
    std::unique_ptr<CBaseObject> (*factory)() = nullptr;
    const ClassInfoRecord* base = nullptr;

    bool IsSameOrDerivedFrom(const ClassInfoRecord& other) const;
};

// Every class record is registered here when its program starts, so that an
// object can be created from its class name (object arrays in streams, the
// start-up class).
namespace ClassRegistry {
const ClassInfoRecord* Find(std::string_view name);
std::unique_ptr<CBaseObject> Create(std::string_view name);
void Add(const ClassInfoRecord& record);
}

int32_t HashClassName(std::string_view name);

// The root of every value class. Besides the vtable it carries a flags word
// (bit 0: the null object, a placeholder passed for an output the caller does
// not want) and a free extra word.
class CBaseObject {
public:
    static constexpr std::string_view kClassName = "CBaseObject";
    static constexpr uint64_t kNullObjectFlag = 1;

    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = default;
    CBaseObject& operator=(const CBaseObject&) = default;
    virtual ~CBaseObject() = default;

    static const ClassInfoRecord& ClassInfo();
    virtual const ClassInfoRecord& GetClassInfo() const { return ClassInfo(); }
    // Same class, same null-object bit, same extra word; derived classes add their members.
    virtual bool IsEqual(const CBaseObject& other) const;
    virtual std::unique_ptr<CBaseObject> CreateNew() const;
    virtual std::unique_ptr<CBaseObject> Clone() const;
    // Takes the flags and extra word of an object of the same kind; ignores any other.
    virtual void CopyFrom(const CBaseObject& other);
    // Makes the object equal to a freshly constructed one.
    virtual void Reset();
    virtual void SaveToStream(CObjectStream&) const { }
    virtual void LoadFromStream(CObjectStream&) { }
    // A readable description of the object for diagnostics; most classes have none.
    virtual void DumpToText(CWString& output) const { output.Clear(); }

    bool IsKindOf(const ClassInfoRecord& record) const { return GetClassInfo().IsSameOrDerivedFrom(record); }
    template <class T>
    bool IsKindOf() const { return IsKindOf(T::ClassInfo()); }

    bool IsNullObject() const { return (m_flags & kNullObjectFlag) != 0; }
    void SetNullObject(bool isNull) { m_flags = isNull ? (m_flags | kNullObjectFlag) : (m_flags & ~kNullObjectFlag); }
    uint64_t Flags() const { return m_flags; }
    uint64_t Extra() const { return m_extra; }
    void SetExtra(uint64_t extra) { m_extra = extra; }

private:
    uint64_t m_flags = 0;
    uint64_t m_extra = 0;
};

template <class T>
struct FrameField;

namespace detail {

template <class Derived>
std::unique_ptr<CBaseObject> MakeObject()
{
    return std::make_unique<Derived>();
}

template <class Derived, class Base>
const ClassInfoRecord& MakeClassRecord()
{
    static const ClassInfoRecord record = [] {
        ClassInfoRecord r { Derived::kClassName, HashClassName(Derived::kClassName), nullptr, &Base::ClassInfo() };
        if constexpr (std::is_default_constructible_v<Derived> && !std::is_abstract_v<Derived>)
            r.factory = &MakeObject<Derived>;
        return r;
    }();
    static const bool registered = (ClassRegistry::Add(record), true);
    (void)registered;
    return record;
}

template <class T>
concept HasFrameFields = requires(T& object) { object.FrameFields(); };

template <class T>
auto FieldsOf(T& object)
{
    if constexpr (HasFrameFields<std::remove_const_t<T>>)
        return object.FrameFields();
    else
        return std::tuple<>();
}

template <class Fn, class A, class B, size_t... I>
bool AllPairs(Fn&& fn, A& a, B& b, std::index_sequence<I...>)
{
    return (fn(std::get<I>(a), std::get<I>(b)) && ...);
}

template <class Fn, class A, class B, size_t... I>
void EachPair(Fn&& fn, A& a, B& b, std::index_sequence<I...>)
{
    (fn(std::get<I>(a), std::get<I>(b)), ...);
}

template <class T>
using Plain = std::remove_cvref_t<T>;

}

// Lists the members that make up an object's value, once, in declaration
// order: equality, copy, clone, reset and the stream all follow this list.
// Members left out (event bindings, live handles) are neither copied nor compared.
#define FRAME_FIELDS(...)                                                      \
    auto FrameFields() { return std::tie(__VA_ARGS__); }                       \
    auto FrameFields() const { return std::tie(__VA_ARGS__); }

// The generated frame. A class derives from Object<Itself, Base>, names
// itself in kClassName and lists its members with FRAME_FIELDS.
template <class Derived, class Base = CBaseObject>
class Object : public Base {
public:
    using Base::Base;

    static const ClassInfoRecord& ClassInfo() { return detail::MakeClassRecord<Derived, Base>(); }
    const ClassInfoRecord& GetClassInfo() const override
    {
        (void)s_registeredAtStart;
        return ClassInfo();
    }

    bool IsEqual(const CBaseObject& other) const override
    {
        if (!Base::IsEqual(other))
            return false;
        auto mine = detail::FieldsOf(self());
        auto theirs = detail::FieldsOf(static_cast<const Derived&>(other));
        return detail::AllPairs([](const auto& a, const auto& b) { return FrameField<detail::Plain<decltype(a)>>::Equal(a, b); },
            mine, theirs, std::make_index_sequence<std::tuple_size_v<decltype(mine)>>());
    }

    std::unique_ptr<CBaseObject> CreateNew() const override { return std::make_unique<Derived>(); }

    std::unique_ptr<CBaseObject> Clone() const override
    {
        auto copy = std::make_unique<Derived>();
        copy->CopyFrom(*this);
        return copy;
    }

    void CopyFrom(const CBaseObject& other) override
    {
        if (&other == this || !other.IsKindOf(ClassInfo()))
            return;
        Base::CopyFrom(other);
        auto mine = detail::FieldsOf(self());
        auto theirs = detail::FieldsOf(static_cast<const Derived&>(other));
        detail::EachPair([](auto& to, const auto& from) { FrameField<detail::Plain<decltype(to)>>::Copy(to, from); },
            mine, theirs, std::make_index_sequence<std::tuple_size_v<decltype(mine)>>());
    }

    void Reset() override
    {
        Derived fresh;
        CopyFrom(fresh);
    }

    void SaveToStream(CObjectStream& stream) const override
    {
        Base::SaveToStream(stream);
        std::apply([&](const auto&... field) { (FrameField<detail::Plain<decltype(field)>>::Save(stream, field), ...); },
            detail::FieldsOf(self()));
    }

    void LoadFromStream(CObjectStream& stream) override
    {
        Base::LoadFromStream(stream);
        std::apply([&](auto&... field) { (FrameField<detail::Plain<decltype(field)>>::Load(stream, field), ...); },
            detail::FieldsOf(self()));
    }

private:
    // Registers the class record before main(), so creation by name finds
    // every class that the program contains.
    static inline const bool s_registeredAtStart = (ClassInfo(), true);

    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// Scalars travel as their own little-endian bytes (int32 as 4 bytes, int64 as 8).
template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct FrameField<T> {
    static bool Equal(T a, T b) { return a == b; }
    static void Copy(T& to, T from) { to = from; }
    static void Save(CObjectStream& stream, T value) { stream.WriteScalar(value); }
    static void Load(CObjectStream& stream, T& value) { stream.ReadScalar(value); }
};

// A nested object travels through its own frame.
template <class T>
    requires std::is_base_of_v<CBaseObject, T>
struct FrameField<T> {
    static bool Equal(const T& a, const T& b) { return a.IsEqual(b); }
    static void Copy(T& to, const T& from) { to.CopyFrom(from); }
    static void Save(CObjectStream& stream, const T& value) { value.SaveToStream(stream); }
    static void Load(CObjectStream& stream, T& value) { value.LoadFromStream(stream); }
};
