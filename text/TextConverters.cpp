#include "text/TextConverters.h"

#include "platform/Memory.h"
#include "text/CodePageTable.h"
#include "text/Utf8Census.h"
#include "text/Utf8Units.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

static_assert(std::endian::native == std::endian::little, "UTF-16LE bytes are the code units as they lie in memory");
static_assert(sizeof(UChar) == sizeof(char16_t));

namespace {

constexpr int32_t kAnsiCodePage = 936;
constexpr char16_t kDefaultChar = u'?';
constexpr UChar32 kReplacementChar = 0xFFFD;
// Buffers count their bytes in int32, and so do ICU's string functions.
constexpr size_t kMostBytes = static_cast<size_t>(std::numeric_limits<int32_t>::max());
// Encoding to UTF-8 goes in pieces whose output always fits in an int32 count.
constexpr size_t kUnitsPerPiece = size_t { 1 } << 24;

struct CodePageConverterName {
    int32_t codePage;
    const char* icuName;
};

// The ICU names of Microsoft's tables for the code pages of the code-page
// table. 50932 (automatic detection of Japanese) has no table.
constexpr CodePageConverterName kConverterNames[] = {
    { 708, "ASMO-708" }, { 720, "ibm-720" }, { 28596, "ISO-8859-6" }, { 1256, "windows-1256" },
    { 1257, "windows-1257" }, { 852, "ibm-852" }, { 28592, "ISO-8859-2" }, { 1250, "windows-1250" },
    { 936, "windows-936" }, { 950, "windows-950" }, { 862, "ibm-862" }, { 866, "ibm-866" },
    { 874, "windows-874" }, { 932, "windows-932" }, { 949, "windows-949" }, { 1251, "windows-1251" },
    { 1252, "windows-1252" }, { 1253, "windows-1253" }, { 1254, "windows-1254" }, { 1255, "windows-1255" },
    { 1258, "windows-1258" }, { 20866, "KOI8-R" }, { 21866, "KOI8-U" }, { 28595, "ISO-8859-5" },
    { 28597, "ISO-8859-7" }, { 28598, "ISO-8859-8" }, { 38598, "ISO-8859-8-I" }, { 51932, "EUC-JP" },
    { 52936, "HZ" }, { 65001, "UTF-8" },
};

std::string ConverterNameForCodePage(int32_t codePage)
{
    for (const CodePageConverterName& entry : kConverterNames) {
        if (entry.codePage == codePage)
            return entry.icuName;
    }
    return {};
}

// Names go to ICU only when they are plain charset names: ICU reads a name
// with a path or options in it as a place to load converter data from.
bool IsPlainCharsetName(const CWString& name)
{
    return !name.IsEmpty() && std::all_of(name.Units().begin(), name.Units().end(), [](char16_t unit) {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
            || unit == u'-' || unit == u'_' || unit == u'.' || unit == u':';
    });
}

// Empty when the charset has no converter.
std::string ConverterNameForCharset(const CWString& charset)
{
    if (int32_t codePage = CodePageForCharsetName(charset))
        return ConverterNameForCodePage(codePage);
    CWString upper = charset;
    upper.MakeUpper();
    // ICU's converters of these two names write a byte-order mark and read big-endian without one.
    if (upper == u"UTF-16")
        return "UTF-16LE";
    if (upper == u"UTF-32")
        return "UTF-32LE";
    return IsPlainCharsetName(charset) ? charset.ToUtf8() : std::string();
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

bool IsUnicodeConverter(UConverter* converter)
{
    switch (ucnv_getType(converter)) {
    case UCNV_UTF8:
    case UCNV_UTF16_BigEndian:
    case UCNV_UTF16_LittleEndian:
    case UCNV_UTF32_BigEndian:
    case UCNV_UTF32_LittleEndian:
    case UCNV_UTF7:
    case UCNV_UTF16:
    case UCNV_UTF32:
    case UCNV_CESU8:
    case UCNV_SCSU:
    case UCNV_BOCU1:
    case UCNV_IMAP_MAILBOX:
        return true;
    default:
        return false;
    }
}

// Windows' code-page converters turn whatever they cannot convert into the
// code page's default character, "?".
void WriteDefaultCharToUnicode(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
    UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    const UChar defaultChar = kDefaultChar;
    ucnv_cbToUWriteUChars(args, &defaultChar, 1, 0, status);
}

// Once per code unit: their tables map code units, not characters.
void WriteDefaultCharFromUnicode(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t length, UChar32,
    UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*status); ++i)
        ucnv_cbFromUWriteSub(args, 0, status);
}

