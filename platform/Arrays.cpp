/*
 * Gives the object array deep copies and bounds-checked access, and teaches the generated frame
 * how to compare, copy, save and load a vector of owned objects. Each element is cloned through
 * its own virtual Clone, so arrays never share elements. In the stream, an array is a 32-bit
 * count; each element is then a 32-bit name length, the name bytes and the element's own fields.
 * Load reads this back and recreates each element by name through the class registry.
 */
#include "platform/Arrays.h"

#include "platform/ScopeExit.h"

CObjectArray::CObjectArray(const CObjectArray& other) : Object(other)
{
    // The Object part copies only the base flags and extra word; the elements are then cloned one
    // by one.
    FrameField<OwnedObjects>::Copy(m_items, other.m_items);
}

CObjectArray& CObjectArray::operator=(const CObjectArray& other)
{
    if (this != &other) {
        Object::operator=(other);
        FrameField<OwnedObjects>::Copy(m_items, other.m_items);
    }
    return *this;
}

CBaseObject* CObjectArray::At(int32_t index) const
{
    // A negative or past-the-end index gives null instead of reaching into the vector.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

bool CObjectArray::RemoveAt(int32_t index)
{
    if (index < 0 || index >= Count())
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

bool FrameField<OwnedObjects>::Equal(const OwnedObjects& a, const OwnedObjects& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Elements are compared in order through their virtual IsEqual, so the same objects in
        // another order are unequal.
        if (!a[i]->IsEqual(*b[i]))
            return false;
    }
    return true;
}

void FrameField<OwnedObjects>::Copy(OwnedObjects& to, const OwnedObjects& from)
{
    // The clones are built first and replace the target only at the end.
    OwnedObjects copies;
    copies.reserve(from.size());
    for (const auto& item : from)
        copies.push_back(item->Clone());
    to = std::move(copies);
}

void FrameField<OwnedObjects>::Save(CObjectStream& stream, const OwnedObjects& items)
{
    stream.WriteScalar(static_cast<int32_t>(items.size()));
    for (const auto& item : items) {
        std::string_view name = item->GetClassInfo().name;
        stream.WriteScalar(static_cast<int32_t>(name.size()));
        stream.WriteBytes(name.data(), name.size());
        item->SaveToStream(stream);
    }
}

void FrameField<OwnedObjects>::Load(CObjectStream& stream, OwnedObjects& items)
{
    // Each element may own an array of its own: the one way to nest without end.
    if (!stream.EnterNested())
        return;
    // Every return after a successful EnterNested, the early ones included, runs LeaveNested
    // through this guard.
    const ScopeExit leave([&stream] { stream.LeaveNested(); });
    int32_t count = 0;
    if (!stream.ReadCount(count, 4))
        return;
    OwnedObjects loaded;
    // The loop also stops as soon as an element leaves the stream in error.
    for (int32_t i = 0; i < count && stream.Ok(); ++i) {
        int32_t length = 0;
        if (!stream.ReadCount(length, 1))
            return;
        std::string name(static_cast<size_t>(length), '\0');
        if (!stream.ReadBytes(name.data(), name.size()))
            return;
        std::unique_ptr<CBaseObject> item = ClassRegistry::Create(name);
        if (!item) {
            // An unknown class cannot be skipped: its size is not known.
            stream.SetError(CObjectStream::kShortRead);
            return;
        }
        item->LoadFromStream(stream);
        loaded.push_back(std::move(item));
    }
    // Loading into a local vector and moving it in only on success leaves the array's previous
    // elements in place after any failed read.
    if (stream.Ok())
        items = std::move(loaded);
}
