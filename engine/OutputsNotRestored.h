#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <vector>

// Earlier results that a failed placing could not give back what they held:
// that stays under a hidden name beside each, the only copy left, and the
// user must learn where, to take it back. Told at the end of the run with
// the inputs that were not written; a dying disk may fail many, so the
// first few are named and the count tells the rest.
class OutputsNotRestored {
public:
    void Note(const CWString& output, const CWString& keptAt, int32_t error);
    bool IsEmpty() const { return m_count == 0; }
    // Which results could not be put back, where their content is and why,
    // and how to take it back.
    CWString Message() const;
    // The same on one line, for the error stream when nobody is at the window.
    CWString OneLine() const;
    void Clear();

private:
    struct Kept {
        CWString output;
        CWString keptAt;
        CWString reason;
    };
    std::vector<Kept> m_named;
    int32_t m_count = 0;
};
