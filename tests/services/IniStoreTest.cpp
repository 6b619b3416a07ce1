/*
 * Tests a settings store that holds an INI file as marked UTF-16 bytes and edits them in place:
 * reading and writing values, the cached section position, conversion of other encodings on load,
 * and saves that write only a changed store, leave the old file whole on failure and follow links.
 * Later tests run the entry functions on the program's single store, then check SHA-1 hex and the
 * program folder. Helpers build marked text, fill a store without a file, list a folder tree, and
 * run a body in a forked child under a file-size limit. Each failure is checked by what lies on
 * disk afterwards.
 */
#include "services/ControlBinder.h"
#include "services/IniStore.h"

#include "platform/ProgramFolder.h"
#include "tests/support/HeadlessHost.h"
#include "text/TextConverters.h"

#include "tests/support/TempFolder.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <string>

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// UTF-16 code units as bytes, without a mark.
std::vector<uint8_t> Utf16(std::u16string_view text)
{
    return CByteBuffer::FromTextChars(text).Vector();
}

std::vector<uint8_t> Marked(std::u16string_view text)
{
    std::vector<uint8_t> bytes { 0xFF, 0xFE };
    std::vector<uint8_t> units = Utf16(text);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
}

// The store's text after its byte-order mark.
CWString TextOf(const rg_TavenorPeiZhiJiLei& store)
{
    // BomLength is 0 or 2 here, and the subspan skips exactly that many bytes.
    return Utf16BytesToText(store.IniBytes.Bytes().subspan(static_cast<size_t>(store.BomLength)));
}

// Close runs before the bytes are replaced; BomLength matches the two bytes Marked puts in front.
void Fill(rg_TavenorPeiZhiJiLei& store, std::u16string_view text)
{
    store.Close();
    store.IniBytes = CByteBuffer(Marked(text));
    store.BomLength = 2;
}

// Runs the body in a child process whose files may grow to `bytes` at most,
// so the limit never touches another thread of the test; the body's result is
// the child's exit code.
int RunWithFileSizeLimit(rlim_t bytes, const std::function<int(rlimit saved)>& body)
{
    // In the child, SIGXFSZ is ignored so an oversized write fails with an error; _exit skips
    // atexit handlers and the test framework's teardown; a child that did not exit normally gives
    // -1.
    pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body(saved));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the folder holds, at any depth: "-> target" for a link, "/" for a
// folder, "file" for anything else.
std::map<std::string, std::string> Entries(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    // Paths are relative to the folder; is_symlink is checked first because is_directory follows
    // links, and the iterator does not descend through linked folders.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        entries[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
            : entry.is_directory()         ? "/"
                                           : "file";
    }
    return entries;
}

// Sets the product name for one scope and clears it again, so later tests see none.
class ProductName {
public:
    explicit ProductName(const CWString& name) { SetProductNameText(name); }
    ~ProductName() { SetProductNameText(CWString()); }
};

}

// An empty path gives an empty store; a write returns 0, and the bytes are compared one by one,
// mark included.
TEST(IniStore, WritesIntoAnEmptyStoreByteForByte)
{
    rg_TavenorPeiZhiJiLei store;
    store.Load(u"", 0);
    EXPECT_EQ(store.WriteValue(u"s", u"k", u"v"), 0);
    EXPECT_EQ(store.IniBytes.Vector(),
        (std::vector<uint8_t> { 0xFF, 0xFE, 0x5B, 0, 0x73, 0, 0x5D, 0, 0x0D, 0, 0x0A, 0, 0x6B, 0, 0x3D, 0, 0x76, 0 }));

    store.WriteValue(u"s", u"k2", u"w");
    store.WriteValue(u"t", u"x", u"1");
    store.WriteValue(u"s", u"k3", u"z");
    // New keys go to the end of their section and new sections to the end of the text, with no
    // line break after the last line.
    EXPECT_EQ(TextOf(store), CWString(u"[s]\r\nk=v\r\nk2=w\r\nk3=z\r\n[t]\r\nx=1"));

    store.WriteValue(u"s", u"k", u"longer value");
    store.WriteValue(u"s", u"k2", u"");
    store.WriteValue(u"t", u"x", u"at the very end");
    store.WriteValue(u"t", u"x", u"end");
    // Longer, shorter and empty values shift the rest in place; an empty value reads as empty, not
    // as the default.
    EXPECT_EQ(TextOf(store), CWString(u"[s]\r\nk=longer value\r\nk2=\r\nk3=z\r\n[t]\r\nx=end"));
    EXPECT_EQ(store.ReadValue(u"s", u"k2", u"default"), CWString());
    EXPECT_EQ(store.ReadValue(u"t", u"x", u""), CWString(u"end"));
}

