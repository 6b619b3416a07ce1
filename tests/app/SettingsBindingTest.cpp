/*
 * Checks how the window's options reach the settings file and come back from it. ChangeEverything
 * moves every option control off its default and ExpectEverythingChanged checks the same values
 * after a restart; both walk OptionControls() and branch on each control's kind. ReadSettings and
 * WriteSettings convert between the file's bytes (a 0xFF 0xFE mark, then UTF-16LE) and text, so
 * tests can cut a section out or write a file by hand before Start() loads it. The remaining tests
 * cover unchanged closes, broken radio groups, a file under the product name, the exact fresh
 * file, and a close whose save fails.
 */
#include "tests/app/MainWindowFixture.h"

#include "services/ControlBinder.h"
#include "services/SettingsStore.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <QFile>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using SettingsBindingTest = MainWindowFixture;

// For every radio group, the box to select that is not the default.
const std::map<int32_t, int32_t> kOtherRadio {
    { 122, 129 }, { 130, 133 }, { 137, 140 }, { 174, 185 }, { 195, 212 }, { 219, 227 },
};

// The id makes each control's value distinct, so two controls saved under each other's keys would
// show up; the second line after \r\n checks that a line break survives the file.
CWString ChangedText(int32_t id)
{
    return u"值" + CWString::FromInt(id) + u"\r\n第二行";
}

// Sets every option to a value other than its default through its control.
void ChangeEverything(rg_my_main_window& window)
{
    for (const OptionControl& entry : OptionControls()) {
        const ControlDef& def = *DefOf(entry.id);
        switch (def.kind) {
        // A check box starting at 1 is cleared; any other initial value becomes checked.
        case ControlKind::CheckBox: window.CheckButton(def.id).SetChecked(def.initial != 1); break;
        case ControlKind::RadioBox:
            // Only the box that kOtherRadio names for the parent group is checked; at() throws for
            // a group missing from the map.
            window.CheckButton(def.id).SetChecked(kOtherRadio.at(def.parent) == def.id);
            break;
        case ControlKind::EditBox: window.EditBox(def.id).SetText(ChangedText(def.id)); break;
        // A list starting at index 0 moves to 2; any other starting value moves to 3.
        case ControlKind::List: window.List(def.id).SetSelectedIndex(def.initial == 0 ? 2 : 3); break;
        case ControlKind::CheckMark: window.CheckMark(def.id).SetChecked(true); break;
        case ControlKind::Button: window.Button(def.id).SetNameText(ChangedText(def.id)); break;
        // An unknown kind fails the test with the control's id, and FAIL() also returns from this
        // function.
        default: FAIL() << def.id;
        }
    }
}

void ExpectEverythingChanged(rg_my_main_window& window)
{
    for (const OptionControl& entry : OptionControls()) {
        const ControlDef& def = *DefOf(entry.id);
        SCOPED_TRACE(def.id);
        switch (def.kind) {
        case ControlKind::CheckBox: EXPECT_EQ(window.CheckButton(def.id).IsChecked(), def.initial != 1); break;
        case ControlKind::RadioBox:
            EXPECT_EQ(window.CheckButton(def.id).IsChecked(), kOtherRadio.at(def.parent) == def.id);
            break;
        case ControlKind::EditBox:
            // The pinyin ratio edit box is the exception: after a restart it shows "5%", not the
            // text written into it.
            EXPECT_EQ(window.EditBox(def.id).Text(),
                def.id == ControlId::PinyinRatio ? CWString(u"5%") : ChangedText(def.id));
            break;
        case ControlKind::List:
            EXPECT_EQ(window.List(def.id).GetSelectedIndex(), def.initial == 0 ? 2 : 3);
            break;
        case ControlKind::CheckMark: EXPECT_TRUE(window.CheckMark(def.id).IsChecked()); break;
        case ControlKind::Button: EXPECT_EQ(window.Button(def.id).NameText(), ChangedText(def.id)); break;
        // No failure here, since ChangeEverything has already failed on any unhandled kind.
        default: break;
        }
    }
}

