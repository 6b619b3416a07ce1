// A tree box with lines, buttons, check boxes, icons and both scroll bars.
// "--screenshot <file>" saves a picture of the window and ends.

#include "gui/AppInstance.h"
#include "gui/QtText.h"
#include "gui/SvgKit.h"
#include "tests/support/ManualTimerBackend.h"
#include "tree/TreeBox.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

// Resource ids of the SVG icons; added in this order, the folder is image 0 and the file is image
// 1.
constexpr int32_t kFolderIcon = 519;
constexpr int32_t kFileIcon = 506;

// Loads the SVG resource and renders it as 16 by 16 PNG bytes, the form AddImage takes.
CByteBuffer IconPng(int32_t resource)
{
    CByteBuffer svg;
    CAppInstance::LoadResourceBytes(resource, svg);
    return rg_SVGHuiZhiLei::RenderToImageData(svg, 16, 16, 0xFFFFFF, SvgImageFormat::Png);
}

void FillTree(rg_TavenorShuXingKuang& box)
{
    const CByteBuffer folder = IconPng(kFolderIcon);
    const CByteBuffer file = IconPng(kFileIcon);
    box.AddImage(&folder);
    box.AddImage(&file);
    // Every item goes in with AutoRedraw at 0, so the rows are not painted one by one.
    box.AutoRedraw = 0;
    box.AppendItem(u"文档", 0, 0, 2, 0);
    box.AppendItem(u"文章素材", 0, 0, 3, 1);
    for (int32_t i = 1; i <= 6; ++i)
        box.AppendItem(CWString(u"第") + CWString::FromInt(i) + u"篇 网页文章内容整理稿.txt", 1, 0, 0, 2);
    box.AppendItem(u"聚合结果", 0, 0, 0, 1);
    box.AppendItem(u"分割结果", 0, 0, 2, 1);
    box.AppendItem(u"一个名字很长很长的文件夹，用来显示横向滚动条和截断后的提示文字", 0, 0, 0, 2);
    box.AppendItem(u"原文件备份", 0, 0, 0, 1);
    box.AppendItem(u"图片", 0, 0, 0, 0);
    box.AppendItem(u"截图", 0, 0, 0, 1);
    for (int32_t i = 1; i <= 20; ++i)
        box.AppendItem(CWString(u"下载 ") + CWString::FromInt(i), 0, 0, 0, 0);
    LocationHint hint;
    // Sets the check state of nodes 2 and 4 with redraw suppressed, while AutoRedraw is still 0.
    box.SetCheckState(2, 1, false, hint, Redraw::Suppressed);
    box.SetCheckState(4, 1, false, hint, Redraw::Suppressed);
    box.AutoRedraw = 1;
}

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int at = arguments.indexOf(QStringLiteral("--screenshot"));
    // Timers go to a manual backend for the whole of main, set up before any widget is built.
    ManualTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    rg_ZuJianBuJuQi window;
    window.SetCaption(u"树型框");
    rg_TavenorShuXingKuang box;
    box.ShowCheckBoxes = 1;
    box.HotTracking = 1;
    box.FontName = u"微软雅黑";
    box.FontSize = 12;
    box.SetCompactRecords(true);
    FillTree(box);
    window.Create(nullptr, 100, 100, 420, 320);
    box.Create(&window, 10, 10, 400, 300);
    box.CurrentIndex = 3;
    // Lays out once with node 3 current, after all the items and settings are in place.
    box.Relayout(-1);
    // Lets pending events run so the window is painted before any grab.
    QApplication::processEvents();
    // The flag must be followed by a file name; otherwise the demo runs the event loop until
    // closed.
    if (at < 0 || at + 1 >= arguments.size())
        return QApplication::exec();
    // Exits with 0 when the picture was saved and 1 when it was not.
    const bool saved = window.Widget()->grab().save(arguments[at + 1]);
    std::printf("%s\n", saved ? "saved" : "not saved");
    return saved ? 0 : 1;
}
