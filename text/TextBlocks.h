#pragma once

#include "platform/BlockReader.h"
#include "platform/CWString.h"
#include "platform/UninitializedVector.h"
#include "text/EncodingName.h"
#include "text/Utf8Units.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A text file read in blocks comes out exactly as DecodeTextFile and
// WriteTextFile treat it whole: these classes carry a character, a surrogate
// pair or a byte pair that a block edge cuts to the next block, and end the
// text at its first zero unit, so that no caller needs the whole file.

class AnsiPieceDecoder;
class Utf8Weigher;

// Decodes the bytes after the byte-order mark into UTF-16 code units. A
// block's units never end with the first half of a surrogate pair whose
// second half may follow, so every handed-out stretch holds whole characters.
class TextBlockDecoder {
public:
    // The encoding as the reading names it ("GBK", "UTF-8", "UTF-16", "UTF-16BE" ...).
    explicit TextBlockDecoder(const CWString& name);
    ~TextBlockDecoder();

    // Replaces `units` by the units of the next bytes; `last`: no bytes follow.
    void Decode(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units);
    // Whether a zero unit ended the text: later bytes are not part of it.
    bool Ended() const { return m_ended; }

private:
    using Kind = EncodingKind;

    void DecodeUtf8(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units);
    void DecodeUtf16(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units);
    void DecodeOther(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units);
    void HoldBackHighSurrogate(bool last, UninitializedUnits& units);

    Kind m_kind;
    CWString m_name;
    std::unique_ptr<AnsiPieceDecoder> m_ansi;
    // Bytes of a sequence or unit that the previous block cut, and a first
    // half of a surrogate pair held back for the next block.
    std::vector<uint8_t> m_carry;
    std::optional<char16_t> m_held;
    bool m_ended = false;
};

// Encodes UTF-16 text, handed in stretches of whole characters, into the
// bytes WriteTextFile writes for the named encoding (without a mark).
class TextBlockEncoder {
public:
    // The name as WriteTextFile normalises it.
    explicit TextBlockEncoder(const CWString& name);

    // Appends the bytes of the units to `bytes`.
    void Encode(std::u16string_view units, UninitializedBytes& bytes) const;

private:
    using Kind = EncodingKind;
    Kind m_kind;
    CWString m_name;
};

// The text of UTF-8 bytes that come in blocks as clean UTF-8 in stretches of
// whole characters: the bytes themselves where they are clean, and where
// they are not, the UTF-8 of their decoded text (U+FFFD for each invalid
// sequence), which is what decoding and encoding them gives. Ends at the
// first zero byte.
class Utf8BlockCleaner {
public:
    // Bytes already known to be clean (after their mark) are not checked again.
    // A weigher, when given, is handed every stretch, counted by the check of
    // clean stretches, so that detection needs no pass of its own.
    explicit Utf8BlockCleaner(bool knownClean = false, Utf8Weigher* weigher = nullptr)
        : m_knownClean(knownClean), m_weigher(weigher)
    {
    }

    // The next block's text, in at most two stretches; `last`: no bytes follow.
    // The stretches stay valid until the next call.
    std::vector<Utf8Stretch> Clean(std::span<const uint8_t> bytes, bool last);
    bool Ended() const { return m_ended; }
    // Whether every stretch so far was the bytes as they came, none
    // rewritten and no zero byte ending the text.
    bool Unchanged() const { return !m_rewrote && !m_ended; }

private:
    std::optional<std::vector<Utf8Stretch>> CleanWithoutZero(std::span<const uint8_t> bytes, bool last);
    Utf8Stretch CleanStretch(std::span<const uint8_t> bytes, std::vector<uint8_t>& room);
    // Joins the sequence the previous block cut with the first bytes of this
    // one; how many bytes of the join are whole characters.
    size_t JoinCarry(std::span<const uint8_t> bytes, bool last);

    std::vector<uint8_t> m_carry;
    std::vector<uint8_t> m_joined;
    std::vector<uint8_t> m_rewritten;
    bool m_knownClean;
    Utf8Weigher* m_weigher;
    bool m_ended = false;
    bool m_rewrote = false;
};

// The UTF-8 test of encoding detection over bytes that come in pieces. It
// counts two- and three-byte sequences against stray bytes (every other byte
// above 0x7F). A sequence is told from its first byte and the two after it,
// so pieces are weighed many bytes at a time, and a piece cut where no
// sequence runs over the cut is weighed on its own.
class Utf8Weigher {
public:
    // The next bytes, cut anywhere; `last`: no bytes follow.
    void Add(std::span<const uint8_t> bytes, bool last);
    // Bytes cut, at both ends, where UTF-8 may be cut without cutting a
    // sequence (as the block decoders cut it), in any order of such pieces.
    void AddWhole(std::span<const uint8_t> bytes);
    // Clean UTF-8 checked elsewhere: its two- and three-byte sequences and its
    // four-byte ones (each of whose bytes is a stray byte to this test).
    void AddClean(uint64_t shortSequences, uint64_t fourByteSequences);
    // The verdict once `bytesLeft` more bytes cannot change it; after the
    // last piece, always.
    std::optional<bool> Verdict(uint64_t bytesLeft) const;
    // Whether every byte so far was below 0x80.
    bool OnlyAscii() const { return m_valid == 0 && m_invalid == 0 && m_carry.empty(); }

private:
    std::vector<uint8_t> m_carry;
    uint64_t m_valid = 0;
    uint64_t m_invalid = 0;
};

// The encoding DetectTextEncoding finds for the whole file, read in blocks;
// `markLength` receives the length of the byte-order mark, and `clean` (when
// given) whether the whole file was found to be clean UTF-8 (no mark). The
// reader is rewound afterwards.
CWString DetectFileEncoding(BlockReader& reader, int32_t& markLength, bool* clean = nullptr);

// For a file whose encoding only the UTF-8 test can tell (no mark, not
// UTF-16, more than three bytes): whether its first bytes pass the test, a
// guess of the verdict on the whole file; nothing for any other file. The
// reader is rewound.
std::optional<bool> GuessUtf8FromStart(BlockReader& reader);

// What detection names a file that fails the UTF-8 test: the system charset.
CWString DetectedNonUtf8Name();

// The length of the named encoding's own byte-order mark at the start of the
// file (0 when absent), as DecodeTextFile finds it. The reader is rewound.
int32_t NamedMarkLength(BlockReader& reader, const CWString& name);

// The encoding name as WriteTextFile leaves it after converting to it:
// "ANSI" becomes the system charset, "UTF8" becomes "UTF-8".
CWString NormalisedEncodingName(CWString name);
