/*
 * Holds a settings file as UTF-16LE bytes and edits them through byte searches. Load reads or
 * converts the file, gives an empty store a UTF-16 mark and records the SHA-1 digest. TrySave
 * writes only when that digest has changed. It will not overwrite a file that failed to read, and
 * before writing it first keeps aside any bytes that could not be converted whole. A lookup finds
 * a header by its bracketed pattern at a line start, then a key line by its leading CR LF.
 * FindSection caches the offsets of one section, and DeleteEntry clears that cache after removing
 * bytes.
 */
#include "services/IniStore.h"

#include "platform/FileReadWrite.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/ProgramFolder.h"
#include "platform/TextOps.h"
#include "services/NumberedPaths.h"
#include "text/Encoding.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// This is the only algorithm id that HashBytesToHex accepts; any other id gives an empty text.
constexpr int32_t kCalgSha1 = 0x8004;
// WriteValue appends the header at most this many times, and returns -1 on the last append.
constexpr int32_t kSectionCreateTries = 6;
// More kept copies of one settings file than anyone makes; the search ends there.
constexpr int32_t kMaxKeptOriginals = 1000;

// The text's code units as raw bytes, two per unit, so the patterns match IniBytes byte for byte.
CByteBuffer Units(std::u16string_view text)
{
    return CByteBuffer::FromTextChars(text);
}

CByteBuffer HeaderPattern(const CWString& section)
{
    return Units(u"[" + section + u"]");
}

CByteBuffer KeyLinePattern(const CWString& key)
{
    // The leading CR LF anchors the key at a line start, so the pattern for "key" cannot match the
    // line "mykey=1".
    return Units(u"\r\n" + key + u"=");
}

// Byte length of a text's code units.
int32_t ByteLength(const CWString& text)
{
    return 2 * text.Length();
}

bool StartsWithUtf16Mark(const CByteBuffer& bytes)
{
    return FindByteOrderMark(bytes.Bytes()).name == CWString(u"UTF-16");
}

// Little-endian UTF-16 without a mark, told by its content rather than by
// its first character, which may well be Chinese: settings text is mostly
// ASCII, so most high bytes are zero, and its line breaks, brackets and
// equal signs stand at unit positions.
bool LooksLikeUnmarkedUtf16Le(const CByteBuffer& bytes)
{
    // Odd-length bytes cannot be UTF-16, and bytes that start with a mark are left to the mark
    // checks.
    if (bytes.Size() % 2 != 0 || MarkLengthAtStart(bytes.Bytes()) != 0)
        return false;
    int32_t zeroHigh = 0;
    int32_t zeroLow = 0;
    bool structure = false;
    // Counts zero high bytes and zero low bytes unit by unit. For "[a]" as 5B 00 61 00 5D 00,
    // zeroHigh is 3 and zeroLow is 0, and the bracket sets structure.
    for (int32_t at = 0; at + 1 < bytes.Size(); at += 2) {
        const uint8_t low = bytes.ByteAt(at);
        const uint8_t high = bytes.ByteAt(at + 1);
        zeroLow += low == 0 ? 1 : 0;
        if (high != 0)
            continue;
        ++zeroHigh;
        const bool lineBreak = low == '\r' && at + 3 < bytes.Size() && bytes.ByteAt(at + 2) == '\n' && bytes.ByteAt(at + 3) == 0;
        structure = structure || low == '[' || low == '=' || lineBreak;
    }
    // Big-endian ASCII has zero low bytes instead, so zeroLow is larger and the test fails. Text
    // with no bracket, equal sign or CR LF fails too.
    return structure && zeroHigh > zeroLow;
}

// Little-endian UTF-16, marked or not: what the store edits in place.
bool IsUtf16Le(const CByteBuffer& bytes)
{
    // An empty store counts as UTF-16LE, so mode 2 leaves it alone and Load gives it a mark.
    return bytes.IsEmpty() || StartsWithUtf16Mark(bytes) || LooksLikeUnmarkedUtf16Le(bytes);
}

