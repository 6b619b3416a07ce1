#include "platform/ListingSorter.h"

#include "platform/SpilledListing.h"
#include "platform/VarInt.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>

namespace {

// Bytes gathered before a write to a scratch file, and read at a time from a run.
constexpr size_t kWriteBytes = 64 * 1024;
constexpr size_t kReadBytes = 8 * 1024;
// A page of a spilled listing: what one lookup reads back.
constexpr size_t kPageBytes = 4096;
// The group's number and a stored name's header fit in this many bytes.
constexpr size_t kLongestNumbers = 20;

[[noreturn]] void RunUnreadable()
{
    throw std::runtime_error("a folder listing kept in a scratch file cannot be read back");
}

}

// Names in order, each with its group: a run or the names still held.
class ListingSorter::Source {
public:
    virtual ~Source() = default;
    // Moves to the next name; false past the last one.
    virtual bool Next() = 0;
    size_t Group() const { return m_group; }
    std::span<const unsigned char> Record() const { return m_record; }

protected:
    size_t m_group = 0;
    std::span<const unsigned char> m_record;
};

// A run read back from the scratch file a few kilobytes at a time: each name
// as its group's number followed by the name as a listing stores it.
class ListingSorter::RunSource : public Source {
public:
    RunSource(rg_WenJianDouXieLei& file, Run run) : m_file(file), m_at(run.begin), m_end(run.end) { }

    bool Next() override
    {
        m_used += m_taken;
        m_taken = 0;
        if (m_used == m_buffer.size() && m_at == m_end)
            return false;
        Fill(kLongestNumbers);
        // Both numbers are checked against what the run holds before more
        // of it is read: bytes changed on the disk must neither be read past
        // nor have the rest of the run read in for nothing.
        size_t at = m_used;
        uint64_t group = 0;
        if (!ReadVarIntWithin(m_buffer, at, group))
            RunUnreadable();
        const size_t groupBytes = at - m_used;
        const std::optional<size_t> recordBytes = CheckedRecordSize(Buffered().subspan(groupBytes));
        if (!recordBytes || *recordBytes > Unread() - groupBytes)
            RunUnreadable();
        // Filling may move what the buffer holds to its start.
        if (!Fill(groupBytes + *recordBytes))
            RunUnreadable();
        const std::optional<std::span<const unsigned char>> record = CheckedRecord(Buffered().subspan(groupBytes, *recordBytes));
        if (!record)
            RunUnreadable();
        m_group = static_cast<size_t>(group);
        m_record = *record;
        m_taken = groupBytes + record->size();
        return true;
    }

private:
    std::span<const unsigned char> Buffered() const { return std::span(m_buffer).subspan(m_used); }
    // The bytes of the run from the name not yet taken on, read or not.
    uint64_t Unread() const { return (m_buffer.size() - m_used) + (m_end - m_at); }

    // Whether `bytes` bytes from the name not yet taken on are in the
    // buffer, reading more of the run as far as it goes.
    bool Fill(size_t bytes)
    {
        if (m_buffer.size() - m_used >= bytes)
            return true;
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_used));
        m_used = 0;
        const uint64_t wanted = std::max(bytes, kReadBytes) - m_buffer.size();
        const auto more = static_cast<size_t>(std::min<uint64_t>(m_end - m_at, wanted));
        if (more > 0) {
            const bool placed = m_file.SeekTo(static_cast<int64_t>(m_at));
            const CByteBuffer read = placed ? m_file.Read(static_cast<int64_t>(more)) : CByteBuffer();
            if (static_cast<size_t>(read.Size()) != more)
                RunUnreadable();
            m_buffer.insert(m_buffer.end(), read.Data(), read.Data() + more);
            m_at += more;
        }
        return m_buffer.size() >= bytes;
    }

    rg_WenJianDouXieLei& m_file;
    uint64_t m_at;
    uint64_t m_end;
    std::vector<unsigned char> m_buffer;
    size_t m_used = 0;
    size_t m_taken = 0;
};

// The names still held, group by group, each group sorted.
class ListingSorter::HeldSource : public Source {
public:
    explicit HeldSource(const std::vector<FolderEntries>& groups) : m_groups(groups) { }

    bool Next() override
    {
        for (; m_group < m_groups.size(); ++m_group, m_index = 0) {
            if (m_index < m_groups[m_group].Count()) {
                m_record = m_groups[m_group].RecordAt(m_index++);
                return true;
            }
        }
        return false;
    }

private:
    const std::vector<FolderEntries>& m_groups;
    int32_t m_index = 0;
};

// The merged listing written in pages of whole names to a scratch file of its own.
class ListingSorter::PageSink {
public:
    explicit PageSink(const CWString& folder) : m_ok(m_file.OpenScratch(folder)) { }

