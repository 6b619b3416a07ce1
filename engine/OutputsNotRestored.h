#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <vector>

// Earlier results that a failed placing could not give back what they held:
// that stays under a hidden name beside each, the only copy left, and the
// user must learn where, to take it back. Told at the end of the run with
// the inputs that were not written; a dying disk may fail many, so a box
// names the first few and the count tells the rest.
class OutputsNotRestored {
public:
    void Note(const CWString& output, const CWString& keptAt, int32_t error);
    bool IsEmpty() const { return m_kept.empty(); }
    // Which results could not be put back, where their content is and why,
    // and how to take it back.
    CWString Message() const;
    // Every one of them on one line, for the error stream when nobody is at
    // the window: a box can say where the rest lie and let the user look,
    // but that line is all that is left when the program has closed.
    CWString OneLine() const;
    void Clear();

private:
    struct Kept {
        CWString output;
        CWString keptAt;
        // The number, not its words: a dying disk may fail a great many.
        int32_t error = 0;
    };
    // How many there are, in words for the message.
    CWString CountText() const;

    std::vector<Kept> m_kept;
};
