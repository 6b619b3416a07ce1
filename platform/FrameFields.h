/*
 * Gives CWString, std::vector, std::map, std::unordered_map and std::set the FrameField operations
 * Equal, Copy, Save and Load on a CObjectStream. Container specializations reach their elements
 * only through the detail helpers, which forward to FrameField of the element type, so nesting
 * recurses through these same specializations. Saving writes an int32 count before the items.
 * Container loads build a local copy and replace the target only when the stream is still Ok
 * afterwards.
 */
#pragma once

// How texts and standard containers take part in the generated frame.

#include "platform/BaseObject.h"
#include "platform/CWString.h"

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

// A text travels as its length in code units (4 bytes), then the units as UTF-16LE.
template <>
struct FrameField<CWString> {
    static bool Equal(const CWString& a, const CWString& b) { return a == b; }
    static void Copy(CWString& to, const CWString& from) { to = from; }
    static void Save(CObjectStream& stream, const CWString& text)
    {
        // The length goes first so that Load can size its buffer before reading any unit; each
        // unit then goes out as one uint16_t.
        stream.WriteScalar(text.Length());
        for (char16_t unit : text.Units())
            stream.WriteScalar(static_cast<uint16_t>(unit));
    }
    static void Load(CObjectStream& stream, CWString& text)
    {
        int32_t length = 0;
        // When the count is refused, Load returns with the text untouched.
        if (!stream.ReadCount(length, 2))
            return;
        std::u16string units(static_cast<size_t>(length), u'\0');
        for (char16_t& unit : units) {
            uint16_t read = 0;
            stream.ReadScalar(read);
            unit = read;
        }
        text = CWString(std::move(units));
    }
};

namespace detail {

template <class T>
void SaveField(CObjectStream& stream, const T& value) { FrameField<T>::Save(stream, value); }

template <class T>
void LoadField(CObjectStream& stream, T& value) { FrameField<T>::Load(stream, value); }

// size() is narrowed to int32_t, and the loaders read it back as a signed count.
template <class Container>
void SaveCount(CObjectStream& stream, const Container& items) { stream.WriteScalar(static_cast<int32_t>(items.size())); }

}

// Sequences and maps travel as a 4-byte count, then each element (key before value).
template <class T>
struct FrameField<std::vector<T>> {
    static bool Equal(const std::vector<T>& a, const std::vector<T>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // Elements compare through FrameField<T>::Equal, not operator==, so a nested container
            // is compared by these same rules.
            if (!FrameField<T>::Equal(a[i], b[i]))
                return false;
        }
        return true;
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from) { to = from; }
    static void Save(CObjectStream& stream, const std::vector<T>& items)
    {
        detail::SaveCount(stream, items);
        for (const T& item : items)
            detail::SaveField(stream, item);
    }
    static void Load(CObjectStream& stream, std::vector<T>& items)
    {
        int32_t count = 0;
        if (!stream.ReadCount(count, 1))
            return;
        // Elements start value-initialized, and this loop runs to count even after a failed read;
        // only the final Ok check decides whether items changes.
        std::vector<T> loaded(static_cast<size_t>(count));
        for (T& item : loaded)
            detail::LoadField(stream, item);
        if (stream.Ok())
            items = std::move(loaded);
    }
};

template <class Map>
struct MapFrameField {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    static bool Equal(const Map& a, const Map& b) { return a == b; }
    static void Copy(Map& to, const Map& from) { to = from; }
    static void Save(CObjectStream& stream, const Map& map)
    {
        // Pairs go out in iteration order: sorted by key for std::map, unspecified for
        // std::unordered_map, whose Equal still ignores order.
        detail::SaveCount(stream, map);
        for (const auto& [key, value] : map) {
            detail::SaveField(stream, key);
            detail::SaveField(stream, value);
        }
    }
    static void Load(CObjectStream& stream, Map& map)
    {
        int32_t count = 0;
        if (!stream.ReadCount(count, 1))
            return;
        Map loaded;
        // Reading stops at the first failure, and the partial map is then dropped.
        for (int32_t i = 0; i < count && stream.Ok(); ++i) {
            Key key {};
            Value value {};
            detail::LoadField(stream, key);
            detail::LoadField(stream, value);
            // A key repeated in the stream keeps its last value: keys 3, 3 with values a, b load
            // as one entry, 3 to b.
            loaded.insert_or_assign(std::move(key), std::move(value));
        }
        if (stream.Ok())
            map = std::move(loaded);
    }
};

template <class K, class V>
struct FrameField<std::map<K, V>> : MapFrameField<std::map<K, V>> { };

template <class K, class V>
struct FrameField<std::unordered_map<K, V>> : MapFrameField<std::unordered_map<K, V>> { };

template <class K>
struct FrameField<std::set<K>> {
    static bool Equal(const std::set<K>& a, const std::set<K>& b) { return a == b; }
    static void Copy(std::set<K>& to, const std::set<K>& from) { to = from; }
    static void Save(CObjectStream& stream, const std::set<K>& set)
    {
        detail::SaveCount(stream, set);
        for (const K& key : set)
            detail::SaveField(stream, key);
    }
    static void Load(CObjectStream& stream, std::set<K>& set)
    {
        int32_t count = 0;
        if (!stream.ReadCount(count, 1))
            return;
        std::set<K> loaded;
        for (int32_t i = 0; i < count && stream.Ok(); ++i) {
            K key {};
            detail::LoadField(stream, key);
            // A repeated key is kept once, so a saved count of 3 with keys 1, 1, 2 loads two keys.
            loaded.insert(std::move(key));
        }
        if (stream.Ok())
            set = std::move(loaded);
    }
};