TEST_F(SettingsBindingTest, EveryOptionMapsToOneControlOfItsKind)
{
    std::set<int32_t> ids;
    for (const OptionInfo& info : AllOptions()) {
        SCOPED_TRACE(static_cast<int>(info.option));
        const int32_t id = ControlOf(info.option);
        // A false second means two options share one control.
        EXPECT_TRUE(ids.insert(id).second);
        const ControlDef* def = DefOf(id);
        ASSERT_NE(def, nullptr);
        // Both button kinds bind to a Button control and a ComboBox option binds to a List; at()
        // throws for a kind left out of this table.
        const std::map<OptionKind, ControlKind> kinds {
            { OptionKind::RadioBox, ControlKind::RadioBox }, { OptionKind::CheckBox, ControlKind::CheckBox },
            { OptionKind::EditBox, ControlKind::EditBox }, { OptionKind::ComboBox, ControlKind::List },
            { OptionKind::CheckMark, ControlKind::CheckMark }, { OptionKind::Button, ControlKind::Button },
            { OptionKind::LongTextButton, ControlKind::Button },
        };
        EXPECT_EQ(def->kind, kinds.at(info.kind));
        // Controls bound by caption are bound under the caption they show.
        if (info.kind == OptionKind::RadioBox || info.kind == OptionKind::CheckBox
            || info.kind == OptionKind::CheckMark) {
            EXPECT_EQ(def->text, info.key);
        }
    }
    // Each insert had to succeed, so 103 ids also means 103 options.
    EXPECT_EQ(ids.size(), 103u);
}

TEST_F(SettingsBindingTest, EveryValueComesBackAfterARestartButThePinyinRatio)
{
    // Stop() saves what the controls hold, and the second Start() loads it into a new window.
    ChangeEverything(Start());
    Stop();
    ExpectEverythingChanged(Start());
    std::error_code error;
    // With the error_code form, a missing ini folder gives a distance of 0 and fails the check
    // instead of throwing.
    EXPECT_GE(std::distance(std::filesystem::directory_iterator(temp.Native() / "ini", error),
                  std::filesystem::directory_iterator()),
        7);
}

TEST_F(SettingsBindingTest, AnUnchangedCloseWritesNothing)
{
    Start();
    Stop();
    const std::filesystem::path file = temp.Native() / "软件配置.ini";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Setting the time back an hour makes any rewrite visible even on a file system with coarse
    // timestamps.
    const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old);
    Start();
    Stop();
    EXPECT_EQ(std::filesystem::last_write_time(file), old);
}

