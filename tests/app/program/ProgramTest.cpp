#include "app/ProgramEntry.h"
#include "app/TextInput.h"
#include "components/InputBox.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/ProgramFolder.h"
#include "gui/QtText.h"
#include "gui/WindowHelpers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What the child does once the program's main window is up (child only).
std::function<void()> g_whenUp;

// Run by the application object while it is made: from its first turn of the
// loop on, waits for the main window, then runs the action once.
void WatchForTheMainWindow()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto* poll = new QTimer(QCoreApplication::instance());
            QObject::connect(poll, &QTimer::timeout, poll, [poll] {
                QWidget* window = MainWindowPointer();
                if (window == nullptr || !window->isVisible())
                    return;
                poll->stop();
                g_whenUp();
            });
            poll->start(10);
        },
        Qt::QueuedConnection);
}

struct Ending {
    bool ended = false;
    bool exited = false;
    int status = -1;
};

// The real program, from its own entry, in a child process with the folder as
// its program folder. The bound is generous: it only catches a program that
// never ends.
// The parent sends the child an end signal once `when` holds, as a session
// manager or a terminal would, from outside.
struct EndSignal {
    int signal = 0;
    std::function<bool()> when;
    // The same signal once more this long after the first, as an impatient
    // user or a session manager sends it; zero sends one.
    std::chrono::milliseconds again { 0 };
};