TEST(IniStore, FindsSectionsAndKeysOnlyAtTheStartOfALine)
{
    rg_TavenorPeiZhiJiLei store;
    // "k=[s]" is a value, not a header; "xab" is not the key "ab".
    Fill(store, u"[a]\r\nk=[s]\r\nxab=1\r\n=empty key\r\n[t]\r\nab=2");
    EXPECT_EQ(store.ReadValue(u"s", u"k", u"none"), CWString(u"none"));
    EXPECT_EQ(store.ReadValue(u"a", u"ab", u"none"), CWString(u"none"));
    EXPECT_EQ(store.ReadValue(u"a", u"", u"none"), CWString(u"empty key"));
    EXPECT_EQ(store.ReadValue(u"t", u"ab", u"none"), CWString(u"2"));

    // A key that exists only in the next section is added to this one; the other stays.
    store.WriteValue(u"a", u"ab", u"3");
    store.WriteValue(u"s", u"n", u"4");
    EXPECT_EQ(TextOf(store), CWString(u"[a]\r\nk=[s]\r\nxab=1\r\n=empty key\r\nab=3\r\n[t]\r\nab=2\r\n[s]\r\nn=4"));
    EXPECT_EQ(store.ReadValue(u"t", u"ab", u""), CWString(u"2"));
    EXPECT_EQ(store.ReadValue(u"a", u"ab", u""), CWString(u"3"));
}

TEST(IniStore, KeepsAFileWithoutMarkAsItIsInMode0)
{
    TempFolder temp;
    CWString path = temp.Path(u"plain.ini");
    TempFolder::WriteBytes(path, Utf16(u"[s]\r\nk=v"));
    rg_TavenorPeiZhiJiLei store;
    // Mode 0 adds no mark to an unmarked file, and writes keep it unmarked.
    EXPECT_EQ(store.Load(path, 0), 1);
    EXPECT_EQ(store.BomLength, 0);
    EXPECT_EQ(store.ReadValue(u"s", u"k", u""), CWString(u"v"));
    store.WriteValue(u"s", u"k2", u"w");
    EXPECT_EQ(store.IniBytes.Vector(), Utf16(u"[s]\r\nk=v\r\nk2=w"));
}

TEST(IniStore, CachedSectionStaysRightAcrossWrites)
{
    rg_TavenorPeiZhiJiLei store;
    Fill(store, u"[a]\r\nx=1\r\n[b]\r\ny=2");
    for (int round = 0; round < 3; ++round) {
        store.WriteValue(u"a", u"n" + CWString::FromInt(round), u"value");
        store.WriteValue(u"a", u"x", CWString::FromInt(round));
        // CacheHit 1 means the section was found at the cached place; writing b replaces the
        // cache, and new keys in a must move b's cached place.
        EXPECT_EQ(store.CacheHit, 1);
        store.WriteValue(u"b", u"y", CWString::FromInt(round));
        EXPECT_EQ(store.CacheHit, 0);
    }
    EXPECT_EQ(TextOf(store), CWString(u"[a]\r\nx=2\r\nn0=value\r\nn1=value\r\nn2=value\r\n[b]\r\ny=2"));
}

