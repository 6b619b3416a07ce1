#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct LeadCounts;

// One pass over bytes, handed whole or in pieces of any size, that tells
// whether they are clean UTF-8 (well-formed, without a zero byte: as
// IsCleanUtf8 tells) and, for clean bytes, how the UTF-8 test of encoding
// detection weighs them, so that a text is judged for both at once. Large
// pieces are checked on several threads.
class Utf8Census {
public:
    // How blocks are checked: with AVX2 where the processor has it, or with
    // the instructions of any processor. Both give the same verdict and counts.
    enum class Path { Best, Portable };

    explicit Utf8Census(Path path = Path::Best) : m_path(path) { }

    // The next bytes; a sequence may run on from the previous piece. Once
    // the bytes are found unclean, later pieces are not looked at.
    void Add(std::span<const uint8_t> bytes);
    // Ends the bytes: a sequence still open at the end makes them unclean.
    // Called once, after the last piece.
    void Finish();

    bool IsClean() const { return m_clean; }
    // For clean bytes: whether the two- and three-byte sequences outnumber
    // the bytes of the four-byte ones. The UTF-8 test of detection counts
    // each byte of a four-byte sequence as a stray byte and nothing else in
    // clean UTF-8 as stray.
    bool LooksLikeUtf8() const { return ShortSequences() > 4 * m_fourByteLeads; }
    // For clean bytes: the two- and three-byte sequences, and the four-byte ones.
    int64_t ShortSequences() const { return m_leads - m_fourByteLeads; }
    int64_t FourByteSequences() const { return m_fourByteLeads; }
    // For clean bytes: the UTF-16 code units they decode to.
    uint64_t Utf16Units() const { return static_cast<uint64_t>(m_units - m_paddingUnits); }
    // For clean bytes that followed a UTF-8 byte-order mark or not: whether
    // encoding detection names them UTF-8. Clean bytes begin with no other
    // mark and hold no zero byte, so it does exactly when they carry the
    // mark or pass the UTF-8 test.
    bool IsDetectedAsUtf8(bool marked) const { return marked || LooksLikeUtf8(); }

private:
    static constexpr size_t kBlock = 16;
    // The bytes before a block that it is checked against: the longest sequence less one.
    static constexpr size_t kLookBack = 3;

    std::span<const uint8_t> TopUpStagedBlock(std::span<const uint8_t> bytes);
    void CheckStagedBlock();
    // Whole blocks where they lie; the look-back bytes before `data` must be readable.
    void CheckInPlace(const uint8_t* data, size_t blocks);
    void Tally(bool clean, const LeadCounts& counts);

    Path m_path;
    // The look-back bytes, then a block gathered from pieces too short for one.
    std::array<uint8_t, kLookBack + kBlock> m_staged {};
    size_t m_stagedSize = 0;
    bool m_clean = true;
    // Lead bytes of multi-byte sequences, and those of four-byte ones.
    int64_t m_leads = 0;
    int64_t m_fourByteLeads = 0;
    // The units of the bytes checked, and of the spaces that end them.
    int64_t m_units = 0;
    int64_t m_paddingUnits = 0;
};