// The settings file as text, and back.
std::u16string ReadSettings(const CWString& path)
{
    const std::vector<uint8_t> bytes = TempFolder::ReadBytes(path);
    std::u16string text;
    // The first two bytes, the mark, are skipped and each later pair is read low byte first: FF FE
    // 3D 00 gives u"=". An odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

void WriteSettings(const CWString& path, const std::u16string& text)
{
    std::vector<uint8_t> bytes { 0xFF, 0xFE };
    // Each unit is written low byte first after the mark, so u"=" becomes FF FE 3D 00, which
    // ReadSettings reads back.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    TempFolder::WriteBytes(path, bytes);
}

TEST_F(SettingsBindingTest, AMissingSplitSectionLoadsTheSplitDefaults)
{
    ChangeEverything(Start());
    Stop();
    std::u16string text = ReadSettings(SettingsPath());
    const size_t start = text.find(u"[主界面.分割设置v2]");
    const size_t end = text.find(u"[主界面.执行区]");
    ASSERT_NE(start, std::u16string::npos);
    ASSERT_NE(end, std::u16string::npos);
    // Removes everything from the split section's header up to, but not including, the next
    // section's header.
    text.erase(start, end - start);
    WriteSettings(SettingsPath(), text);
    rg_my_main_window& window = Start();
    // The split controls come back at their defaults.
    EXPECT_TRUE(window.CheckButton(234).IsChecked());
    EXPECT_FALSE(window.CheckButton(227).IsChecked());
    EXPECT_EQ(window.EditBox(226).Text(), CWString(u"100"));
    EXPECT_EQ(window.List(233).GetSelectedIndex(), 1);
    EXPECT_EQ(window.EditBox(135).Text(), CWString(u"，"));
    EXPECT_TRUE(window.CheckButton(185).IsChecked());
    // The file filter, saved outside the removed section, keeps its changed value.
    EXPECT_EQ(window.EditBox(161).Text(), ChangedText(161));
}

// The run saves the options through the window before it asks for its
// input: a change made just before a run is kept, even when the run is then
// cancelled in its folder choice.
TEST_F(SettingsBindingTest, ARunSavesTheOptionsBeforeItAsksForItsInput)
{
    rg_my_main_window& window = Start();
    window.EditBox(ControlOf(Option::FileFilter)).SetText(u"*.md");
    // Editing the text alone does not reach the file; only the click below writes it.
    ASSERT_EQ(ReadSettings(SettingsPath()).find(u"*.md"), std::u16string::npos);
    window.OnButtonClick(window.Button(ControlId::StartAggregate));
    EXPECT_NE(ReadSettings(SettingsPath()).find(u"*.md"), std::u16string::npos);
    EXPECT_EQ(window.Button(ControlId::StartAggregate).GetCaption(), CWString(u"开始聚合")) << "the run was cancelled";
}

TEST_F(SettingsBindingTest, EachRadioGroupEndsWithExactlyOneCheckedBox)
{
    // Two boxes of the aggregation group are true and the split group's only listed box is false.
    WriteSettings(SettingsPath(),
        u"[主界面.聚合设置v2]\r\n单选框不聚合(单篇处理)=真\r\n单选框每=真\r\n单选框文件夹内全部聚合=假\r\n"
        u"单选框某个文件名=假\r\n[主界面.分割设置v2]\r\n单选框按份数=假\r\n");
    rg_my_main_window& window = Start();
    // Of the boxes the file marks true, the load keeps only 189 checked.
    EXPECT_TRUE(window.CheckButton(189).IsChecked());
    EXPECT_FALSE(window.CheckButton(185).IsChecked());
    EXPECT_FALSE(window.CheckButton(186).IsChecked());
    // A group that the file leaves with none checked falls back to its default.
    EXPECT_TRUE(window.CheckButton(203).IsChecked());
    EXPECT_TRUE(window.CheckButton(234).IsChecked());
}

TEST_F(SettingsBindingTest, TheProductNamedFileIsTakenOver)
{
    // Only a file named after the product stands in the folder; its filter value has to reach
    // control 161.
    WriteSettings(temp.Path(u"Tavenor·Lumaset.ini"), u"[主界面.执行区]\r\n编辑框文件过滤=*.txt\r\n");
    rg_my_main_window& window = Start();
    EXPECT_EQ(window.EditBox(161).Text(), CWString(u"*.txt"));
}

TEST_F(SettingsBindingTest, AFreshStartWritesTheDefaultsByteForByte)
{
    Start();
    Stop();
    QFile fixture(QStringLiteral(LUMASET_APP_FIXTURES "/fresh-settings.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QString expected = QString::fromUtf8(fixture.readAll());
    // The fixture is stored with \n line ends and an <RS> marker, turned here into the file's \r\n
    // and the 0x1E character before comparing.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    expected.replace(QStringLiteral("<RS>"), QString(QChar(0x1E)));
    const std::u16string actual = ReadSettings(SettingsPath());
    EXPECT_EQ(QString::fromStdU16String(actual), expected);
    // The mark that ReadSettings skips is checked on its own.
    EXPECT_EQ(TempFolder::ReadBytes(SettingsPath())[0], 0xFF);
    EXPECT_EQ(TempFolder::ReadBytes(SettingsPath())[1], 0xFE);
}

}

namespace {

namespace fs = std::filesystem;

// The names in a folder, hidden ones included.
std::set<std::string> NamesIn(const fs::path& folder)
{
    // This iterator throws if the folder is missing.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A close from the window that cannot save the settings says so in one box
// naming the file and why: the changes would otherwise be gone at the next
// start without a word. Whatever stood at the file's name stays as it was;
// a link there is followed, also to a file not made yet.
TEST_F(SettingsBindingTest, AClosingThatCannotSaveTheSettingsSaysWhichFileAndWhy)
{
    const struct {
        const char* name;
        // What stands at the settings file's name before the start; true when
        // the program folder is to take no new file once the window is up.
        std::function<bool(const TempFolder& folder)> prepare;
        const char16_t* reason; // none: saved, no box
    } cases[] = {
        { "a plain start", [](const TempFolder&) { return false; }, nullptr },
        { "a link to a file not made yet",
            [](const TempFolder& folder) {
                fs::create_directory(folder.Native() / "real");
                // The relative target resolves beside the link: the folder "real" exists but the
                // file does not, so the save has to create it through the link.
                fs::create_symlink("real/软件配置.ini", folder.Native() / "软件配置.ini");
                return false;
            },
            nullptr },
        { "a link into a folder that is missing",
            [](const TempFolder& folder) {
                // The link points into "gone", which is never made; the save must fail with "does
                // not exist" and leave "gone" uncreated.
                fs::create_symlink(folder.Native() / "gone" / "软件配置.ini", folder.Native() / "软件配置.ini");
                return false;
            },
            u"原因：文件或文件夹不存在" },
        { "a program folder that takes no new file", [](const TempFolder&) { return true; }, u"原因：没有访问权限" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        SetProgramFolder(folder.Path() + u"/");
        const bool locked = c.prepare(folder);
        const std::set<std::string> before = NamesIn(folder.Native());
        const fs::path name = folder.Native() / "软件配置.ini";
        // The link's target is recorded so the test can check that the save did not replace the
        // link.
        const fs::path linked = fs::is_symlink(name) ? fs::read_symlink(name) : fs::path();
        host.messages.clear();
        // The filter change gives the close something to save.
        Start().EditBox(ControlOf(Option::FileFilter)).SetText(u"*.md");
        std::optional<WithoutPermissionOverride> bound;
        if (locked) {
            // With only read and execute bits, the folder can still be listed but cannot take a
            // new file.
            fs::permissions(folder.Native(), fs::perms::owner_read | fs::perms::owner_exec);
            bound.emplace();
            // If Binding() reports false, the bits would not stop a write, so the window is
            // stopped, the bits restored and the case skipped.
            if (!bound->Binding()) {
                Stop();
                fs::permissions(folder.Native(), fs::perms::owner_all);
                GTEST_SKIP() << "the permission bits cannot be made to bind this test";
            }
        }
        // The window system's close request, the path a close box takes.
        Window().Widget()->windowHandle()->close();
        bound.reset();
        // The permissions go back before the checks, so the folder stays writable for what follows
        // and can be removed.
        fs::permissions(folder.Native(), fs::perms::owner_all);
        EXPECT_FALSE(Window().HasWindow()) << "the window stays closable";
        Stop();

        const CWString settings = folder.Path(u"软件配置.ini");
        EXPECT_EQ(fs::is_symlink(name) ? fs::read_symlink(name) : fs::path(), linked) << "a link stays as it was";
        if (c.reason == nullptr) {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_NE(ReadSettings(settings).find(u"*.md"), std::u16string::npos);
            continue;
        }
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].caption, CWString(u"信息:"));
        // The message holds a fixed sentence, a blank line, the settings path, then the reason on
        // its own line.
        EXPECT_EQ(host.messages[0].text,
            u"设置未能保存，本次的改动在下次启动时不会保留。\r\n\r\n配置文件：" + settings + u"\r\n" + c.reason);
        // A failed save leaves the folder's entries exactly as they were before the start.
        EXPECT_EQ(NamesIn(folder.Native()), before) << "a file was made, or one was lost";
        EXPECT_FALSE(fs::exists(folder.Native() / "gone")) << "the link's missing folder was made";
    }
    SetProgramFolder(temp.Path() + u"/");
}

}
