/*
 * Tests the typed settings class over a settings file in a fresh temporary folder. Text, boolean
 * and integer values go into the current section. Long texts go to side files in an "ini" folder
 * beside the settings file. A checksum record keyed by section and key lets a write skip a text
 * that matches what was last written or read. The fixture loads 软件配置.ini and selects section S
 * before each test.
 */
#include "services/TypedSettings.h"

#include "tests/support/TempFolder.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class TypedSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temporary folder, so no settings or side files carry over between
        // tests.
        settings.Load(temp.Path(u"软件配置.ini"), 2);
        settings.CurrentSection = u"S";
    }

    // Asks the settings for the side-file name, so the tests do not rebuild the naming rule.
    bool SideFileExists(const CWString& key) const { return fs::exists(NativePath(settings.SideFilePath(key))); }

    TempFolder temp;
    rg_TavenorPeiZhiLei settings;
};

}

TEST_F(TypedSettings, TextKeepsItsLineBreaksAsRecordSeparators)
{
    EXPECT_EQ(settings.WriteText(u"t", u"a\r\nb\rc\nd"), 1);
    // Only the CR LF pair is stored as \x1E; a lone CR or LF is kept as it is. ReadText turns \x1E
    // back into CR LF, and it does so in the default too.
    EXPECT_EQ(settings.ReadValue(u"S", u"t", u""), CWString(u"a\x1E" u"b\rc\nd"));
    EXPECT_EQ(settings.ReadText(u"t", u""), CWString(u"a\r\nb\rc\nd"));
    EXPECT_EQ(settings.ReadText(u"missing", u"x\x1Ey"), CWString(u"x\r\ny"));

    settings.CurrentSection = u"T";
    // Reads are bound to CurrentSection, and section T has no key t, so the default comes back.
    EXPECT_EQ(settings.ReadText(u"t", u"other section"), CWString(u"other section"));
}

TEST_F(TypedSettings, BooleansAreTrueOnlyFor真)
{
    settings.WriteBool(u"yes", true);
    settings.WriteBool(u"no", false);
    settings.WriteText(u"one", u"1");
    settings.WriteText(u"empty", u"");
    EXPECT_EQ(settings.ReadValue(u"S", u"yes", u""), CWString(u"真"));
    EXPECT_EQ(settings.ReadValue(u"S", u"no", u""), CWString(u"假"));
    EXPECT_TRUE(settings.ReadBool(u"yes", false));
    // "1" and the empty text read as false even with a true default; the default applies only to a
    // missing key.
    for (const char16_t* key : { u"no", u"one", u"empty" })
        EXPECT_FALSE(settings.ReadBool(key, true)) << CWString(key).ToUtf8();
    EXPECT_TRUE(settings.ReadBool(u"missing", true));
    EXPECT_FALSE(settings.ReadBool(u"missing", false));
}

TEST_F(TypedSettings, IntegersReadTheLeadingDecimalNumber)
{
    // Written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    settings.WriteInt(u"negative", -2147483647 - 1);
    EXPECT_EQ(settings.ReadValue(u"S", u"negative", u""), CWString(u"-2147483648"));
    struct Case {
        const char16_t* stored;
        int32_t read;
    } cases[] = { { u" 42", 42 }, { u"12abc", 12 }, { u"x", 0 }, { u"", 0 }, { u"-7", -7 }, { u"+8", 8 } };
    for (const Case& c : cases) {
        settings.WriteText(u"n", c.stored);
        EXPECT_EQ(settings.ReadInt(u"n", 99), c.read) << CWString(c.stored).ToUtf8();
    }
    EXPECT_EQ(settings.ReadInt(u"negative", 0), -2147483647 - 1);
    EXPECT_EQ(settings.ReadInt(u"missing", 99), 99);
}

TEST(SideFilePath, LiesInTheIniFolderBesideTheSettingsFile)
{
    // The side file lies in "ini" inside the settings file's folder, named by the file stem and
    // then [section]key. A stem of 软件配置 adds nothing, with or without .ini. For example,
    // /p/other.ini with S and K gives /p/ini/other[S]K; an empty path gives an empty name.
    struct Case {
        const char16_t* settingsPath;
        const char16_t* sideFile;
    } cases[] = {
        { u"/p/软件配置.ini", u"/p/ini/[S]K" },
        { u"/p/other.ini", u"/p/ini/other[S]K" },
        { u"/p/软件配置", u"/p/ini/[S]K" },
        { u"/软件配置.ini", u"/ini/[S]K" },
        { u"软件配置.ini", u"ini/[S]K" },
        { u"", u"" },
    };
    rg_TavenorPeiZhiLei settings;
    settings.CurrentSection = u"S";
    for (const Case& c : cases) {
        // IniPath is set directly, so no Load is needed for naming.
        settings.IniPath = c.settingsPath;
        EXPECT_EQ(settings.SideFilePath(u"K"), CWString(c.sideFile)) << CWString(c.settingsPath).ToUtf8();
    }
}

