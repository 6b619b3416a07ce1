#pragma once

#include "platform/BaseObject.h"
#include "platform/ByteHash.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class CWString;

// A growable byte buffer. Capacity grows in multiples of the growth step (64
// unless the owner sets another), and at least by half, so appends stay cheap.
class CByteBuffer : public Object<CByteBuffer> {
public:
    static constexpr std::string_view kClassName = "CByteBuffer";
    static constexpr size_t kDefaultGrowthStep = 64;

    CByteBuffer() = default;
    CByteBuffer(std::span<const uint8_t> bytes) : m_bytes(bytes.begin(), bytes.end()) { }
    CByteBuffer(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    CByteBuffer(std::initializer_list<uint8_t> bytes) : m_bytes(bytes) { }

    // The text's code units as stored, little-endian, without terminator.
    static CByteBuffer FromTextChars(std::u16string_view text);
    // A file's bytes; empty when it cannot be read.
    static CByteBuffer FromFile(const CWString& path);
    static int32_t Hash(std::span<const uint8_t> bytes) { return HashBytes(bytes.data(), bytes.size()); }
    int32_t Hash() const { return Hash(m_bytes); }

    int32_t Size() const { return static_cast<int32_t>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    uint8_t* Data() { return m_bytes.data(); }
    std::span<const uint8_t> Bytes() const { return m_bytes; }
    std::vector<uint8_t>& Vector() { return m_bytes; }
    const std::vector<uint8_t>& Vector() const { return m_bytes; }
    void SetGrowthStep(size_t step) { m_growthStep = step > 0 ? step : kDefaultGrowthStep; }

    // 0 outside the buffer.
    uint8_t ByteAt(int32_t index) const;
    // The little-endian int32 at a byte offset; 0 when it does not fit.
    int32_t ReadInt(int32_t offset) const;

    CByteBuffer& Append(std::span<const uint8_t> bytes);
    CByteBuffer& Append(const void* data, size_t size);
    CByteBuffer& AppendByte(uint8_t byte);
    CByteBuffer& AppendWideChars(std::u16string_view text);
    void Clear() { m_bytes.clear(); }
    void Resize(int32_t size);

    CByteBuffer Left(int32_t count) const;
    CByteBuffer Right(int32_t count) const;
    CByteBuffer Mid(int32_t start, int32_t count) const;

    // Byte positions; -1 when not found or when the start lies outside.
    int32_t Find(std::span<const uint8_t> needle, int32_t start = 0) const;
    // The last occurrence that starts at or before `start` (< 0: anywhere).
    int32_t FindLast(std::span<const uint8_t> needle, int32_t start = -1) const;

    // Positions are clamped to the buffer; they return false and change nothing
    // when the position lies outside it.
    bool Insert(int32_t position, std::span<const uint8_t> bytes);
    bool Replace(int32_t position, int32_t length, std::span<const uint8_t> bytes);
    bool Remove(int32_t position, int32_t length);

    bool ReadFromFile(const CWString& path);
    // Creates or truncates the file; false when it cannot be written whole.
    [[nodiscard]] bool WriteToFile(const CWString& path) const;

    friend bool operator==(const CByteBuffer& a, const CByteBuffer& b) { return a.IsEqual(b); }

    FRAME_FIELDS(m_bytes)

private:
    void Reserve(size_t needed);

    std::vector<uint8_t> m_bytes;
    size_t m_growthStep = kDefaultGrowthStep;
};

// Bytes travel as a 4-byte length followed by the bytes.
template <>
struct FrameField<std::vector<uint8_t>> {
    static bool Equal(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return a == b; }
    static void Copy(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) { to = from; }
    static void Save(CObjectStream& stream, const std::vector<uint8_t>& bytes)
    {
        stream.WriteScalar(static_cast<int32_t>(bytes.size()));
        stream.WriteBytes(bytes.data(), bytes.size());
    }
    static void Load(CObjectStream& stream, std::vector<uint8_t>& bytes)
    {
        int32_t size = 0;
        if (!stream.ReadCount(size, 1))
            return;
        std::vector<uint8_t> read(static_cast<size_t>(size));
        if (stream.ReadBytes(read.data(), read.size()))
            bytes = std::move(read);
    }
};
