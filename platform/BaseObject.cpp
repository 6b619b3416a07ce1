/*
 * Holds the class registry, a mutex-guarded map from class name to record that is filled as each
 * class record is first built. It also holds the root object's own record and value operations.
 * Create looks a name up and calls the record's factory. Kind tests walk the chain of base
 * records.
 */
#include "platform/BaseObject.h"

#include "platform/ByteHash.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex lock;
    // std::less<> lets find take a string_view directly; keys are views of the static records'
    // names.
    std::map<std::string_view, const ClassInfoRecord*, std::less<>> byName;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}

bool ClassInfoRecord::IsSameOrDerivedFrom(const ClassInfoRecord& other) const
{
    // The walk follows base pointers until one is null; the root's record has a null base, which
    // ends every chain.
    for (const ClassInfoRecord* record = this; record; record = record->base) {
        if (record == &other)
            return true;
    }
    return false;
}

int32_t HashClassName(std::string_view name)
{
    // The hash of the name's UTF-16LE bytes; class names are ASCII.
    std::vector<uint8_t> bytes;
    // Each ASCII character is followed by a zero byte: "Ab" becomes 41 00 62 00.
    bytes.reserve(name.size() * 2);
    for (char c : name) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(0);
    }
    return HashBytes(bytes.data(), bytes.size());
}

void ClassRegistry::Add(const ClassInfoRecord& record)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // emplace keeps the first record for a name; a later record with the same name is dropped.
    registry.byName.emplace(record.name, &record);
}

const ClassInfoRecord* ClassRegistry::Find(std::string_view name)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

std::unique_ptr<CBaseObject> ClassRegistry::Create(std::string_view name)
{
    const ClassInfoRecord* record = Find(name);
    // Null both for an unknown name and for a class that has no factory.
    if (!record || !record->factory)
        return nullptr;
    return record->factory();
}

const ClassInfoRecord& CBaseObject::ClassInfo()
{
    // Built and registered once, on the first call.
    static const ClassInfoRecord record = [] {
        ClassInfoRecord r { kClassName, HashClassName(kClassName), [] { return std::make_unique<CBaseObject>(); }, nullptr };
        ClassRegistry::Add(r);
        return r;
    }();
    return record;
}

bool CBaseObject::IsEqual(const CBaseObject& other) const
{
    // Record addresses are compared, which works because each class has exactly one static record.
    return &GetClassInfo() == &other.GetClassInfo() && IsNullObject() == other.IsNullObject() && m_extra == other.m_extra;
}

std::unique_ptr<CBaseObject> CBaseObject::CreateNew() const
{
    return std::make_unique<CBaseObject>();
}

std::unique_ptr<CBaseObject> CBaseObject::Clone() const
{
    return std::make_unique<CBaseObject>(*this);
}

void CBaseObject::CopyFrom(const CBaseObject& other)
{
    m_flags = other.m_flags;
    m_extra = other.m_extra;
}

void CBaseObject::Reset()
{
    m_flags = 0;
    m_extra = 0;
}