ConverterHandle OpenConverter(const std::string& icuName)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open(icuName.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    if (!IsUnicodeConverter(converter.get())) {
        const char defaultChar = static_cast<char>(kDefaultChar);
        ucnv_setSubstChars(converter.get(), &defaultChar, 1, &status);
        status = U_ZERO_ERROR;
        ucnv_setToUCallBack(converter.get(), WriteDefaultCharToUnicode, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(converter.get(), WriteDefaultCharFromUnicode, nullptr, nullptr, nullptr, &status);
    }
    return converter;
}

// A converter keeps state while it works, so each thread has converters of its own.
UConverter* CachedConverter(const std::string& icuName)
{
    if (icuName.empty())
        return nullptr;
    thread_local std::unordered_map<std::string, ConverterHandle> converters;
    auto found = converters.find(icuName);
    if (found == converters.end()) {
        ConverterHandle opened = OpenConverter(icuName);
        if (!opened)
            return nullptr;
        found = converters.emplace(icuName, std::move(opened)).first;
    }
    ucnv_reset(found->second.get());
    return found->second.get();
}

UConverter* AnsiConverter()
{
    return CachedConverter(ConverterNameForCodePage(GetACP()));
}

// Outputs are std::u16string (code units) or std::vector<uint8_t> (UTF-16LE
// bytes, or bytes of a charset).
template <class Out>
constexpr size_t kElementsPerUnit = sizeof(char16_t) / sizeof(typename Out::value_type);

template <class Out>
UChar* UnitData(Out& out)
{
    return reinterpret_cast<UChar*>(out.data());
}

template <class Out>
size_t UnitCount(const Out& out)
{
    return out.size() / kElementsPerUnit<Out>;
}

// Content beyond the old size is overwritten by the caller.
template <class Out>
void ResizeElements(Out& out, size_t elements)
{
    if (elements > out.capacity())
        ReserveWholeBlock(out, elements);
    out.resize(elements);
}

template <class Out>
void ResizeUnits(Out& out, size_t units)
{
    ResizeElements(out, units * kElementsPerUnit<Out>);
}

std::span<const uint8_t> UpToZeroByte(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return bytes;
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    return zero ? bytes.first(static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes.data())) : bytes;
}

// The index of the first zero among `count` little-endian code units, or count.
size_t FirstZeroUnit(const uint8_t* units, size_t count)
{
    constexpr uint64_t kOnes = 0x0001000100010001;
    constexpr uint64_t kHighs = 0x8000800080008000;
    size_t at = 0;
    for (; at + 4 <= count; at += 4) {
        uint64_t four;
        std::memcpy(&four, units + 2 * at, sizeof four);
        if (((four - kOnes) & ~four & kHighs) != 0)
            break;
    }
    for (; at < count; ++at) {
        if ((units[2 * at] | units[2 * at + 1]) == 0)
            return at;
    }
    return count;
}


size_t MostUtf8BytesOf(std::u16string_view text)
{
    size_t bytes = 0;
    for (char16_t unit : text)
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    return bytes;
}

template <class Out>
void DecodeUtf8(std::span<const uint8_t> bytes, Out& out)
{
    bytes = UpToZeroByte(bytes.first(std::min(bytes.size(), kMostBytes)));
    size_t capacity = static_cast<size_t>(Utf16UnitsOfUtf8(bytes));
    while (true) {
        ResizeUnits(out, capacity);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(UnitData(out), static_cast<int32_t>(capacity), &length,
            reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()), kReplacementChar, nullptr,
            &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && static_cast<size_t>(length) > capacity) {
            capacity = static_cast<size_t>(length); // invalid bytes made more units than the estimate
            continue;
        }
        ResizeUnits(out, U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
        return;
    }
}

// Decodes the whole input; the output grows when a converter gives more units than bytes.
template <class Out>
void DecodeWith(UConverter* converter, std::span<const uint8_t> bytes, Out& out)
{
    ResizeUnits(out, 0);
    if (!converter || bytes.empty())
        return;
    ResizeUnits(out, bytes.size() + 1);
    const char* source = reinterpret_cast<const char*>(bytes.data());
    const char* sourceEnd = source + bytes.size();
    size_t written = 0;
    while (true) {
        UChar* target = UnitData(out) + written;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, UnitData(out) + UnitCount(out), &source, sourceEnd, nullptr, true, &status);
        written = static_cast<size_t>(target - UnitData(out));
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            ResizeUnits(out, U_SUCCESS(status) ? written : 0);
            return;
        }
        ResizeUnits(out, UnitCount(out) * 2);
    }
}