// `errorStream`, when given, receives what the child writes to its error stream.
Ending RunProgramInChild(const fs::path& programFolder, std::function<void()> whenUp, EndSignal end = {},
    const fs::path& errorStream = {})
{
    const pid_t child = fork();
    if (child == 0) {
        if (!errorStream.empty()) {
            const int fd = ::open(errorStream.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                std::_Exit(5);
        }
        SetProgramFolder(PathFromNative(programFolder) + u"/");
        // Started as from the desktop, whatever the test runner ignores: a
        // signal ignored at the start stays ignored by the program.
        for (const int signal : { SIGTERM, SIGHUP, SIGINT })
            ::signal(signal, SIG_DFL);
        g_whenUp = std::move(whenUp);
        qAddPreRoutine(WatchForTheMainWindow);
        char name[] = "lumaset";
        char* argv[] = { name, nullptr };
        std::exit(RunProgram(1, argv));
    }
    Ending ending;
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        return ending;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ending.ended = true;
            ending.exited = WIFEXITED(status);
            ending.status = ending.exited ? WEXITSTATUS(status) : -1;
            return ending;
        }
        if (end.signal != 0 && end.when()) {
            kill(child, end.signal);
            // Until it is waited for, the child's number stays its own.
            if (end.again.count() > 0) {
                std::this_thread::sleep_for(end.again);
                kill(child, end.signal);
            }
            end.signal = 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return ending;
}

// Closes the window as its close box does: the window system asks the
// window to close.
void CloseAsTheCloseBoxDoes(QWidget* window)
{
    window->windowHandle()->close();
}

QWidget* ControlNamed(const QString& name)
{
    for (QWidget* widget : MainWindowPointer()->findChildren<QWidget*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

void DropFiles(QWidget* target, const std::vector<fs::path>& files)
{
    QList<QUrl> urls;
    for (const fs::path& file : files)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// The files in sight: a part still waiting for the rest of its source is hidden.
size_t FilesIn(const fs::path& folder)
{
    std::error_code error;
    size_t count = 0;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        count += it->is_regular_file() && !it->path().filename().string().starts_with(".") ? 1 : 0;
    return count;
}

bool HasFileStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        if (it->path().filename().string().starts_with(prefix))
            return true;
    return false;
}

// Once an input box shows, edits its text (a close that asked about it
// would wait for an answer), then closes the main window under it. A box
// that never shows, or a question that holds the close up, ends the child
// with a status of its own.
void CloseTheMainWindowOnceAnInputBoxShows()
{
    auto* closer = new QTimer(QCoreApplication::instance());
    QObject::connect(closer, &QTimer::timeout, closer, [closer] {
        rg_TavenorShuRuKuangLei* box = ShowingInputBox();
        if (box == nullptr || !box->HasWindow() || !box->Widget()->isVisible())
            return;
        closer->stop();
        box->EditingArea().SetText(u"改过的文字");
        CloseAsTheCloseBoxDoes(MainWindowPointer());
    });
    closer->start(10);
    QTimer::singleShot(std::chrono::seconds(30), [] { std::_Exit(4); });
}

QLabel* LinkCaptioned(const QString& caption)
{
    for (QLabel* label : MainWindowPointer()->findChildren<QLabel*>())
        if (label->text().contains(caption))
            return label;
    return nullptr;
}

TEST(ProgramExit, ClosingTheMainWindowEndsTheProcessWithZeroAfterSavingTheSettings)
{
    TempFolder folder;
    const Ending ending = RunProgramInChild(folder.Native(), [] { CloseAsTheCloseBoxDoes(MainWindowPointer()); });
    ASSERT_TRUE(ending.ended) << "the program was still running";
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.status, 0);
    EXPECT_TRUE(fs::exists(folder.Native() / "软件配置.ini"));
}

TEST(ProgramExit, ClosingTheMainWindowOverAnOpenInputBoxTakesTheBoxAlongAndEndsWithZero)
{
    // The box is owned by the main window and waits in a loop of its own,
    // inside the handler that opened it: the close arrives in that loop.
    const struct {
        const char* name;
        std::function<void(const fs::path& outcome)> open;
        const char* outcome;
    } cases[] = {
        { "a text option edited in the box",
            [](const fs::path& outcome) {
                CWString text = u"原来的文字";
                const bool confirmed = EditTextInBox(text, TextInputRequest { .prompt = u"主标题", .caption = {}, .readOnly = false });
                std::ofstream(outcome, std::ios::binary) << confirmed << " " << text.ToUtf8();
            },
            "0 原来的文字" },
        { "the help link's text shown in the box",
            [](const fs::path& outcome) {
                QLabel* link = LinkCaptioned(QStringLiteral("疑点说明"));
                if (link == nullptr)
                    std::_Exit(3);
                // The link opens the box as the button goes down.
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(link, &press);
                std::ofstream(outcome, std::ios::binary) << "shown";
            },
            "shown" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path outcome = folder.Native() / "outcome.txt";
        const Ending ending = RunProgramInChild(folder.Native(), [&c, outcome] {
            CloseTheMainWindowOnceAnInputBoxShows();
            c.open(outcome);
        });
        ASSERT_TRUE(ending.ended) << "the program was still running";
        EXPECT_TRUE(ending.exited) << "the process died";
        EXPECT_EQ(ending.status, 0);
        EXPECT_TRUE(fs::exists(folder.Native() / "软件配置.ini"));
        std::ifstream in(outcome, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(written, c.outcome) << "the showing ended unconfirmed, the caller's text unchanged";
    }
}

TEST(ProgramLanguage, QtsOwnDialogTextsAreChinese)
{
    TempFolder folder;
    const fs::path written = folder.Native() / "qt-texts.txt";
    const Ending ending = RunProgramInChild(folder.Native(), [written] {
        std::ofstream out(written, std::ios::binary);
        for (const auto& [context, text] : { std::pair { "QFileDialog", "Look in:" }, { "QFileDialog", "File &name:" },
                 { "QPlatformTheme", "Cancel" } })
            out << QCoreApplication::translate(context, text).toStdString() << "\n";
        out.close();
        CloseAsTheCloseBoxDoes(MainWindowPointer());
    });
    ASSERT_TRUE(ending.ended) << "the program was still running";
    std::ifstream in(written, std::ios::binary);
    const std::string texts((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(texts, "查找范围：\n文件名称(&N)：\n取消\n");
}

TEST(ProgramExit, AClosingDuringARunStopsTheRunThenEndsTheProcessWithZero)
{
    TempFolder folder;
    const fs::path articles = folder.Native() / "articles";
    fs::create_directories(articles);
    std::vector<fs::path> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back(articles / ("p" + std::to_string(i) + "q.txt"));
        std::ofstream(files.back(), std::ios::binary) << "第" << i << "篇文章的第一段。\r\n这是第二段，内容很短。\r\n";
    }
    const fs::path output = articles / "分割结果";
    const Ending ending = RunProgramInChild(folder.Native(), [&] {
        // Closed as soon as the run has written its first part, from the
        // messages the run lets through between its files.
        auto* closer = new QTimer(QCoreApplication::instance());
        QObject::connect(closer, &QTimer::timeout, closer, [closer, output] {
            if (FilesIn(output) == 0)
                return;
            closer->stop();
            CloseAsTheCloseBoxDoes(MainWindowPointer());
        });
        closer->start(0);
        QWidget* start = ControlNamed(QStringLiteral("开始分割"));
        if (start == nullptr)
            std::_Exit(3); // no start button to drop on: the parent sees the status
        DropFiles(start, files);
    });
    ASSERT_TRUE(ending.ended) << "the program was still running";
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.status, 0);
    EXPECT_TRUE(fs::exists(folder.Native() / "软件配置.ini"));
    // The parts are named after their input: the run stopped before the last input.
    EXPECT_GT(FilesIn(output), 0u);
    EXPECT_FALSE(HasFileStartingWith(output, "p39q")) << "the run was not stopped";
}


// The settings file as the program writes it: UTF-16LE after its mark.
std::u16string SettingsText(const fs::path& programFolder)
{
    std::ifstream in(programFolder / "软件配置.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return text;
}

void WriteSettings(const fs::path& programFolder, std::u16string_view text)
{
    std::ofstream out(programFolder / "软件配置.ini", std::ios::binary);
    out << '\xFF' << '\xFE';
    for (char16_t unit : text)
        out << static_cast<char>(unit & 0xFF) << static_cast<char>(unit >> 8);
}

QLineEdit* EditHolding(const QString& text)
{
    for (QLineEdit* edit : MainWindowPointer()->findChildren<QLineEdit*>())
        if (edit->text() == text)
            return edit;
    return nullptr;
}

// The file filter changed as the user types it: the whole text chosen, then replaced.
void ChangeTheFileFilter()
{
    QLineEdit* filter = EditHolding(QStringLiteral("*.*"));
    if (filter == nullptr)
        std::_Exit(3);
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QCoreApplication::sendEvent(filter, &all);
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("*.htm"));
    QCoreApplication::sendEvent(filter, &typed);
}

// Clicks the start button as the mouse does, once the child is up; `ready`
// is written once the window it opens to choose the inputs shows.
void StartARunThatAsksForItsInputs(const QString& button, const fs::path& ready)
{
    auto* watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [watch, ready] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != MainWindowPointer() && window->isVisible() && window->isModal()) {
                watch->stop();
                std::ofstream(ready) << "yes";
            }
    });
    watch->start(10);
    QWidget* start = ControlNamed(button);
    if (start == nullptr)
        std::_Exit(3);
    const QPoint centre = start->rect().center();
    QWidget* surface = start->childAt(centre) != nullptr ? start->childAt(centre) : start;
    const QPointF at = surface->mapFrom(start, centre);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent click(type, at, surface->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &click);
    }
}

