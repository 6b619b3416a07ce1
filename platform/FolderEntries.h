#pragma once

#include "platform/Arrays.h"
#include "platform/CWString.h"

#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SpilledListing;

// The size of a name as a listing stores it, from its first bytes: a header
// (its size in bytes times two, plus one where it is held two bytes a unit;
// seven bits a byte, lowest first, a byte below 0x80 ending it), then its bytes.
size_t StoredRecordSize(const unsigned char* record);
// The same for bytes read back from a disk, which may have changed since
// they were written: nothing where the header is not a number that ends
// within them. The size may still reach past them.
std::optional<size_t> CheckedRecordSize(std::span<const unsigned char> bytes);
// Where the stored name `count` names on from the one at `offset` starts in
// read-back bytes; nothing where a header or a size on the way does not fit
// them. The names passed over are not read, so their units go unchecked.
std::optional<size_t> PassOverRecords(std::span<const unsigned char> bytes, size_t offset, size_t count);
// The stored name that read-back bytes start with, where its header, its
// bytes and its units all lie within them, as every reader of a stored name
// takes for granted; nothing where they do not.
std::optional<std::span<const unsigned char>> CheckedRecord(std::span<const unsigned char> bytes);

// Entries of one folder held as the folder once and every name packed in
// blocks that never move: a folder of a hundred thousand files then costs its
// names' characters (at most two bytes a UTF-16 unit, one an ASCII character
// where the name gains by it) and about five bytes a name (its size and its
// place in the order), not one heap text per full path; growing or sorting
// the listing never holds it twice. With no folder the names are full paths
// (loose files that share none). A listing too long to be held at little
// cost is kept sorted in a scratch file instead (see ListingSorter): it is
// read the same way and takes no more names.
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
    int32_t Count() const { return m_spilled ? m_spilledCount : static_cast<int32_t>(m_starts.size()); }
    bool IsEmpty() const { return Count() == 0; }
    CWString Name(int32_t index) const;
    // The base followed by the name.
    CWString Path(int32_t index) const;
    rg_WenBenShuZuLei Paths() const;

    void Add(std::u16string_view name);

    // The names among these that are links, or whose kind the listing could
    // not tell without a look: only these may lead elsewhere than their
    // folder. Few in a folder, so they are kept apart, sorted.
    void SetLinkedNames(std::vector<CWString> names);
    const std::vector<CWString>& LinkedNames() const { return m_linkedNames; }
    bool IsLinked(const CWString& name) const;
    // The names of `other` after these, handed over rather than copied.
    void Append(FolderEntries other);
    // Puts the names in ordinal order of their UTF-16 code units with ASCII
    // case ignored, names that are then equal in the order of their exact
    // units; the names themselves stay where they are.
    void SortNames();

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
    // The sorter moves names in their stored form.
    friend class ListingSorter;
    struct StoredName;
    static StoredName ParseRecord(const unsigned char* record);
    StoredName NameOf(int32_t index) const;
    const unsigned char* RecordStart(uint32_t start) const;
    // A name as it is stored: its header, then its bytes.
    std::span<const unsigned char> RecordAt(int32_t index) const;
    void AddRecord(std::span<const unsigned char> record);
    // The order of two stored names, as SortNames puts them.
    static bool RecordLess(const unsigned char* first, const unsigned char* second);
    static FolderEntries FromSpilled(std::shared_ptr<const SpilledListing> spilled);
    // A listing kept in a scratch file is only read.
    void RequireHeld() const;
    // A block with room for `bytes` more, added when the last one has not.
    std::string& BlockWithRoom(size_t bytes);

    CWString m_base;
    // Each name is a header (its size in bytes and how its units are held)
    // and its units: either each unit on its own in one to three bytes as
    // UTF-8 would hold it (a lone surrogate too), or two bytes a unit where
    // that is shorter. A block is filled up to the capacity it was made with
    // and never grows, so that what it holds is never copied.
    std::vector<std::string> m_blocks;
    // Where each name starts, in the listing's order: its block in the high
    // half and its offset in that block in the low half. Grown piecewise, so
    // that a long listing has no spare room beyond its last piece.
    std::deque<uint32_t> m_starts;
    // Or the names kept in a scratch file, shared by copies as they never change.
    std::shared_ptr<const SpilledListing> m_spilled;
    int32_t m_spilledCount = 0;
    std::vector<CWString> m_linkedNames;
};