TEST_F(TypedSettings, LongTextGoesToItsSideFileOnlyWhenChanged)
{
    CWString path = temp.Path(u"ini/[S]K");
    ASSERT_EQ(settings.SideFilePath(u"K"), path);
    // The text is stored as UTF-16 little-endian without a byte order mark, and the "ini" folder
    // is created for it.
    EXPECT_EQ(settings.WriteLongText(u"K", u"abc"), 1);
    EXPECT_EQ(TempFolder::ReadBytes(path), (std::vector<uint8_t> { 0x61, 0, 0x62, 0, 0x63, 0 }));
    // The checksum is recorded under section plus key ("SK"); the text itself is not put into the
    // settings file.
    EXPECT_EQ(settings.SideFileChecksums.Find(u"SK")->ToUtf8(), "160566870");
    EXPECT_EQ(settings.ReadValue(u"S", u"K", u"not in the settings file"), CWString(u"not in the settings file"));

    // Removing the file shows whether the next write happens: the same text matches the recorded
    // checksum, so nothing is written even though the file is gone.
    fs::remove(NativePath(path));
    EXPECT_EQ(settings.WriteLongText(u"K", u"abc"), 1);
    EXPECT_FALSE(fs::exists(NativePath(path))) << "the same text is not written again";
    EXPECT_EQ(settings.WriteLongText(u"K", u"a\r\nb"), 1);
    EXPECT_EQ(TempFolder::ReadBytes(path), CByteBuffer::FromTextChars(u"a\r\nb").Vector());
}

TEST_F(TypedSettings, ReadingALongTextRecordsWhatIsOnDisk)
{
    CWString path = temp.Path(u"ini/[S]K");
    ASSERT_TRUE(CreateDirectoryPath(temp.Path(u"ini")));
    TempFolder::WriteBytes(path, CByteBuffer::FromTextChars(u"stored\r\ntext").Vector());
    // Reading records the checksum of what is on disk, so writing the same text back writes
    // nothing.
    EXPECT_EQ(settings.ReadLongText(u"K", u"default"), CWString(u"stored\r\ntext"));
    fs::remove(NativePath(path));
    EXPECT_EQ(settings.WriteLongText(u"K", u"stored\r\ntext"), 1);
    EXPECT_FALSE(fs::exists(NativePath(path))) << "writing back what was read writes nothing";

    // An existing empty file yields the empty text, not the default.
    TempFolder::WriteBytes(path, {});
    EXPECT_EQ(settings.ReadLongText(u"K", u"default"), CWString()) << "an existing empty file is an empty text";
}

TEST_F(TypedSettings, AMissingSideFileReadsAsTheDefault)
{
    // A missing file yields the default and counts as holding it: writing the default back writes
    // nothing, while writing a different text creates the file.
    EXPECT_EQ(settings.ReadLongText(u"K", u"x"), CWString(u"x"));
    EXPECT_EQ(settings.WriteLongText(u"K", u"x"), 1);
    EXPECT_FALSE(SideFileExists(u"K")) << "the unchanged default is not written";
    EXPECT_EQ(settings.ReadLongText(u"E", u""), CWString());
    EXPECT_EQ(settings.WriteLongText(u"E", u"new"), 1);
    EXPECT_TRUE(SideFileExists(u"E"));
}

TEST_F(TypedSettings, FailedSideFileWriteIsRetried)
{
    // A plain file named ini blocks the folder, so the write returns 0 and records no checksum.
    // After the file is removed, the same text is therefore written.
    TempFolder::WriteBytes(temp.Path(u"ini"), { 'x' }); // a file where the folder should be
    EXPECT_EQ(settings.WriteLongText(u"K", u"text"), 0);
    fs::remove(temp.Native() / "ini");
    EXPECT_EQ(settings.WriteLongText(u"K", u"text"), 1);
    EXPECT_TRUE(SideFileExists(u"K"));
}

TEST(TypedSettingsWithoutPath, KeepNoSideFiles)
{
    rg_TavenorPeiZhiLei settings;
    // With an empty path there is no side-file name: reads give the default, writes return 0, and
    // nothing appears at /ini.
    settings.Load(u"", 2);
    settings.CurrentSection = u"S";
    EXPECT_EQ(settings.ReadLongText(u"K", u"default"), CWString(u"default"));
    EXPECT_EQ(settings.WriteLongText(u"K", u"changed"), 0);
    EXPECT_FALSE(fs::exists("/ini"));
}

TEST(TypedSettingsFrame, ComparesTheSectionButNotTheSideFileRecord)
{
    rg_TavenorPeiZhiLei settings;
    settings.CurrentSection = u"S";
    settings.WriteText(u"k", u"v");
    // The clone keeps the class name and the base class. IsEqual ignores SideFileChecksums but
    // sees CurrentSection.
    auto copy = settings.Clone();
    EXPECT_EQ(copy->GetClassInfo().name, "rg_Tavenor_MingLingJi::rg_TavenorPeiZhiLei");
    EXPECT_TRUE(copy->IsKindOf<rg_TavenorPeiZhiJiLei>());
    auto& typed = static_cast<rg_TavenorPeiZhiLei&>(*copy);
    EXPECT_TRUE(settings.IsEqual(typed));
    EXPECT_EQ(typed.ReadText(u"k", u""), CWString(u"v"));
    // Cloning leaves the original able to read its own values.
    EXPECT_EQ(settings.ReadText(u"k", u""), CWString(u"v"));
    typed.SideFileChecksums.Set(u"SK", u"1");
    EXPECT_TRUE(settings.IsEqual(typed));
    typed.CurrentSection = u"T";
    EXPECT_FALSE(settings.IsEqual(typed));
}
