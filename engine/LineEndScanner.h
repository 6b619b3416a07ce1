#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Which units end a line.
enum class LineEnds { CrLf, Cr, Lf, Any };

// How the scanner looks at bytes: with AVX2 where the processor has it, else
// with instructions every processor has. Both find the same ends.
enum class ScanPath { Plain, Avx2 };

// The best path this processor offers.
ScanPath BestScanPath();

// Where the lines of a stretch of UTF-8 (or any ASCII-compatible bytes) end,
// for a text that ends its lines with CR LF, CR or LF. The places of the
// unit that ends a line (the LF of a CR LF) are found as bit masks over
// chunks of the text, so that a text of short lines costs a few
// instructions a line, not a search of its own for each.
class LineEndScanner {
public:
    // `ends` is CrLf, Cr or Lf.
    LineEndScanner(std::span<const uint8_t> text, LineEnds ends, ScanPath path = BestScanPath());

    // The first line end at or after `from`, or the text's size when there
    // is none. A CR LF counts only where both units lie in the text, and is
    // found where its CR is.
    size_t Next(size_t from)
    {
        size_t found = m_size;
        ForEachLine(from, [&found](size_t, size_t end) {
            found = end;
            return false;
        });
        return found;
    }

    // Hands `take`(start, end) the lines from `from` on that end in the text,
    // each from its start to where its end begins, until `take` returns false.
    template <class Take>
    void ForEachLine(size_t from, Take&& take)
    {
        const bool crLf = m_ends == LineEnds::CrLf;
        size_t start = from;
        // The LF of a CR LF that begins at `from` or later lies after it.
        ForEachEndUnit(from + (crLf ? 1 : 0), [&](size_t unit) {
            // An LF is a line end only after a CR of the same line.
            if (crLf && (unit - 1 < start || m_data[unit - 1] != '\r'))
                return true;
            if (!take(start, crLf ? unit - 1 : unit))
                return false;
            start = unit + 1;
            return true;
        });
    }

    // Takes lines one after another from the one that starts at `from`, at
    // most `most`, while each ends in the text and the line after it begins
    // where `startsText`(position) says it holds text (so that the caller
    // need not look at it). Returns how many were taken and sets `next` to
    // where the line after the last one begins. The caller judges the first
    // line before; its start is not asked about.
    template <class StartsText>
    size_t TakeLines(size_t from, size_t most, size_t& next, StartsText&& startsText)
    {
        const bool crLf = m_ends == LineEnds::CrLf;
        size_t taken = 0;
        size_t after = from;
        ForEachEndUnit(from + (crLf ? 1 : 0), [&](size_t unit) {
            // The byte before an LF lies in the line it ends: the line
            // before ended with an LF, which is no CR.
            if (crLf && m_data[unit - 1] != '\r')
                return true;
            ++taken;
            after = unit + 1;
            return taken != most && after < m_size && startsText(after);
        });
        next = after;
        return taken;
    }

private:
    // The places are found for this many bytes at a time, a bit for each.
    static constexpr size_t kChunkBytes = 4096;
    static constexpr size_t kWords = kChunkBytes / 64;

    // The masks of the chunk that starts at `base`; bits past the text stay clear.
    void Fill(size_t base);

    // Hands `visit`(unit) each place from `at` on whose unit can end a line
    // (the LF of CR LF, else the CR or the LF), in order, until it returns false.
    template <class Visit>
    void ForEachEndUnit(size_t at, Visit&& visit)
    {
        while (at < m_size) {
            if (at < m_chunkBase || at - m_chunkBase >= kChunkBytes)
                Fill(at & ~(kChunkBytes - 1));
            size_t word = (at - m_chunkBase) / 64;
            uint64_t mask = m_words[word] & (~uint64_t { 0 } << (at % 64));
            while (true) {
                while (mask == 0 && ++word < kWords)
                    mask = m_words[word];
                if (mask == 0)
                    break;
                const size_t unit = m_chunkBase + word * 64 + static_cast<size_t>(__builtin_ctzll(mask));
                mask &= mask - 1;
                if (!visit(unit))
                    return;
            }
            at = m_chunkBase + kChunkBytes;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    LineEnds m_ends;
    ScanPath m_path;
    size_t m_chunkBase = ~size_t { 0 };
    uint64_t m_words[kWords];
};