TEST(IniStore, SaveWritesOnlyAChangedStore)
{
    TempFolder temp;
    CWString path = temp.Path(u"软件配置.ini");
    rg_TavenorPeiZhiJiLei store;
    // A missing file in mode 2 loads as just the mark, and nothing is made on disk.
    store.Load(path, 2);
    EXPECT_EQ(store.IniBytes.Vector(), (std::vector<uint8_t> { 0xFF, 0xFE }));
    EXPECT_EQ(store.BomLength, 2);
    EXPECT_EQ(store.Save(u""), 1);
    EXPECT_FALSE(fs::exists(NativePath(path))) << "nothing changed, nothing written";

    store.WriteValue(u"s", u"k", u"v");
    EXPECT_EQ(store.Save(u""), 1);
    EXPECT_EQ(TempFolder::ReadBytes(path), Marked(u"[s]\r\nk=v"));

    fs::remove(NativePath(path));
    // Writing an equal value leaves the store unchanged, so the removed file is not made again.
    store.WriteValue(u"s", u"k", u"v");
    EXPECT_EQ(store.Save(u""), 1);
    EXPECT_FALSE(fs::exists(NativePath(path))) << "an equal value changes no byte";

    rg_TavenorPeiZhiJiLei reloaded;
    reloaded.Load(path, 2);
    EXPECT_EQ(reloaded.Save(u""), 1);
    EXPECT_FALSE(fs::exists(NativePath(path)));
}

TEST(IniStore, FailedSaveIsRetriedByTheNextSave)
{
    TempFolder temp;
    CWString folder = temp.Path(u"settings");
    CWString path = folder + u"/软件配置.ini";
    // The file where the folder should be makes the first save fail; the store stays changed, so
    // the next save writes.
    TempFolder::WriteBytes(folder, { 'x' }); // a file where the folder should be
    rg_TavenorPeiZhiJiLei store;
    store.Load(path, 2);
    store.WriteValue(u"s", u"k", u"v");
    EXPECT_EQ(store.Save(u""), 0);

    fs::remove(NativePath(folder));
    EXPECT_EQ(store.Save(u""), 1);
    EXPECT_EQ(TempFolder::ReadBytes(path), Marked(u"[s]\r\nk=v"));
}