void ConvertToMarkedUtf16(CByteBuffer& bytes)
{
    int32_t markLength = 0;
    CWString from = DetectTextEncoding(bytes, markLength);
    CWString to = u"UTF-16";
    ConvertCharset(bytes, from, to, markLength);
    bytes.Insert(0, BomForEncoding(u"UTF-16", 1).Bytes());
}

// Whether converting the bytes back gives them again: nothing was
// substituted or dropped on the way.
bool ConversionIsWhole(const CByteBuffer& original, const CByteBuffer& converted)
{
    int32_t markLength = 0;
    CWString from = DetectTextEncoding(original, markLength);
    CWString utf16 = u"UTF-16";
    CByteBuffer back = converted;
    // The 2 skips the UTF-16 mark that ConvertToMarkedUtf16 put in front.
    ConvertCharset(back, utf16, from, 2);
    // The round trip must equal the original without its mark. A UTF-8 file with a 3-byte mark and
    // 10 text bytes is whole only when converting back gives exactly those 10 bytes.
    return back.Bytes().size() + static_cast<size_t>(markLength) == original.Bytes().size()
        && std::ranges::equal(back.Bytes(), original.Bytes().subspan(static_cast<size_t>(markLength)));
}

// Text a settings file can hold: lines with headers or keys, and no control
// characters but tabs, line breaks and the stored form of a line break.
bool ReadsAsSettings(std::u16string_view text)
{
    for (char16_t unit : text) {
        if (unit < 0x20 && unit != u'\t' && unit != u'\r' && unit != u'\n' && unit != 0x1E)
            return false;
    }
    // Empty text passes; any other text needs at least one "[" or "=".
    return text.empty() || text.find_first_of(u"[=") != std::u16string_view::npos;
}

// Where the bytes of a settings file that could not be read whole are kept:
// beside it, under a name that says so, never over an older copy.
CWString KeptOriginalPath(const CWString& path)
{
    return path + u".无法完整读取的原文件";
}

