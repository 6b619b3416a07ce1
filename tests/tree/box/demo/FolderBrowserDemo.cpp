// The folder browser over a small fixture with the desktop expanded.
// "--screenshot <file>" saves a picture of the dialog and ends; a further
// "--fresh" opens it as a first run does, with no folder to reveal.

#include "platform/ProgramFolder.h"
#include "gui/QtText.h"
#include "tree/FolderBrowser.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    fs::path root = fs::temp_directory_path() / ("lumaset-browser-demo-" + std::to_string(::getpid()));
    for (const char* folder : { "home/Desktop/文章素材/第一批", "home/Desktop/聚合结果", "home/Desktop/名(x:)",
             "home/Desktop/网页文章 2026/分割结果", "home/Documents/资料", "home/.config", "program" })
        fs::create_directories(root / folder);
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    SetProgramFolder(PathFromNative(root / "program") + u"/");
    std::string shot = argc > 2 && std::string(argv[1]) == "--screenshot" ? argv[2] : std::string();
    const bool fresh = argc > 3 && std::string(argv[3]) == "--fresh";
    rg_TavenorLiuLanWenJianGaLei browser;
    bool saved = false;
    QTimer::singleShot(500, [&] {
        if (!shot.empty())
            saved = browser.Widget()->grab().save(QString::fromStdString(shot));
        browser.Close(0);
    });
    browser.ShowModalForFolder(u"请选择要聚合的文章所在的文件夹，然后点击确定",
        fresh ? CWString() : PathFromNative(root / "home/Desktop/文章素材/第一批"));
    fs::remove_all(root);
    std::puts(saved ? "saved" : "not saved");
    return saved || shot.empty() ? 0 : 1;
}