TEST(IniStore, InterruptedSaveLeavesTheOldFileWhole)
{
    TempFolder temp;
    CWString path = temp.Path(u"软件配置.ini");
    std::vector<uint8_t> old = Marked(u"[s]\r\nk=old");
    TempFolder::WriteBytes(path, old);
    rg_TavenorPeiZhiJiLei store;
    store.Load(path, 2);
    store.WriteValue(u"s", u"k", CWString(500, u'n'));

    // 64 bytes is far below the 500-character value; the child works on its own copy of the store,
    // so the parent checks the file on disk.
    int result = RunWithFileSizeLimit(64, [&](rlimit saved) {
        if (store.Save(u"") != 0)
            return 1;
        if (TempFolder::ReadBytes(path) != old)
            return 2;
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return store.Save(u"") == 1 && TempFolder::ReadBytes(path) == store.IniBytes.Vector() ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "1: failure not reported, 2: old file damaged, 3: not retried";
    EXPECT_EQ(TempFolder::ReadBytes(path), store.IniBytes.Vector());
    // Only the settings file remains: a failed save leaves no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Native()), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST(IniStore, NeverSavesOverASettingsFileItCouldNotRead)
{
    TempFolder temp;
    CWString path = temp.Path(u"软件配置.ini");
    ASSERT_EQ(::mkfifo(NativePath(path).c_str(), 0600), 0);
    rg_TavenorPeiZhiJiLei store;
    // A FIFO at the path cannot be read, so LoadFailed is 1, a save to the same path is refused
    // and the FIFO stays; another path is written.
    store.Load(path, 2);
    EXPECT_EQ(store.LoadFailed, 1);
    store.WriteValue(u"s", u"k", u"v");
    EXPECT_EQ(store.Save(u""), 0);
    EXPECT_TRUE(fs::is_fifo(NativePath(path)));

    CWString elsewhere = temp.Path(u"copy.ini");
    EXPECT_EQ(store.Save(elsewhere), 1);
    EXPECT_EQ(TempFolder::ReadBytes(elsewhere), Marked(u"[s]\r\nk=v"));
}

// A save that cannot write tells the file and why, so the window can tell
// the user: the system's reason, or which of the store's own refusals. A
// link at the file's name is followed, also before its file is made: the
// save makes it where the link points, and the link stays.
TEST(IniStore, AFailedSaveTellsTheFileAndWhy)
{
    const struct {
        const char* name;
        // Makes what stands in the way; gives the settings file's path.
        std::function<CWString(const TempFolder& temp)> prepare;
        // failure names the kind of refusal, error holds the system's error number or the store's
        // own code.
        SettingsSaveFailure failure;
        int32_t error;
        const char* written; // where the saved file lies; none when nothing is written
    } cases[] = {
        { "written", [](const TempFolder& temp) { return temp.Path(u"软件配置.ini"); }, SettingsSaveFailure::None, 0,
            "软件配置.ini" },
        { "a link to a file not made yet",
            [](const TempFolder& temp) {
                fs::create_directory(temp.Native() / "real");
                fs::create_symlink(temp.Native() / "real" / "软件配置.ini", temp.Native() / "软件配置.ini");
                return temp.Path(u"软件配置.ini");
            },
            SettingsSaveFailure::None, 0, "real/软件配置.ini" },
        // Each relative target is taken from its own link's folder, never from the working folder.
        { "relative links in a row to a file not made yet",
            [](const TempFolder& temp) {
                fs::create_directories(temp.Native() / "real");
                fs::create_directories(temp.Native() / "program");
                fs::create_symlink("../elsewhere.ini", temp.Native() / "program" / "软件配置.ini");
                fs::create_symlink("real/软件配置.ini", temp.Native() / "elsewhere.ini");
                return temp.Path(u"program/软件配置.ini");
            },
            SettingsSaveFailure::None, 0, "real/软件配置.ini" },
        { "a file where its folder should be",
            [](const TempFolder& temp) {
                TempFolder::WriteBytes(temp.Path(u"settings"), { 'x' });
                return temp.Path(u"settings/软件配置.ini");
            },
            SettingsSaveFailure::WriteFailed, ENOTDIR, nullptr },
        { "a pipe that could not be read at the start",
            [](const TempFolder& temp) {
                ::mkfifo((temp.Native() / "软件配置.ini").c_str(), 0600);
                return temp.Path(u"软件配置.ini");
            },
            SettingsSaveFailure::UnreadableAtStart, kErrorNotRegularFile, nullptr },
        { "a link into a folder that is missing",
            [](const TempFolder& temp) {
                fs::create_symlink(temp.Native() / "gone" / "软件配置.ini", temp.Native() / "软件配置.ini");
                return temp.Path(u"软件配置.ini");
            },
            SettingsSaveFailure::WriteFailed, ENOENT, nullptr },
        { "a link that leads to itself",
            [](const TempFolder& temp) {
                fs::create_symlink("软件配置.ini", temp.Native() / "软件配置.ini");
                return temp.Path(u"软件配置.ini");
            },
            SettingsSaveFailure::WriteFailed, ELOOP, nullptr },
        // Binary bytes read as no settings; the name of their copy is too long for the file system.
        { "an unreadable file whose copy cannot be made",
            [](const TempFolder& temp) {
                const CWString path = temp.Path() + u"/" + CWString(230, u'a') + u".ini";
                TempFolder::WriteBytes(path, { 1, 2, 3, 'b', 'i', 'n' });
                return path;
            },
            SettingsSaveFailure::OriginalNotKept, ENAMETOOLONG, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        // The host collects messages; none appears in any case, so TrySave and Save leave telling
        // the user to the caller.
        HeadlessHost host;
        ScopedHost scope(host);
        const CWString path = c.prepare(temp);
        // The tree is listed before loading, so only the saved file may be added afterwards.
        std::map<std::string, std::string> entries = Entries(temp.Native());
        rg_TavenorPeiZhiJiLei store;
        store.Load(path, 2);
        EXPECT_EQ(store.IniBytes.Vector(), (std::vector<uint8_t> { 0xFF, 0xFE })) << "an empty store";
        store.WriteValue(u"s", u"k", u"v");
        const SettingsSaveResult result = store.TrySave(u"");
        // The path reported is the one given, not where a link leads.
        EXPECT_EQ(result.path, path);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(store.Save(u""), c.failure == SettingsSaveFailure::None ? 1 : 0);
        EXPECT_TRUE(host.messages.empty());
        if (c.written != nullptr) {
            entries[c.written] = "file";
            EXPECT_EQ(TempFolder::ReadBytes(temp.Path() + u"/" + PathFromNative(c.written)), Marked(u"[s]\r\nk=v"));
        }
        EXPECT_EQ(Entries(temp.Native()), entries) << "links stay as they were, and nothing else is made";
    }
}

// Modes 1 and 2 turn UTF-8, marked UTF-8 and UTF-16BE into marked UTF-16LE, and mode 2 also ANSI;
// unmarked UTF-16LE stays unmarked and mode 0 keeps the bytes as they are.
TEST(IniStore, ConvertsTextOfOtherEncodingsToMarkedUtf16)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t mode;
        std::vector<uint8_t> loaded;
    } cases[] = {
        { "UTF-8 in mode 1", { '[', 's', ']', '\r', '\n', 'k', '=', 0xE4, 0xB8, 0xAD }, 1, Marked(u"[s]\r\nk=中") },
        { "UTF-8 in mode 2", { '[', 's', ']', '\r', '\n', 'k', '=', 0xE4, 0xB8, 0xAD }, 2, Marked(u"[s]\r\nk=中") },
        { "marked UTF-8 in mode 2", { 0xEF, 0xBB, 0xBF, '[', 's', ']' }, 2, Marked(u"[s]") },
        { "ANSI in mode 2", { '[', 's', ']', '\r', '\n', 'k', '=', 0xD6, 0xD0, 0xCE, 0xC4 }, 2, Marked(u"[s]\r\nk=中文") },
        { "UTF-16BE in mode 2", { 0xFE, 0xFF, 0, '[', 0, 's', 0, ']' }, 2, Marked(u"[s]") },
        { "unmarked UTF-16LE in mode 2", Utf16(u"[s]\r\nk=v"), 2, Utf16(u"[s]\r\nk=v") },
        { "marked UTF-16LE in mode 2", Marked(u"[s]"), 2, Marked(u"[s]") },
        { "UTF-8 in mode 0", { '[', 's', ']' }, 0, { '[', 's', ']' } },
    };
    TempFolder temp;
    CWString path = temp.Path(u"软件配置.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::WriteBytes(path, c.file);
        rg_TavenorPeiZhiJiLei store;
        store.Load(path, c.mode);
        EXPECT_EQ(store.IniBytes.Vector(), c.loaded);
        EXPECT_EQ(store.Save(u""), 1);
        // The store is unchanged after loading, so Save writes nothing.
        EXPECT_EQ(TempFolder::ReadBytes(path), c.file) << "loading alone writes nothing";
    }
}

// With its own file missing, the store reads the file named after the product in the same folder,
// converts it and writes it at once to its own path, through the link if one is there.
TEST(IniStore, TakesOverTheProductSettingsFileWhenItsOwnIsMissing)
{
    // A link to a file not made yet is a missing file too: what is taken over goes where it points.
    for (const bool linked : { false, true }) {
        SCOPED_TRACE(linked ? "a link to a file not made yet" : "no file");
        TempFolder temp;
        ProductName product(u"Tavenor·Lumaset");
        CWString path = temp.Path(u"软件配置.ini");
        CWString older = temp.Path(u"Tavenor·Lumaset.ini");
        std::vector<uint8_t> olderBytes { '[', 's', ']', '\r', '\n', 'k', '=', 0xE4, 0xB8, 0xAD };
        TempFolder::WriteBytes(older, olderBytes);
        if (linked)
            fs::create_symlink("elsewhere.ini", NativePath(path));

        rg_TavenorPeiZhiJiLei store;
        store.Load(path, 2);
        EXPECT_EQ(store.IniBytes.Vector(), Marked(u"[s]\r\nk=中"));
        EXPECT_EQ(TempFolder::ReadBytes(path), Marked(u"[s]\r\nk=中"));
        EXPECT_EQ(fs::is_symlink(NativePath(path)), linked);
        EXPECT_EQ(TempFolder::ReadBytes(older), olderBytes) << "the older file stays";
        EXPECT_EQ(store.Save(u""), 1);

        // Once the own file exists, the older one is no longer read.
        TempFolder::WriteBytes(path, Marked(u"[own]"));
        store.Load(path, 2);
        EXPECT_EQ(TextOf(store), CWString(u"[own]"));
    }
}

TEST(IniStore, TakenOverSettingsThatCouldNotBeWrittenAreWrittenByTheNextSave)
{
    TempFolder temp;
    ProductName product(u"Tavenor·Lumaset");
    CWString path = temp.Path(u"软件配置.ini");
    TempFolder::WriteBytes(temp.Path(u"Tavenor·Lumaset.ini"), Marked(u"[s]\r\nk=" + std::u16string(100, u'v')));
    // 16 bytes makes the take-over write fail, but the store keeps the 100-character value and
    // stays changed, so the save after the limit is lifted writes it.
    int result = RunWithFileSizeLimit(16, [&](rlimit saved) {
        rg_TavenorPeiZhiJiLei store;
        store.Load(path, 2);
        if (FileExists(path) || store.ReadValue(u"s", u"k", u"").Length() != 100)
            return 1;
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return store.Save(u"") == 1 && TempFolder::ReadBytes(path) == store.IniBytes.Vector() ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: not taken over or written half, 2: not written by the save";
}

// The entry functions work on the program's one store, left fresh for the next test.
class GlobalStore : public ::testing::Test {
protected:
    void TearDown() override { store.Reset(); }

    // A reference to the one store the entry functions use; TearDown resets it so no test sees
    // another's text.
    rg_TavenorMFCZuJianPeiZhiLei& store = SettingsStore();
};

class DeleteEntry : public GlobalStore {
protected:
    void SetUp() override { Fill(store, u"[a]\r\nx=1\r\n[b]\r\ny=2\r\nw=3\r\n[c]\r\nz=3"); }
};

TEST_F(DeleteEntry, RemovesAWholeSectionAndLaterWritesLandRight)
{
    struct Write {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    struct Case {
        const char16_t* section;
        const char16_t* afterDelete;
        std::vector<Write> writes;
        const char16_t* final;
    } cases[] = {
        // The first section goes from its "[" on: the mark stays, the text begins with a line break.
        { u"a", u"\r\n[b]\r\ny=2\r\nw=3\r\n[c]\r\nz=3", { { u"b", u"y", u"22" }, { u"a", u"x", u"1" } },
            u"\r\n[b]\r\ny=22\r\nw=3\r\n[c]\r\nz=3\r\n[a]\r\nx=1" },
        // A middle section goes with the line break before it; the one before the next header stays.
        { u"b", u"[a]\r\nx=1\r\n[c]\r\nz=3", { { u"c", u"z", u"33" }, { u"c", u"n", u"4" }, { u"a", u"m", u"5" } },
            u"[a]\r\nx=1\r\nm=5\r\n[c]\r\nz=33\r\nn=4" },
        { u"c", u"[a]\r\nx=1\r\n[b]\r\ny=2\r\nw=3", { { u"b", u"v", u"6" }, { u"c", u"z", u"7" } },
            u"[a]\r\nx=1\r\n[b]\r\ny=2\r\nw=3\r\nv=6\r\n[c]\r\nz=7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CWString(c.section).ToUtf8());
        // SetUp runs again for each case, so each deletion starts from the full text.
        SetUp();
        // Section c cached first: its offset moves with the removal.
        EXPECT_EQ(store.ReadValue(u"c", u"z", u""), CWString(u"3"));
        // An empty key removes the whole section; 0 means removed.
        EXPECT_EQ(DeleteConfigEntry(c.section, u""), 0);
        EXPECT_EQ(store.IniBytes.Vector(), Marked(c.afterDelete));
        for (const Write& write : c.writes)
            store.WriteValue(write.section, write.key, write.value);
        EXPECT_EQ(TextOf(store), CWString(c.final));
    }
}

TEST_F(DeleteEntry, RemovesOneKeyOfItsOwnSection)
{
    EXPECT_EQ(store.ReadValue(u"b", u"w", u""), CWString(u"3"));
    // A deleted key takes its line with it; 1 means no such section, 2 no such key in it.
    EXPECT_EQ(DeleteConfigEntry(u"b", u"y"), 0);
    EXPECT_EQ(DeleteConfigEntry(u"c", u"z"), 0);
    EXPECT_EQ(TextOf(store), CWString(u"[a]\r\nx=1\r\n[b]\r\nw=3\r\n[c]"));
    store.WriteValue(u"b", u"w", u"30");
    EXPECT_EQ(TextOf(store), CWString(u"[a]\r\nx=1\r\n[b]\r\nw=30\r\n[c]"));

    EXPECT_EQ(DeleteConfigEntry(u"none", u"x"), 1);
    EXPECT_EQ(DeleteConfigEntry(u"a", u"w"), 2) << "w lies in the next section";
    EXPECT_EQ(TextOf(store), CWString(u"[a]\r\nx=1\r\n[b]\r\nw=30\r\n[c]"));
}

TEST_F(GlobalStore, ListsTheKeysOfMatchingSections)
{
    // The key " 1名称 " is trimmed, and the line without '=' is no key.
    Fill(store,
        u"[浏览_收藏夹]\r\n 1名称 =a\r\n1路径=/a\r\nno key line\r\n2名称=b\r\n"
        u"[其他]\r\n3名称=c\r\n[浏览_收藏夹2]\r\n4名称=d");
    rg_WenBenShuZuLei keys;
    keys.Add(u"stale");
    // The array is cleared before filling; the section text picks 浏览_收藏夹 but not 浏览_收藏夹2, and keys
    // come in file order.
    EXPECT_EQ(ListConfigEntries(keys, u"名称", u"", u"浏览_收藏夹", u"", u""), 2);
    EXPECT_EQ(keys[0], CWString(u"1名称"));
    EXPECT_EQ(keys[1], CWString(u"2名称"));

    EXPECT_EQ(ListConfigEntries(keys, u"", u"路径", u"", u"收藏夹", u"2]"), 2);
    EXPECT_EQ(ListConfigEntries(keys, u"", u"", u"", u"", u""), 5);
    EXPECT_EQ(keys[4], CWString(u"4名称"));
    EXPECT_EQ(ListConfigEntries(keys, u"", u"", u"没有", u"", u""), 0);
    EXPECT_EQ(keys.Count(), 0);
}

TEST(Sha1Hex, IsTheStandardDigestInUppercaseHex)
{
    // The expected texts are the SHA-1 digests of empty input and of "abc".
    EXPECT_EQ(Sha1Hex(CByteBuffer()), CWString(u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    EXPECT_EQ(Sha1Hex(CByteBuffer { 'a', 'b', 'c' }), CWString(u"A9993E364706816ABA3E25717850C26C9CD0D89D"));
    // Neither id and length pair here gives a digest; each returns an empty text.
    EXPECT_EQ(HashBytesToHex(CByteBuffer { 'a' }, 0x8004, 19), CWString());
    EXPECT_EQ(HashBytesToHex(CByteBuffer { 'a' }, 0x8003, 16), CWString()) << "only SHA-1 is known";
}

TEST(ProgramFolder, IsTheWritableExecutableFolderUnlessSet)
{
    CWString detected = ProgramFolder();
    EXPECT_TRUE(detected.EndsWith(u"/"));
    // The detected folder is the running executable's folder; SetProgramFolder adds a trailing
    // '/', and an empty text returns to detection.
    EXPECT_EQ(NativePath(detected), fs::read_symlink("/proc/self/exe").parent_path() / "");
    SetProgramFolder(u"/tmp/elsewhere");
    EXPECT_EQ(ProgramFolder(), CWString(u"/tmp/elsewhere/"));
    SetProgramFolder(u"");
    EXPECT_EQ(ProgramFolder(), detected);
}

TEST(IniStore, EveryShapeOfSettingsFileKeepsItsBytesAfterLoadWriteAndSave)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        // Whether the store takes the file over whole, so that it needs no copy.
        bool whole;
    };
    // Puts a mark of another encoding in front of the given bytes.
    auto after = [](std::vector<uint8_t> mark, std::vector<uint8_t> bytes) {
        mark.insert(mark.end(), bytes.begin(), bytes.end());
        return mark;
    };
    const Case cases[] = {
        { "unmarked UTF-16LE that starts with Chinese", Utf16(u"中=1\r\n[s]\r\nk=v"), true },
        { "unmarked UTF-16LE that starts with a Chinese section", Utf16(u"[设置]\r\n名称=值\r\n[s]\r\nk=v"), true },
        { "UTF-16LE behind a UTF-8 mark", after({ 0xEF, 0xBB, 0xBF }, Utf16(u"[s]\r\nk=v")), false },
        { "UTF-16LE behind a UTF-16BE mark", after({ 0xFE, 0xFF }, Utf16(u"[s]\r\nk=v")), false },
        { "binary bytes", { 0x00, 0x01, 0xFF, 0x80, 0x3D, 0x00, 0x9C, 0x07, 0x5B, 0x00, 0xC3 }, false },
        { "ANSI with a byte that is no character", { '[', 's', ']', '\r', '\n', 'k', '=', 0xD6, 0xD0, 0x81, 0x7F }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        HeadlessHost host;
        ScopedHost installed(host);
        CWString path = temp.Path(u"软件配置.ini");
        // A copy with this name already exists, so a new copy must take the next free name, ending
        // in "2".
        CWString kept = path + u".无法完整读取的原文件";
        TempFolder::WriteBytes(path, c.file);
        // A copy kept by an earlier start is never replaced.
        TempFolder::WriteBytes(kept, { 'o', 'l', 'd' });

        rg_TavenorPeiZhiJiLei store;
        store.Load(path, 2);
        EXPECT_EQ(store.WriteValue(u"新", u"键", u"值"), 0);
        EXPECT_EQ(store.Save(u""), 1);
        rg_TavenorPeiZhiJiLei reloaded;
        reloaded.Load(path, 2);
        EXPECT_EQ(reloaded.ReadValue(u"新", u"键", u""), CWString(u"值"));
        EXPECT_EQ(TempFolder::ReadBytes(kept), (std::vector<uint8_t> { 'o', 'l', 'd' }));
        // Unmarked UTF-16LE is taken over whole: the old bytes stay a prefix, no copy is made and
        // no message shown.
        if (c.whole) {
            std::vector<uint8_t> saved = TempFolder::ReadBytes(path);
            ASSERT_GE(saved.size(), c.file.size());
            EXPECT_TRUE(std::equal(c.file.begin(), c.file.end(), saved.begin())) << "the file grew by the new key only";
            EXPECT_EQ(reloaded.ReadValue(u"s", u"k", u"missing"), CWString(u"v"));
            EXPECT_TRUE(host.messages.empty());
            EXPECT_FALSE(FileExists(kept + u"2"));
            continue;
        }
        // Every other shape is copied once, beside the file, and one message with the copy's path
        // is shown.
        EXPECT_EQ(TempFolder::ReadBytes(kept + u"2"), c.file) << "the original bytes are kept beside the file";
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, CWString(u"信息:"));
        EXPECT_NE(host.messages[0].text.Find(kept + u"2"), -1) << host.messages[0].text.ToUtf8();
        // Later saves write the settings only: the copy is made once.
        EXPECT_EQ(store.WriteValue(u"新", u"键", u"另一个值"), 0);
        EXPECT_EQ(store.Save(u""), 1);
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_FALSE(FileExists(kept + u"3"));
    }
}