TEST(ProgramExit, AnEndSignalOfTheDesktopEndsTheProgramWithZeroAsTheCloseBoxDoes)
{
    // What waits when the signal comes; it writes `outcome` once it is over.
    using Waiting = std::function<void(const fs::path& ready, const fs::path& outcome)>;
    const Waiting idle = [](const fs::path& ready, const fs::path&) { std::ofstream(ready) << "yes"; };
    const struct {
        const char* name;
        int signal;
        Waiting waiting;
        const char* outcome;
    } cases[] = {
        { "a session manager, idle", SIGTERM, idle, "" },
        { "a closed terminal, idle", SIGHUP, idle, "" },
        { "Ctrl+C, idle", SIGINT, idle, "" },
        { "a question waits: answered as Esc answers it", SIGTERM,
            [](const fs::path& ready, const fs::path& outcome) {
                std::ofstream(ready) << "yes";
                const int32_t answer = ShowMessageBox(u"继续吗？", u"信息:", MessageStyle::OkCancel);
                std::ofstream(outcome, std::ios::binary) << (answer == MessageAnswer::Cancel ? "cancel" : "other");
            },
            "cancel" },
        { "an edited input box waits: it goes unconfirmed, without its question", SIGTERM,
            [](const fs::path& ready, const fs::path& outcome) {
                auto* editor = new QTimer(QCoreApplication::instance());
                QObject::connect(editor, &QTimer::timeout, editor, [editor, ready] {
                    rg_TavenorShuRuKuangLei* box = ShowingInputBox();
                    if (box == nullptr || !box->HasWindow() || !box->Widget()->isVisible())
                        return;
                    editor->stop();
                    box->EditingArea().SetText(u"改过的文字");
                    std::ofstream(ready) << "yes";
                });
                editor->start(10);
                CWString text = u"原来的文字";
                const bool confirmed = EditTextInBox(text, TextInputRequest { .prompt = u"主标题", .caption = {}, .readOnly = false });
                std::ofstream(outcome, std::ios::binary) << confirmed << " " << text.ToUtf8();
            },
            "0 原来的文字" },
        // A run under way waits for the user's choice: it ends unchosen.
        { "the folder browser waits", SIGTERM,
            [](const fs::path& ready, const fs::path&) { StartARunThatAsksForItsInputs(QStringLiteral("开始聚合"), ready); },
            "" },
        { "the file dialog waits", SIGTERM,
            [](const fs::path& ready, const fs::path&) { StartARunThatAsksForItsInputs(QStringLiteral("开始分割"), ready); },
            "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path ready = folder.Native() / "ready";
        const fs::path outcome = folder.Native() / "outcome.txt";
        const Ending ending = RunProgramInChild(
            folder.Native(),
            [&c, ready, outcome] {
                ChangeTheFileFilter();
                c.waiting(ready, outcome);
            },
            { c.signal, [ready] { return fs::exists(ready); } });
        ASSERT_TRUE(ending.ended) << "the program was still running";
        EXPECT_TRUE(ending.exited) << "the process died of the signal";
        EXPECT_EQ(ending.status, 0);
        EXPECT_NE(SettingsText(folder.Native()).find(u"编辑框文件过滤=*.htm\r\n"), std::u16string::npos)
            << "the changed option was not saved";
        EXPECT_TRUE(fs::exists(folder.Native() / "tavenor.svgs"));
        std::ifstream in(outcome, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.outcome);
    }
}

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The lines of a file that hold the text.
std::vector<std::string> LinesHolding(const fs::path& file, const std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

// Nobody is at the window when an end signal ends the program: settings
// that cannot be saved are told on the error stream, which a session log
// keeps, and the program still ends as its close box ends it.
TEST(ProgramExit, SettingsThatAnEndSignalCannotSaveAreToldOnTheErrorStream)
{
    const struct {
        const char* name;
        // Makes what stands at the settings file's name before the start.
        std::function<void(const fs::path& folder)> prepare;
        // Once the window is up, the program folder takes no new file.
        bool lockFolder;
        const char* reason; // none: saved, nothing told
    } cases[] = {
        { "saved", [](const fs::path&) {}, false, nullptr },
        { "saved where a link points, before its file is made",
            [](const fs::path& folder) {
                fs::create_directory(folder / "real");
                fs::create_symlink("real/软件配置.ini", folder / "软件配置.ini");
            },
            false, nullptr },
        { "a link into a folder that is missing",
            [](const fs::path& folder) { fs::create_symlink(folder / "gone" / "软件配置.ini", folder / "软件配置.ini"); },
            false, "文件或文件夹不存在" },
        { "a program folder that takes no new file", [](const fs::path&) {}, true, "没有访问权限" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TempFolder outside;
        c.prepare(folder.Native());
        const std::set<std::string> before = NamesIn(folder.Native());
        const fs::path name = folder.Native() / "软件配置.ini";
        const fs::path linked = fs::is_symlink(name) ? fs::read_symlink(name) : fs::path();
        const fs::path ready = outside.Native() / "ready";
        const fs::path errors = outside.Native() / "stderr.txt";
        const bool locked = c.lockFolder;
        const fs::path programFolder = folder.Native();
        const Ending ending = RunProgramInChild(
            folder.Native(),
            [ready, locked, programFolder] {
                ChangeTheFileFilter();
                if (locked) {
                    fs::permissions(programFolder, fs::perms::owner_read | fs::perms::owner_exec);
                    // Lowered until the child ends.
                    static const WithoutPermissionOverride lowered;
                    if (!lowered.Binding())
                        std::_Exit(6);
                }
                std::ofstream(ready) << "yes";
            },
            { SIGTERM, [ready] { return fs::exists(ready); } }, errors);
        fs::permissions(folder.Native(), fs::perms::owner_all);
        ASSERT_TRUE(ending.ended) << "the program was still running";
        EXPECT_TRUE(ending.exited) << "the process died of the signal";
        EXPECT_EQ(ending.status, 0);
        const std::vector<std::string> told = LinesHolding(errors, "设置未能保存");
        EXPECT_EQ(fs::is_symlink(name) ? fs::read_symlink(name) : fs::path(), linked) << "a link stays as it was";
        if (c.reason == nullptr) {
            EXPECT_TRUE(told.empty());
            EXPECT_NE(SettingsText(folder.Native()).find(u"编辑框文件过滤=*.htm\r\n"), std::u16string::npos);
            continue;
        }
        const std::string settings = (folder.Native() / "软件配置.ini").string();
        EXPECT_EQ(told, std::vector<std::string> { "lumaset: 设置未能保存到配置文件 " + settings + "：" + c.reason });
        // The image cache goes beside the settings where the folder takes it.
        std::set<std::string> after = NamesIn(folder.Native());
        EXPECT_EQ(after.erase("tavenor.svgs"), locked ? 0u : 1u);
        EXPECT_EQ(after, before) << "a file was made, or one was lost";
        EXPECT_FALSE(fs::exists(folder.Native() / "gone")) << "the link's missing folder was made";
    }
}

TEST(ProgramExit, ASecondEndSignalWhileTheProgramEndsEndsItWithZeroAllTheSame)
{
    // The second signal lands at some moment of the ending, the last moments
    // before the exit only now and then: many endings.
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE(run);
        TempFolder folder;
        const fs::path ready = folder.Native() / "ready";
        const Ending ending = RunProgramInChild(
            folder.Native(),
            [ready] {
                ChangeTheFileFilter();
                std::ofstream(ready) << "yes";
            },
            { SIGTERM, [ready] { return fs::exists(ready); }, std::chrono::milliseconds(50) });
        ASSERT_TRUE(ending.ended) << "the program was still running";
        EXPECT_TRUE(ending.exited) << "the process died of the second signal";
        EXPECT_EQ(ending.status, 0);
        EXPECT_NE(SettingsText(folder.Native()).find(u"编辑框文件过滤=*.htm\r\n"), std::u16string::npos)
            << "the changed option was not saved";
    }
}

// How often each article's mark appears in the files below a folder whose
// path holds `part`; and whether a hidden file is left anywhere below `root`.
std::vector<int> MarksBelow(const fs::path& root, const std::string& part, size_t articles, bool& hiddenLeft)
{
    std::vector<int> seen(articles, 0);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        hiddenLeft = hiddenLeft || entry.path().filename().string().starts_with(".");
        if (entry.path().string().find(part) == std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (size_t at = text.find("<#"); at != std::string::npos; at = text.find("<#", at + 2)) {
            const size_t number = std::stoul(text.substr(at + 2));
            if (number < articles)
                ++seen[number];
        }
    }
    return seen;
}

TEST(ProgramExit, AnEndSignalDuringARunStopsItAtAFileBoundaryAndLosesNoInput)
{
    constexpr size_t kArticles = 20000;
    TempFolder folder;
    // Batches of 3 to 5 articles, so that a stop lands between batches.
    WriteSettings(folder.Native(),
        u"[主界面.聚合设置v2]\r\n单选框文件夹内全部聚合=假\r\n单选框每=真\r\n"
        u"[主界面.执行区]\r\nTavenor选中框删除原文件=真\r\n");
    const fs::path articles = folder.Native() / "articles";
    fs::create_directories(articles);
    for (size_t i = 0; i < kArticles; ++i)
        std::ofstream(articles / ("a" + std::to_string(i) + ".txt"), std::ios::binary)
            << "第一段 <#" << i << "#> 的文字。\r\n第二段。\r\n";
    // A dropped folder's results and backup go beside it, mirroring it.
    const fs::path backup = folder.Native() / "原文件备份" / "articles";
    const Ending ending = RunProgramInChild(
        folder.Native(),
        [articles] {
            QWidget* start = ControlNamed(QStringLiteral("开始聚合"));
            if (start == nullptr)
                std::_Exit(3);
            DropFiles(start, { articles });
        },
        { SIGTERM, [backup] { return FilesIn(backup) >= 10; } });
    ASSERT_TRUE(ending.ended) << "the program was still running";
    EXPECT_TRUE(ending.exited) << "the process died of the signal";
    EXPECT_EQ(ending.status, 0);
    EXPECT_NE(SettingsText(folder.Native()).find(u"Tavenor选中框删除原文件=真"), std::u16string::npos);

    bool hiddenLeft = false;
    const std::vector<int> inOutputs = MarksBelow(folder.Native(), "聚合结果", kArticles, hiddenLeft);
    const std::vector<int> inBackup = MarksBelow(backup, "原文件备份", kArticles, hiddenLeft);
    EXPECT_FALSE(hiddenLeft) << "a hidden batch was left behind";
    size_t moved = 0;
    for (size_t i = 0; i < kArticles; ++i) {
        const bool inPlace = fs::exists(articles / ("a" + std::to_string(i) + ".txt"));
        moved += inPlace ? 0 : 1;
        if (inPlace)
            EXPECT_EQ(inOutputs[i] + inBackup[i], 0) << "article " << i << " in place and also elsewhere";
        else
            EXPECT_TRUE(inOutputs[i] == 1 && inBackup[i] == 1)
                << "article " << i << ": " << inOutputs[i] << " in outputs, " << inBackup[i] << " in the backup";
    }
    EXPECT_GE(moved, 10u);
    EXPECT_LT(moved, kArticles) << "the run was not stopped";
}

}
