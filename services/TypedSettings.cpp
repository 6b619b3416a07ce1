/*
 * Converts typed values to and from the text stored in the current section. It also keeps long
 * texts in side files, remembering a checksum of each so unchanged files are not rewritten. Short
 * values go through the base store's ReadValue and WriteValue with CurrentSection. ReadLongText
 * and WriteLongText share SideFilePath for the file location and ChecksumKey for the entry in
 * SideFileChecksums. A write is skipped when its text hashes the same as the last text read or
 * written for that key.
 */
#include "services/TypedSettings.h"

#include "platform/FileSystem.h"
#include "services/FileFunctions.h"
#include "text/PathFunctions.h"
#include "text/TextConverters.h"

#include <vector>

namespace {

// Replaces each CR LF pair so a multi-line text fits on one line of the settings file. A lone CR
// or LF is not converted.
constexpr char16_t kStoredLineBreak = u'\x1E';
constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kTrue = u"真";
constexpr std::u16string_view kFalse = u"假";
constexpr std::u16string_view kOwnSettingsName = u"软件配置";

CWString ChecksumText(const CByteBuffer& content)
{
    return CWString::FromInt(content.Hash());
}

}

bool rg_TavenorPeiZhiLei::IsEqual(const CBaseObject& other) const
{
    // What was read from side files is bookkeeping, not part of the settings.
    return rg_TavenorPeiZhiJiLei::IsEqual(other)
        && CurrentSection == static_cast<const rg_TavenorPeiZhiLei&>(other).CurrentSection;
}

CWString rg_TavenorPeiZhiLei::ReadText(const CWString& key, const CWString& defaultText)
{
    CWString text;
    ReadValueInto(text, CurrentSection, key, defaultText);
    text.ReplaceText(std::u16string_view(&kStoredLineBreak, 1), kLineBreak);
    return text;
}

int32_t rg_TavenorPeiZhiLei::WriteText(const CWString& key, const CWString& text)
{
    CWString stored = text;
    stored.ReplaceText(kLineBreak, std::u16string_view(&kStoredLineBreak, 1));
    // WriteValue gives 0 on success, and this turns it into the 1-on-success result of these
    // setters.
    return WriteValue(CurrentSection, key, stored) == 0 ? 1 : 0;
}

int32_t rg_TavenorPeiZhiLei::ReadInt(const CWString& key, int32_t defaultValue)
{
    // The default goes in as text, so a missing key gives the default back through ToInt.
    return ReadValue(CurrentSection, key, CWString::FromInt(defaultValue)).ToInt();
}

int32_t rg_TavenorPeiZhiLei::WriteInt(const CWString& key, int32_t value)
{
    return WriteValue(CurrentSection, key, CWString::FromInt(value)) == 0 ? 1 : 0;
}

bool rg_TavenorPeiZhiLei::ReadBool(const CWString& key, bool defaultValue)
{
    // A default of true passes "真" through and reads as true. Any stored text other than exactly
    // "真" reads as false.
    return ReadValue(CurrentSection, key, CWString(defaultValue ? kTrue : kFalse)) == CWString(kTrue);
}

int32_t rg_TavenorPeiZhiLei::WriteBool(const CWString& key, bool value)
{
    return WriteValue(CurrentSection, key, CWString(value ? kTrue : kFalse)) == 0 ? 1 : 0;
}

CWString rg_TavenorPeiZhiLei::SideFilePrefix() const
{
    CWString baseName = GetPathBaseName(IniPath);
    // The program's own settings file gets no prefix, so its side files are named just
    // "[section]key".
    return baseName == CWString(kOwnSettingsName) ? CWString() : baseName;
}

CWString rg_TavenorPeiZhiLei::ChecksumKey(const CWString& key) const
{
    // The prefix and section keep equal keys of different settings files or sections from sharing
    // a checksum.
    return SideFilePrefix() + CurrentSection + key;
}

CWString rg_TavenorPeiZhiLei::SideFilePath(const CWString& key) const
{
    // Without a settings path the side files would land in the root folder.
    if (IniPath.IsEmpty())
        return {};
    CWString path = FolderPrefix() + u"ini";
    path += kPathSeparator;
    return path + SideFilePrefix() + u"[" + CurrentSection + u"]" + key;
}

CWString rg_TavenorPeiZhiLei::ReadLongText(const CWString& key, const CWString& defaultText)
{
    CWString path = SideFilePath(key);
    std::vector<uint8_t> bytes;
    // A failed read counts as empty content.
    CByteBuffer content(ReadWholeFile(path, bytes) ? std::move(bytes) : std::vector<uint8_t> {});
    // The default is used only when the file is absent and the default is not empty. An existing
    // empty file reads as empty text.
    if (content.IsEmpty() && !defaultText.IsEmpty() && !FileExists(path)) {
        // The default is hashed as the same UTF-16 bytes WriteLongText hashes. Writing the default
        // back then matches this checksum and skips the file.
        SideFileChecksums.Set(ChecksumKey(key), ChecksumText(CByteBuffer::FromTextChars(defaultText)));
        return defaultText;
    }
    // Recorded even for empty content, so writing back the text just read is skipped.
    SideFileChecksums.Set(ChecksumKey(key), ChecksumText(content));
    return Utf16BytesToText(content.Bytes());
}

int32_t rg_TavenorPeiZhiLei::WriteLongText(const CWString& key, const CWString& text)
{
    CByteBuffer content = CByteBuffer::FromTextChars(text);
    CWString checksum = ChecksumText(content);
    CWString checksumKey = ChecksumKey(key);
    const CWString* recorded = SideFileChecksums.Find(checksumKey);
    // Same hash as the last text read or written for this key, so the file already holds it.
    if (recorded && *recorded == checksum)
        return 1;
    CWString path = SideFilePath(key);
    // On failure the checksum is left as it was, so the next write with this text does not match
    // and tries again.
    if (path.IsEmpty() || WriteBytesToFile(path, content) != 1)
        return 0;
    SideFileChecksums.Set(checksumKey, checksum);
    return 1;
}
