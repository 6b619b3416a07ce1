#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// The byte stream that objects save their members into and load them from,
// in declaration order. A read past the end marks the stream with
// kShortRead; every later read then fails too, so a truncated stream never
// yields half-loaded members that look valid.
class CObjectStream {
public:
    static constexpr int32_t kShortRead = -3;

    CObjectStream() = default;
    explicit CObjectStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    void Rewind() { m_position = 0; }
    int32_t Error() const { return m_error; }
    bool Ok() const { return m_error == 0; }
    void SetError(int32_t error) { m_error = error; }

    void WriteBytes(const void* data, size_t size);
    // Fills `out` and returns true, or marks a short read and zero-fills it.
    bool ReadBytes(void* out, size_t size);

    template <class T>
    void WriteScalar(T value) { WriteBytes(&value, sizeof value); }

    template <class T>
    bool ReadScalar(T& value)
    {
        T read {};
        bool ok = ReadBytes(&read, sizeof read);
        value = read;
        return ok;
    }

    // A count that announces more elements than bytes remain (at the
    // smallest element size) is a truncated or damaged stream.
    bool ReadCount(int32_t& count, size_t minElementSize);

    // Objects load the objects they own inside their own load, so a stream
    // may nest them as deep as its bytes allow. Deeper than this it is
    // damaged, and would exhaust the stack: EnterNested marks it like a
    // short read and gives false. Each true is matched by LeaveNested.
    static constexpr int32_t kMaxNesting = 256;
    [[nodiscard]] bool EnterNested();
    void LeaveNested() { --m_nesting; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
    int32_t m_error = 0;
    int32_t m_nesting = 0;
};
