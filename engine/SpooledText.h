#pragma once

#include "platform/CWString.h"
#include "platform/FileReadWrite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Text that grows piece by piece while a batch is written and is read back
// once, in order, when the batch ends. Up to a bound it stays in memory;
// what goes beyond goes on in a scratch file without a name in the folder
// given to it, so that a batch of any number of articles holds no more than
// the bound and a run that dies leaves nothing of it behind. A write that
// fails is kept, with its reason, for the owner to report: what was lost of
// the text cannot be read back.
class SpooledText {
public:
    static constexpr size_t kDefaultMemoryUnits = size_t { 1 } << 16;

    explicit SpooledText(size_t memoryUnits = kDefaultMemoryUnits) : m_memoryUnits(memoryUnits) { }
    SpooledText(const SpooledText&) = delete;
    SpooledText& operator=(const SpooledText&) = delete;

    // Empties the text; its scratch file, if any, will be in this folder.
    void Restart(const CWString& folder);
    void Clear();
    void Append(std::u16string_view text);
    SpooledText& operator+=(std::u16string_view text)
    {
        Append(text);
        return *this;
    }
    bool IsEmpty() const { return m_spilledUnits == 0 && m_tail.empty(); }
    // Zero while every write reached the scratch file; else the error of the first that did not.
    int32_t Error() const { return m_error; }

    // Hands the text over in order, in pieces of at most about the bound
    // that never part a surrogate pair. False when it cannot be read back whole.
    [[nodiscard]] bool ForEachPiece(const std::function<void(std::u16string_view)>& take);
    // Hands over the items of a text in which each item ends with the separator.
    [[nodiscard]] bool ForEachItem(char16_t separator, const std::function<void(const CWString&)>& take);

private:
    void Spill();
    void Fail();

    CWString m_folder;
    std::u16string m_tail;
    rg_WenJianDouXieLei m_scratch;
    uint64_t m_spilledUnits = 0;
    size_t m_memoryUnits;
    int32_t m_error = 0;
};