CByteBuffer EncodeWith(UConverter* converter, std::u16string_view text)
{
    std::vector<uint8_t> out;
    if (!converter || text.empty())
        return {};
    ResizeElements(out, text.size() * static_cast<size_t>(ucnv_getMaxCharSize(converter)) + 16);
    const UChar* source = text.data();
    size_t written = 0;
    while (true) {
        char* target = reinterpret_cast<char*>(out.data() + written);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter, &target, reinterpret_cast<char*>(out.data() + out.size()), &source,
            text.data() + text.size(), nullptr, true, &status);
        written = static_cast<size_t>(reinterpret_cast<uint8_t*>(target) - out.data());
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            out.resize(U_SUCCESS(status) ? written : 0);
            return CByteBuffer(std::move(out));
        }
        ResizeElements(out, out.size() * 2);
    }
}

// What each code unit becomes in the ANSI code page: a byte below 0x100, else
// lead byte << 8 | trail byte (a lead byte is never 0). Made from the ANSI
// converter once; a direct table is several times faster than the converter.
std::vector<uint16_t> BuildAnsiCodes()
{
    std::vector<uint16_t> codes(0x10000);
    UConverter* converter = AnsiConverter();
    for (uint32_t unit = 0; unit < codes.size(); ++unit) {
        UChar source = static_cast<UChar>(unit);
        uint8_t bytes[4] = {};
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = converter ? ucnv_fromUChars(converter, reinterpret_cast<char*>(bytes), sizeof bytes, &source, 1, &status) : 0;
        if (U_SUCCESS(status) && length == 1)
            codes[unit] = bytes[0];
        else if (U_SUCCESS(status) && length == 2 && bytes[0] != 0)
            codes[unit] = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
        else
            codes[unit] = unit < 0x80 ? static_cast<uint16_t>(unit) : kDefaultChar;
    }
    return codes;
}

const std::vector<uint16_t>& AnsiCodes()
{
    static const std::vector<uint16_t> codes = BuildAnsiCodes();
    return codes;
}

}

int32_t GetACP()
{
    return kAnsiCodePage;
}