CWString TextOfBytes(const CByteBuffer& bytes, int32_t begin, int32_t end)
{
    return Utf16BytesToText(bytes.Bytes().subspan(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

bool HeaderPasses(const CWString& line, const CWString& sectionName, const CWString& headerFilter,
    const CWString& headerExclusion)
{
    // The filter and the exclusion test the whole line, brackets included. The name test strips
    // the brackets, so "[abc]" matches the section name "abc".
    return (headerFilter.IsEmpty() || line.Find(headerFilter) != -1)
        && (headerExclusion.IsEmpty() || line.Find(headerExclusion) == -1)
        && (sectionName.IsEmpty() || line.Mid(1, line.Length() - 2) == sectionName);
}

bool KeyPasses(const CWString& key, const CWString& keyFilter, const CWString& keyExclusion)
{
    return (keyFilter.IsEmpty() || key.Find(keyFilter) != -1) && (keyExclusion.IsEmpty() || key.Find(keyExclusion) == -1);
}

// No settings file at the path, not even behind a link: a link may name the
// file where the user keeps it before it is made there.
bool NoFileAt(const CWString& path)
{
    return !FileExists(path) || IsDanglingLink(path);
}

// Writes the settings file where a link at its name points, made or not yet.
int32_t WriteSettingsFile(const CWString& path, const CByteBuffer& bytes)
{
    // A dangling link is written at its target; any other path goes to WriteBytesToFile, which
    // creates missing folders.
    if (IsDanglingLink(path))
        return ReplaceFileAtLinkEnd(path, bytes.Bytes()) ? 1 : 0;
    return WriteBytesToFile(path, bytes);
}

}

void rg_TavenorPeiZhiJiLei::InitMarkers()
{
    // The section start marker includes the CR LF before "[", so FindNextSectionStart never finds
    // a header at the very start of the store.
    SectionStartMarker = Units(u"\r\n[");
    SectionEndMarker = Units(u"]");
    LineBreakMarker = Units(u"\r\n");
}

void rg_TavenorPeiZhiJiLei::ClearCache()
{
    CachedSection.Clear();
    CachedHeaderPos = -1;
    CachedKeyStart = -1;
}

void rg_TavenorPeiZhiJiLei::Close()
{
    IniFile.Close();
    IniBytes.Clear();
    ClearCache();
}

CWString rg_TavenorPeiZhiJiLei::FolderPrefix() const
{
    int32_t separator = IniPath.FindLast(std::u16string_view(&kPathSeparator, 1));
    return IniPath.Left(separator + 1);
}

int32_t rg_TavenorPeiZhiJiLei::Load(const CWString& path, int32_t mode)
{
    // Closing first keeps the bytes and cached offsets of a previous file from mixing with this
    // one.
    Close();
    IniPath = path;
    LoadFailed = 0;
    LoadError = 0;
    OriginalToKeep.Clear();
    bool onDisk = true;
    // onDisk turns false only when the product's settings were read but could not be written under
    // the new name.
    if (mode == 2 && NoFileAt(path))
        onDisk = TakeOverProductSettings(path);
    else
        ReadFile(path, mode);
    if (IniBytes.IsEmpty())
        IniBytes.Append(BomForEncoding(u"UTF-16", 1).Bytes());
    BomLength = StartsWithUtf16Mark(IniBytes) ? 2 : 0;
    // Settings taken over but not yet written under the new name: the next save writes them.
    SavedDigest = onDisk ? Sha1Hex(IniBytes) : CWString();
    return 1;
}

void rg_TavenorPeiZhiJiLei::ReadFile(const CWString& path, int32_t mode)
{
    std::vector<uint8_t> bytes;
    // The error is taken before NoFileAt runs. A missing file is no failure, but an existing file
    // that would not read sets LoadFailed, so TrySave refuses to write over it.
    if (!ReadWholeFile(path, bytes)) {
        const int32_t error = LastSystemError();
        LoadFailed = NoFileAt(path) ? 0 : 1;
        LoadError = LoadFailed != 0 ? error : 0;
        return;
    }
    IniBytes = CByteBuffer(std::move(bytes));
    // Mode 1 converts whatever encoding was detected, UTF-16 included.
    if (mode == 1)
        ConvertToMarkedUtf16(IniBytes);
    // UTF-8 or ANSI text edited in place as UTF-16 would turn into a mix of both.
    if (mode == 2 && !IsUtf16Le(IniBytes))
        TakeOverOtherEncoding();
}

void rg_TavenorPeiZhiJiLei::TakeOverOtherEncoding()
{
    CByteBuffer converted = IniBytes;
    ConvertToMarkedUtf16(converted);
    const bool readable = ReadsAsSettings(Utf16BytesToText(converted.Bytes().subspan(2)));
    // The file is replaced by the first save: what the store cannot hold must survive elsewhere.
    if (!readable || !ConversionIsWhole(IniBytes, converted))
        OriginalToKeep = IniBytes;
    // Unreadable text leaves the store empty, so Load gives it only a mark and no part of the
    // original is edited as settings.
    IniBytes = readable ? std::move(converted) : CByteBuffer();
}

bool rg_TavenorPeiZhiJiLei::KeepOriginal()
{
    // Tries the kept-original name, then numbered variants up to kMaxKeptOriginals. The copy is
    // created under the first name the lambda claims.
    const std::optional<CWString> kept = ClaimFirstFreePath(KeptOriginalPath(IniPath), PathNumbering::AtEnd,
        kMaxKeptOriginals, [this](const CWString& candidate) {
            return ClaimOfMove(CreateFileWithContent(candidate, OriginalToKeep.Bytes()));
        });
    if (!kept)
        return false;
    // Cleared so that later saves over the same file make no second copy.
    OriginalToKeep.Clear();
    ShowMessageBox(u"配置文件无法完整读取，保存设置前已将它原样保存为：\r\n" + *kept, u"信息:",
        MessageStyle::IconInformation);
    return true;
}

bool rg_TavenorPeiZhiJiLei::TakeOverProductSettings(const CWString& path)
{
    CWString productName = ProductNameText();
    std::vector<uint8_t> bytes;
    // Without a path, a product name or a product file there is nothing to take over. Returning
    // true keeps the empty store counted as on disk, so saving it unchanged writes nothing.
    if (path.IsEmpty() || productName.IsEmpty() || !ReadWholeFile(FolderPrefix() + productName + u".ini", bytes))
        return true;
    IniBytes = CByteBuffer(std::move(bytes));
    ConvertToMarkedUtf16(IniBytes);
    // A failed write leaves SavedDigest empty in Load, so the next save tries again.
    return WriteSettingsFile(path, IniBytes) == 1;
}

int32_t rg_TavenorPeiZhiJiLei::Save(const CWString& path)
{
    return TrySave(path).Saved() ? 1 : 0;
}

SettingsSaveResult rg_TavenorPeiZhiJiLei::TrySave(const CWString& path)
{
    CWString target = path.IsEmpty() ? IniPath : path;
    CWString digest = Sha1Hex(IniBytes);
    // An unchanged digest means the file already holds these bytes, so nothing is written and the
    // save succeeds.
    if (digest == SavedDigest)
        return { target };
    // Only the loaded path is protected; saving to another path goes ahead.
    if (LoadFailed != 0 && target == IniPath)
        return { target, SettingsSaveFailure::UnreadableAtStart, LoadError };
    if (!OriginalToKeep.IsEmpty() && target == IniPath && !KeepOriginal())
        return { target, SettingsSaveFailure::OriginalNotKept, LastSystemError() };
    if (WriteSettingsFile(target, IniBytes) != 1)
        return { target, SettingsSaveFailure::WriteFailed, LastSystemError() };
    // The digest moves only after a successful write, so the next save retries a failed one.
    SavedDigest = digest;
    return { target };
}

bool rg_TavenorPeiZhiJiLei::FollowsLineBreak(int32_t offset) const
{
    // A line break is 4 bytes, so an offset below 4 cannot follow one.
    if (offset < 4 || offset > IniBytes.Size())
        return false;
    std::span<const uint8_t> before = IniBytes.Bytes().subspan(static_cast<size_t>(offset - 4), 4);
    return std::ranges::equal(before, LineBreakMarker.Bytes());
}

int32_t rg_TavenorPeiZhiJiLei::FindHeader(const CWString& section, int32_t from) const
{
    CByteBuffer pattern = HeaderPattern(section);
    // A match that does not start a line, such as "[a]" inside a value, is skipped, and the search
    // goes on one byte later.
    for (int32_t match = IniBytes.Find(pattern.Bytes(), from); match != -1;
         match = IniBytes.Find(pattern.Bytes(), match + 1)) {
        if (IsHeaderAt(match))
            return match;
    }
    return -1;
}

rg_TavenorPeiZhiJiLei::SectionPosition rg_TavenorPeiZhiJiLei::FindSection(const CWString& section, int32_t from)
{
    // A hit ignores `from`. A missing section keeps -1, so it is searched again every time.
    if (CachedSection == section && CachedHeaderPos != -1 && CachedKeyStart != -1) {
        CacheHit = 1;
        return { CachedHeaderPos, CachedKeyStart };
    }
    CacheHit = 0;
    CachedSection = section;
    CachedHeaderPos = FindHeader(section, from);
    // The name sits between a 2-byte "[" and a 2-byte "]". For "[ab]" at offset 2, keyStart is 2 +
    // 4 + 3 = 9, the last byte of "]", so the CR LF at 10 that opens the first key line is found.
    CachedKeyStart = CachedHeaderPos == -1 ? -1 : CachedHeaderPos + ByteLength(section) + 3;
    return { CachedHeaderPos, CachedKeyStart };
}

rg_TavenorPeiZhiJiLei::ValueRange rg_TavenorPeiZhiJiLei::FindValue(int32_t keyStart, const CWString& key) const
{
    int32_t line = IniBytes.Find(KeyLinePattern(key).Bytes(), keyStart);
    // A key line with a real header before it belongs to a later section, so the key counts as
    // missing.
    if (line == -1 || FindNextSectionStart(keyStart + 1, line + 3) != -1)
        return {};
    // Skips the CR LF (4 bytes), the key, and "=" (2 bytes). Key "k" found at 20 gives a value
    // that starts at 28.
    int32_t begin = line + 4 + ByteLength(key) + 2;
    int32_t end = IniBytes.Find(LineBreakMarker.Bytes(), begin);
    return { begin, end == -1 ? IniBytes.Size() : end };
}

int32_t rg_TavenorPeiZhiJiLei::FindNextSectionStart(int32_t from, int32_t limit) const
{
    for (;;) {
        int32_t lineStart = IniBytes.Find(SectionStartMarker.Bytes(), from);
        if (lineStart == -1 || lineStart >= limit)
            return -1;
        int32_t open = lineStart + 4;
        int32_t close = IniBytes.Find(SectionEndMarker.Bytes(), open);
        if (close > limit)
            return -1;
        int32_t lineBreak = IniBytes.Find(LineBreakMarker.Bytes(), open);
        // Only a "[" line with its "]" before the next line break is a header. A key line that
        // starts with "[" is skipped, and the search goes on from its "[".
        if (close != -1 && (lineBreak == -1 || lineBreak > close))
            return open;
        from = open;
    }
}

int32_t rg_TavenorPeiZhiJiLei::WriteValue(const CWString& section, const CWString& key, const CWString& value)
{
    rg_HuChiSuoLei::Guard guard(Lock);
    SectionPosition position = FindSection(section, 0);
    for (int32_t tries = 1; position.header == -1; ++tries) {
        int32_t previousLength = IniBytes.Size();
        // A store holding only its mark gets no CR LF before the header, so the header stands
        // where IsHeaderAt accepts it.
        if (IniBytes.Size() > BomLength)
            IniBytes.Append(LineBreakMarker.Bytes());
        IniBytes.Append(HeaderPattern(section).Bytes());
        if (tries == kSectionCreateTries) {
            ShowMessageBox(u"创建配置节出现意外！\r\n\r\n" + section, u"信息:", MessageStyle::IconInformation);
            return -1;
        }
        // Searching from the old end finds the header just appended, not an earlier match that is
        // no header.
        position = FindSection(section, previousLength);
    }
    ValueRange range = FindValue(position.keyStart, key);
    if (range.begin != -1) {
        // Only the value bytes change. The cached header and key start lie before them, so they
        // stay valid.
        IniBytes.Replace(range.begin, range.end - range.begin, Units(value).Bytes());
        return 0;
    }
    // A new key goes at the end of its section, before the line break of the next header.
    CByteBuffer line = Units(u"\r\n" + key + u"=" + value);
    int32_t nextSection = IniBytes.Find(SectionStartMarker.Bytes(), position.keyStart);
    if (nextSection == -1)
        IniBytes.Append(line.Bytes());
    else
        IniBytes.Insert(nextSection, line.Bytes());
    return 0;
}

CWString rg_TavenorPeiZhiJiLei::ReadValue(const CWString& section, const CWString& key, const CWString& defaultValue)
{
    CWString value;
    ReadValueInto(value, section, key, defaultValue);
    return value;
}

void rg_TavenorPeiZhiJiLei::ReadValueInto(CWString& out, const CWString& section, const CWString& key,
    const CWString& defaultValue)
{
    SectionPosition position = FindSection(section, 0);
    ValueRange range = position.header == -1 ? ValueRange {} : FindValue(position.keyStart, key);
    out = range.begin == -1 ? defaultValue : TextOfBytes(IniBytes, range.begin, range.end);
}

int32_t rg_TavenorPeiZhiJiLei::ListEntries(rg_WenBenShuZuLei& keys, const CWString& keyFilter,
    const CWString& keyExclusion, const CWString& sectionName, const CWString& headerFilter,
    const CWString& headerExclusion) const
{
    keys.Clear();
    const CByteBuffer& bytes = IniBytes;
    bool inSection = false;
    for (int32_t start = BomLength; start < bytes.Size() - 1;) {
        int32_t end = bytes.Find(LineBreakMarker.Bytes(), start);
        if (end == -1)
            end = bytes.Size();
        CWString line = TextOfBytes(bytes, start, end);
        start = end + 4;
        // A header line decides whether the keys below it count. Keys before any header never
        // count, since inSection starts false.
        if (!line.IsEmpty() && line.StartsWith(u"[") && line.EndsWith(u"]")) {
            inSection = HeaderPasses(line, sectionName, headerFilter, headerExclusion);
            continue;
        }
        int32_t equals = line.Find(u'=');
        // The filters test the key as written, but the list gets it trimmed.
        if (inSection && equals != -1 && KeyPasses(line.Left(equals), keyFilter, keyExclusion))
            keys.Add(TrimControlAndSpace(line.Left(equals)));
    }
    return keys.Count();
}

int32_t rg_TavenorPeiZhiJiLei::DeleteEntry(const CWString& section, const CWString& key)
{
    rg_HuChiSuoLei::Guard guard(Lock);
    CByteBuffer& bytes = IniBytes;
    int32_t header = FindHeader(section, 0);
    if (header == -1)
        return 1;
    int32_t nextHeader = FindNextSectionStart(header + 4, bytes.Size() - 1);
    // The line break before the next header stays, so the file keeps its shape.
    int32_t sectionEnd = nextHeader == -1 ? bytes.Size() : nextHeader - 4;
    if (key.IsEmpty()) {
        // Deleting a section removes its leading CR LF too, so no empty line is left. A section at
        // the start of the store has no such CR LF.
        int32_t begin = FollowsLineBreak(header) ? header - 4 : header;
        bytes.Remove(begin, sectionEnd - begin);
    } else {
        int32_t line = bytes.Find(KeyLinePattern(key).Bytes(), header);
        if (line == -1 || line >= sectionEnd)
            return 2;
        int32_t lineEnd = bytes.Find(LineBreakMarker.Bytes(), line + 4 + ByteLength(key) + 2);
        // Removes from the key line's leading CR LF up to the next CR LF, or to the end of the
        // store.
        bytes.Remove(line, (lineEnd == -1 ? bytes.Size() : lineEnd) - line);
    }
    // Offsets after the removal moved: a cached one would point into another line.
    ClearCache();
    return 0;
}

CWString HashBytesToHex(const CByteBuffer& bytes, int32_t algorithm, int32_t digestLength)
{
    // Only SHA-1 is hashed, and the buffer must hold its 20 bytes.
    if (algorithm != kCalgSha1 || digestLength < SHA_DIGEST_LENGTH)
        return {};
    static constexpr uint8_t kNothing = 0;
    // Bytes past the 20-byte digest stay zero, so digestLength 24 gives 48 digits ending in eight
    // zeros.
    std::vector<uint8_t> digest(static_cast<size_t>(digestLength), 0);
    SHA1(bytes.IsEmpty() ? &kNothing : bytes.Data(), static_cast<size_t>(bytes.Size()), digest.data());
    static constexpr std::array<char16_t, 16> kHexDigits { u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8',
        u'9', u'A', u'B', u'C', u'D', u'E', u'F' };
    CWString hex;
    for (uint8_t byte : digest) {
        // The high nibble comes first, so 0xAB becomes "AB".
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0F];
    }
    return hex;
}

CWString Sha1Hex(const CByteBuffer& bytes)
{
    return HashBytesToHex(bytes, kCalgSha1, SHA_DIGEST_LENGTH);
}
