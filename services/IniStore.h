#pragma once

#include "platform/Arrays.h"
#include "platform/BaseObject.h"
#include "platform/CByteBuffer.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"
#include "platform/Mutex.h"
#include "services/FileFunctions.h"
#include "services/SettingsSaveResult.h"

#include <cstdint>
#include <string_view>

// The settings file held in memory as one UTF-16LE byte string: "[section]"
// header lines and "key=value" lines separated by CR LF, no CR LF at the end,
// names and values compared byte for byte. Lookups and edits work on the bytes
// in place, so every line the store does not touch keeps its exact bytes, and
// the file is written whole, and only when its content changed.
class rg_TavenorPeiZhiJiLei : public Object<rg_TavenorPeiZhiJiLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorPeiZhiJiLei";

    rg_TavenorPeiZhiJiLei() { InitMarkers(); }

    // Reads the file into the store (a missing file, or a link that leads to
    // none yet, gives an empty store).
    // Mode 0 takes the bytes as they are; mode 1 converts any encoding to
    // UTF-16LE with FF FE; mode 2 keeps UTF-16LE (marked or not) as it is,
    // converts any other encoding, and when the file is missing takes over the
    // settings of the file named after the product in the same folder. A file
    // that mode 2 cannot take over whole is kept as it was, beside itself, by
    // the first save over it. Always 1.
    int32_t Load(const CWString& path, int32_t mode);
    // Writes the store whole to the path (empty: the loaded path), only when
    // its content changed since it was last loaded or written. 1 when nothing
    // had to be written or the file was written, 0 when writing failed or
    // would replace a settings file that could not be read. The file is
    // replaced atomically: it never ends up half-written. A link at the path
    // is written through, also one that leads to no file yet: the file is
    // made where it points.
    int32_t Save(const CWString& path);
    // The same save, with the file it was meant for and why it wrote
    // nothing where it had something to write.
    [[nodiscard]] SettingsSaveResult TrySave(const CWString& path);
    // Empties the store and forgets the cached section; the path and the
    // digest stay until the next Load.
    void Close();

    // Sets the key's value in the section, adding the key at the end of the
    // section and the section at the end of the file when missing. 0 on
    // success, -1 when the section could not be created.
    int32_t WriteValue(const CWString& section, const CWString& key, const CWString& value);
    // The stored value, or the default when the section or the key is missing.
    CWString ReadValue(const CWString& section, const CWString& key, const CWString& defaultValue);
    void ReadValueInto(CWString& out, const CWString& section, const CWString& key, const CWString& defaultValue);

    // The keys of the store, in file order, trimmed of code points 0-32. A
    // section counts when its header line (brackets included) contains
    // `headerFilter` and not `headerExclusion` and its name is `sectionName`;
    // a key when it contains `keyFilter` and not `keyExclusion`. An empty text
    // tests nothing; every test is ordinal. Replaces `keys`; returns their number.
    int32_t ListEntries(rg_WenBenShuZuLei& keys, const CWString& keyFilter, const CWString& keyExclusion,
        const CWString& sectionName, const CWString& headerFilter, const CWString& headerExclusion) const;
    // Removes the key's line, or with an empty key the whole section. 0
    // removed, 1 section not found, 2 key not found in it.
    int32_t DeleteEntry(const CWString& section, const CWString& key);

    // The offset of the "[" of the next header line after a CR LF at or after
    // `from`, before `limit`; -1 when none.
    int32_t FindNextSectionStart(int32_t from, int32_t limit) const;
    void InitMarkers();

    CByteBuffer IniBytes;
    rg_TavenorWenJianDouXieLei IniFile;
    CWString IniPath;
    CWString CachedSection;
    int32_t CachedHeaderPos = -1;
    int32_t CachedKeyStart = -1;
    int32_t CacheHit = 0;
    int32_t BomLength = 0;
    CWString SavedDigest;
    CByteBuffer SectionStartMarker;
    CByteBuffer SectionEndMarker;
    CByteBuffer LineBreakMarker;
    rg_HuChiSuoLei Lock;
    // 1 when the file at IniPath existed but could not be read: saving over it
    // would replace the user's settings by whatever this store holds.
    int32_t LoadFailed = 0;
    // Why it could not be read, as errno told it; 0 when it was.
    int32_t LoadError = 0;
    // The bytes of a loaded file that the store could not take over whole;
    // they are copied beside it before anything is written over it.
    CByteBuffer OriginalToKeep;

    FRAME_FIELDS(IniBytes, IniFile, IniPath, CachedSection, CachedHeaderPos, CachedKeyStart, CacheHit, BomLength,
        SavedDigest, SectionStartMarker, SectionEndMarker, LineBreakMarker, Lock, LoadFailed, LoadError, OriginalToKeep)

protected:
    // The folder of IniPath with its separator; empty when the path names no folder.
    CWString FolderPrefix() const;

private:
    // Byte offsets of a section's "[" and of where its key search starts; -1: none.
    struct SectionPosition {
        int32_t header = -1;
        int32_t keyStart = -1;
    };
    // The bytes of a value; begin -1 when the key is missing.
    struct ValueRange {
        int32_t begin = -1;
        int32_t end = -1;
    };

    // The section's position, from the cache or searched from `from`.
    SectionPosition FindSection(const CWString& section, int32_t from);
    ValueRange FindValue(int32_t keyStart, const CWString& key) const;
    // The offset of the section's header line, searching from `from`; -1 when none.
    int32_t FindHeader(const CWString& section, int32_t from) const;
    bool FollowsLineBreak(int32_t offset) const;
    bool IsHeaderAt(int32_t offset) const { return offset < BomLength + 4 || FollowsLineBreak(offset); }
    void ClearCache();
    void ReadFile(const CWString& path, int32_t mode);
    // Converts a file of another encoding; what cannot be converted whole, or
    // read as settings at all, is kept aside.
    void TakeOverOtherEncoding();
    // Copies OriginalToKeep beside the file and tells the user where; false
    // when no copy could be made.
    bool KeepOriginal();
    bool TakeOverProductSettings(const CWString& path);
};

// The digest of the bytes as two uppercase hexadecimal digits per byte, for a
// buffer of `digestLength` bytes; empty for an unknown algorithm or a length
// too small for its digest.
CWString HashBytesToHex(const CByteBuffer& bytes, int32_t algorithm, int32_t digestLength);
// The SHA-1 digest as 40 uppercase hexadecimal digits.
CWString Sha1Hex(const CByteBuffer& bytes);