std::u16string_view TextUpToZero(std::u16string_view text)
{
    return text.substr(0, FirstZeroUnit(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

CByteBuffer TextToAnsiBytes(std::u16string_view text)
{
    text = TextUpToZero(text);
    std::vector<uint8_t> out;
    ResizeElements(out, text.size() * 2);
    out.resize(EncodeAnsiInto(text, out.data()));
    return CByteBuffer(std::move(out));
}

CByteBuffer TextToUtf16Bytes(std::u16string_view text)
{
    text = TextUpToZero(text);
    CByteBuffer bytes;
    ReserveWholeBlock(bytes.Vector(), text.size() * 2);
    bytes.AppendWideChars(text);
    return bytes;
}

CWString AnsiBytesToText(std::span<const uint8_t> bytes)
{
    std::u16string text;
    DecodeWith(AnsiConverter(), UpToZeroByte(bytes), text);
    return CWString(std::move(text));
}

CByteBuffer AnsiBytesToUtf16Bytes(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> units;
    DecodeWith(AnsiConverter(), UpToZeroByte(bytes), units);
    return CByteBuffer(std::move(units));
}

CByteBuffer TextToUtf8Bytes(std::u16string_view text)
{
    text = TextUpToZero(text);
    std::vector<uint8_t> out;
    ResizeElements(out, MostUtf8BytesOf(text));
    size_t written = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + kUnitsPerPiece);
        if (end < text.size() && U16_IS_LEAD(text[end - 1]))
            --end; // a surrogate pair stays in one piece
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8WithSub(reinterpret_cast<char*>(out.data() + written),
            static_cast<int32_t>(std::min(out.size() - written, kMostBytes)), &length, text.data() + at,
            static_cast<int32_t>(end - at), kReplacementChar, nullptr, &status);
        if (U_FAILURE(status))
            break;
        written += static_cast<size_t>(length);
        at = end;
    }
    out.resize(written);
    return CByteBuffer(std::move(out));
}

CWString Utf8BytesToText(std::span<const uint8_t> bytes)
{
    std::u16string text;
    DecodeUtf8(bytes, text);
    return CWString(std::move(text));
}

CByteBuffer Utf8BytesToUtf16Bytes(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> units;
    DecodeUtf8(bytes, units);
    return CByteBuffer(std::move(units));
}

CWString Utf16BytesToText(std::span<const uint8_t> bytes)
{
    size_t whole = bytes.size() / 2;
    size_t units = FirstZeroUnit(bytes.data(), whole);
    std::u16string text;
    ResizeUnits(text, units);
    if (units > 0)
        std::memcpy(text.data(), bytes.data(), units * 2);
    if (units == whole && bytes.size() % 2 != 0 && bytes.back() != 0)
        text.push_back(bytes.back());
    return CWString(std::move(text));
}

CByteBuffer ConvertNamedCharsets(std::span<const uint8_t> bytes, const CWString& from, const CWString& to)
{
    UConverter* source = CachedConverter(ConverterNameForCharset(from));
    UConverter* target = CachedConverter(ConverterNameForCharset(to));
    if (!source || !target)
        return {};
    std::u16string text;
    DecodeWith(source, bytes, text);
    text.resize(TextUpToZero(text).size());
    return EncodeWith(target, text);
}

bool IsCleanUtf8(std::span<const uint8_t> bytes)
{
    Utf8Census census;
    census.Add(bytes);
    census.Finish();
    return census.IsClean();
}

namespace {

// The characters of a code page of one and two bytes that decode the same
// wherever they stand, as the converter decodes each of them alone: most of
// the text, looked up here rather than decoded by the converter a byte at a
// time. Zero marks a byte or pair left to the converter (a lead alone, a
// pair it does not map, one it maps to the default character or to more
// than one unit).
struct PairTable {
    std::array<char16_t, 256> single {};
    // Indexed by (lead - 0x80) * 256 + trail.
    std::vector<char16_t> pairs = std::vector<char16_t>(128 * 256);
};

// What the converter makes of these bytes alone: its one unit, or zero.
char16_t DecodeAlone(UConverter* converter, std::initializer_list<uint8_t> bytes)
{
    const uint8_t* data = std::data(bytes);
    const char* source = reinterpret_cast<const char*>(data);
    std::array<UChar, 8> out {};
    UChar* target = out.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter);
    ucnv_toUnicode(converter, &target, out.data() + out.size(), &source, source + bytes.size(), nullptr, true, &status);
    const auto length = target - out.data();
    if (U_FAILURE(status) || length != 1 || U16_IS_SURROGATE(out[0]) || out[0] == 0xFFFD)
        return 0;
    // The default character stands for what the code page cannot map,
    // unless the byte is that character itself.
    if (out[0] == kDefaultChar && !(bytes.size() == 1 && *data == kDefaultChar))
        return 0;
    return out[0];
}

std::unique_ptr<PairTable> BuildPairTable(const std::string& icuName)
{
    ConverterHandle converter = OpenConverter(icuName);
    if (!converter)
        return nullptr;
    // Only converters that keep no state between characters.
    const UConverterType type = ucnv_getType(converter.get());
    if (type != UCNV_SBCS && type != UCNV_DBCS && type != UCNV_MBCS)
        return nullptr;
    auto table = std::make_unique<PairTable>();
    for (unsigned byte = 1; byte < 256; ++byte)
        table->single[byte] = DecodeAlone(converter.get(), { static_cast<uint8_t>(byte) });
    for (unsigned lead = 0x80; lead < 256; ++lead) {
        // A byte that is a character of its own leads no pair.
        if (table->single[lead] != 0)
            continue;
        for (unsigned trail = 1; trail < 256; ++trail)
            table->pairs[(lead - 0x80) * 256 + trail]
                = DecodeAlone(converter.get(), { static_cast<uint8_t>(lead), static_cast<uint8_t>(trail) });
    }
    return table;
}

// Built once for each code page a process decodes, then only read.
const PairTable* PairTableFor(const std::string& icuName)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<PairTable>> tables;
    std::lock_guard lock(mutex);
    auto found = tables.find(icuName);
    if (found == tables.end())
        found = tables.emplace(icuName, BuildPairTable(icuName)).first;
    return found->second.get();
}

}

struct AnsiPieceDecoder::Converter {
    ConverterHandle handle;
    const PairTable* table = nullptr;