    bool Add(std::span<const unsigned char> record)
    {
        if (!m_ok)
            return false;
        // A name longer than a page has a page of its own.
        if (m_pages.empty() || (m_pageBytes > 0 && m_pageBytes + record.size() > kPageBytes)) {
            m_pages.push_back({ m_written + m_out.size(), m_count });
            m_pageBytes = 0;
        }
        m_out.insert(m_out.end(), record.begin(), record.end());
        m_pageBytes += record.size();
        ++m_count;
        return m_out.size() < kWriteBytes || Write();
    }

    // The listing, or nothing when the file could not take it.
    std::optional<FolderEntries> Take()
    {
        if (!m_ok || !Write())
            return std::nullopt;
        return FolderEntries::FromSpilled(
            std::make_shared<const SpilledListing>(std::move(m_file), std::move(m_pages), m_written, m_count));
    }

private:
    bool Write()
    {
        m_ok = m_ok && m_file.Write(m_out);
        m_written += m_out.size();
        m_out.clear();
        return m_ok;
    }

    rg_WenJianDouXieLei m_file;
    bool m_ok;
    std::vector<unsigned char> m_out;
    std::vector<SpilledListing::Page> m_pages;
    size_t m_pageBytes = 0;
    uint64_t m_written = 0;
    int32_t m_count = 0;
};

// The merged listing in memory, where no scratch file could take it.
class ListingSorter::HeldSink {
public:
    bool Add(std::span<const unsigned char> record)
    {
        m_listing.AddRecord(record);
        return true;
    }
    std::optional<FolderEntries> Take() { return std::move(m_listing); }

private:
    FolderEntries m_listing;
};

ListingSorter::ListingSorter(size_t groups, CWString scratchFolder, size_t runNames)
    : m_scratchFolder(std::move(scratchFolder)), m_runNames(std::max<size_t>(runNames, 1)), m_groups(groups)
{
}

void ListingSorter::Add(size_t group, std::u16string_view name)
{
    m_groups[group].Add(name);
    if (++m_held >= m_runNames && !m_spillFailed)
        (void)SpillRun();
}

void ListingSorter::SortHeld()
{
    for (FolderEntries& group : m_groups)
        group.SortNames();
}

bool ListingSorter::SpillRun()
{
    SortHeld();
    const std::optional<uint64_t> end = WriteRun();
    if (!end) {
        m_spillFailed = true;
        return false;
    }
    m_runs.push_back({ m_runBytes, *end });
    m_runBytes = *end;
    for (FolderEntries& group : m_groups)
        group = FolderEntries();
    m_held = 0;
    return true;
}

std::optional<uint64_t> ListingSorter::WriteRun()
{
    if (!m_runFile.IsOpen() && !m_runFile.OpenScratch(m_scratchFolder))
        return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(kWriteBytes);
    uint64_t written = m_runBytes;
    auto write = [&] {
        const bool whole = m_runFile.Write(out);
        written += out.size();
        out.clear();
        return whole;
    };
    for (size_t group = 0; group < m_groups.size(); ++group) {
        for (int32_t i = 0; i < m_groups[group].Count(); ++i) {
            AppendVarInt(out, group);
            const std::span<const unsigned char> record = m_groups[group].RecordAt(i);
            out.insert(out.end(), record.begin(), record.end());
            if (out.size() >= kWriteBytes && !write())
                return std::nullopt;
        }
    }
    if (!out.empty() && !write())
        return std::nullopt;
    return written;
}

template <class Sink>
bool ListingSorter::Merge(Sink& sink)
{
    std::vector<std::unique_ptr<Source>> sources;
    for (const Run& run : m_runs)
        sources.push_back(std::make_unique<RunSource>(m_runFile, run));
    if (m_held > 0)
        sources.push_back(std::make_unique<HeldSource>(m_groups));
    // The source whose name comes first is on top.
    auto later = [](const Source* a, const Source* b) {
        if (a->Group() != b->Group())
            return a->Group() > b->Group();
        return FolderEntries::RecordLess(b->Record().data(), a->Record().data());
    };
    std::priority_queue<Source*, std::vector<Source*>, decltype(later)> next(later);
    for (const std::unique_ptr<Source>& source : sources)
        if (source->Next())
            next.push(source.get());
    while (!next.empty()) {
        Source* first = next.top();
        next.pop();
        if (!sink.Add(first->Record()))
            return false;
        if (first->Next())
            next.push(first);
    }
    return true;
}

FolderEntries ListingSorter::Finish()
{
    if (m_runs.empty()) {
        // Nothing went to the scratch file: the listing is what is held.
        FolderEntries listing;
        for (FolderEntries& group : m_groups) {
            group.SortNames();
            listing.Append(std::move(group));
        }
        return listing;
    }
    if (m_held > 0 && !m_spillFailed)
        (void)SpillRun();
    SortHeld();
    PageSink pages(m_scratchFolder);
    if (Merge(pages))
        if (std::optional<FolderEntries> listing = pages.Take())
            return std::move(*listing);
    HeldSink held;
    (void)Merge(held);
    return std::move(*held.Take());
}
