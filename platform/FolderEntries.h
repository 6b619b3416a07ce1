#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Entries of one folder held as the folder once and every name in one packed
// buffer: a folder of a hundred thousand files then costs its names'
// characters and four bytes a name, not one heap text per full path. With no
// folder the names are full paths (loose files that share none).
class FolderEntries {
public:
    FolderEntries() = default;
    // `base` is the folder with its trailing separator, or empty.
    explicit FolderEntries(CWString base) : m_base(std::move(base)) { }
    // The paths as they are, under no folder.
    static FolderEntries FromPaths(const std::vector<CWString>& paths);
    // The same names under another folder, handed over rather than copied.
    static FolderEntries Rebased(FolderEntries names, CWString base)
    {
        names.m_base = std::move(base);
        return names;
    }

    const CWString& Base() const { return m_base; }
    int32_t Count() const { return static_cast<int32_t>(m_ends.size()); }
    bool IsEmpty() const { return m_ends.empty(); }
    std::u16string_view Name(int32_t index) const;
    // The base followed by the name.
    CWString Path(int32_t index) const;
    rg_WenBenShuZuLei Paths() const;

    void Add(std::u16string_view name);
    void RemoveLast();
    void Reserve(size_t names, size_t units);
    size_t Units() const { return m_units.size(); }

    // The full paths in order, made one at a time as they are read.
    class PathIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = CWString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CWString;

        PathIterator(const FolderEntries& listing, int32_t index) : m_listing(&listing), m_index(index) { }
        CWString operator*() const { return m_listing->Path(m_index); }
        PathIterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const PathIterator& other) const { return m_index == other.m_index; }

    private:
        const FolderEntries* m_listing;
        int32_t m_index;
    };
    PathIterator begin() const { return { *this, 0 }; }
    PathIterator end() const { return { *this, Count() }; }

private:
    CWString m_base;
    std::u16string m_units;
    // Where each name ends in m_units; it starts where the one before ends.
    std::vector<uint32_t> m_ends;
};