    // The converter's decoding of `bytes` appended at `written`.
    void Convert(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units, size_t& written)
    {
        const char* source = reinterpret_cast<const char*>(bytes.data());
        const char* sourceEnd = source + bytes.size();
        // One unit per byte at most, and room for what the converter held back.
        ResizeWithRoom(units, std::max(units.size(), written + bytes.size() + 8));
        while (true) {
            UChar* target = UnitData(units) + written;
            UErrorCode status = U_ZERO_ERROR;
            UChar* const limit = UnitData(units) + units.size();
            ucnv_toUnicode(handle.get(), &target, limit, &source, sourceEnd, nullptr, last, &status);
            written = static_cast<size_t>(target - UnitData(units));
            if (status != U_BUFFER_OVERFLOW_ERROR)
                break;
            units.resize(units.size() * 2);
        }
    }

    bool HoldsBytes() const
    {
        UErrorCode status = U_ZERO_ERROR;
        return ucnv_toUCountPending(handle.get(), &status) > 0;
    }
};

AnsiPieceDecoder::AnsiPieceDecoder() : m_converter(std::make_unique<Converter>())
{
    const std::string name = ConverterNameForCodePage(GetACP());
    m_converter->handle = OpenConverter(name);
    if (m_converter->handle)
        m_converter->table = PairTableFor(name);
}

AnsiPieceDecoder::~AnsiPieceDecoder() = default;

void AnsiPieceDecoder::Decode(std::span<const uint8_t> bytes, bool last, UninitializedUnits& units)
{
    Converter& converter = *m_converter;
    if (!converter.handle)
        return;
    size_t written = units.size();
    const PairTable* table = converter.table;
    if (!table) {
        converter.Convert(bytes, last, units, written);
        units.resize(written);
        return;
    }
    ResizeWithRoom(units, written + bytes.size() + 8);
    size_t at = 0;
    const size_t size = bytes.size();
    while (at < size) {
        if (!converter.HoldsBytes()) {
            const char16_t* const single = table->single.data();
            const char16_t* const pairs = table->pairs.data();
            const uint8_t* next = bytes.data() + at;
            const uint8_t* const end = bytes.data() + size;
            char16_t* out = units.data() + written;
            while (next < end) {
                const uint8_t byte = *next;
                if (const char16_t unit = single[byte]) {
                    *out++ = unit;
                    ++next;
                    continue;
                }
                if (byte < 0x80 || next + 1 == end)
                    break;
                const char16_t pair = pairs[(byte - 0x80u) * 256 + next[1]];
                if (pair == 0)
                    break;
                *out++ = pair;
                next += 2;
            }
            at = static_cast<size_t>(next - bytes.data());
            written = static_cast<size_t>(out - units.data());
            if (at == size)
                break;
        }
        // What the table leaves goes to the converter, a few bytes at a time
        // until it holds none back: the table takes over only where the
        // converter stands between characters.
        const size_t end = std::min(size, at + 64);
        converter.Convert(bytes.subspan(at, end - at), last && end == size, units, written);
        at = end;
    }
    // A character cut by the end of the text.
    if (last && converter.HoldsBytes())
        converter.Convert({}, true, units, written);
    units.resize(written);
}

size_t EncodeUtf8Into(std::u16string_view units, uint8_t* out)
{
    size_t written = 0;
    for (size_t at = 0; at < units.size();) {
        size_t end = std::min(units.size(), at + kUnitsPerPiece);
        if (end < units.size() && U16_IS_LEAD(units[end - 1]))
            --end; // a surrogate pair stays in one piece
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8WithSub(reinterpret_cast<char*>(out + written), static_cast<int32_t>(kMostBytes), &length,
            units.data() + at, static_cast<int32_t>(end - at), kReplacementChar, nullptr, &status);
        if (U_FAILURE(status))
            break;
        written += static_cast<size_t>(length);
        at = end;
    }
    return written;
}

size_t EncodeAnsiInto(std::u16string_view units, uint8_t* out)
{
    const std::vector<uint16_t>& codes = AnsiCodes();
    uint8_t* at = out;
    for (char16_t unit : units) {
        uint16_t code = codes[unit];
        if (code < 0x100) {
            *at++ = static_cast<uint8_t>(code);
        } else {
            at[0] = static_cast<uint8_t>(code >> 8);
            at[1] = static_cast<uint8_t>(code);
            at += 2;
        }
    }
    return static_cast<size_t>(at - out);
}

size_t DecodeUtf8Into(std::span<const uint8_t> bytes, char16_t* out)
{
    if (bytes.empty())
        return 0;
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out), static_cast<int32_t>(std::min(bytes.size(), kMostBytes)), &length,
        reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(std::min(bytes.size(), kMostBytes)),
        kReplacementChar, nullptr, &status);
    return U_SUCCESS(status) ? static_cast<size_t>(length) : 0;
}
