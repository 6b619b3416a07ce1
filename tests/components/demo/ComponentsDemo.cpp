// A window with the owner-drawn components in their looks, to be looked at.
// "--screenshot <file>" saves a picture of the window and ends; "--cache
// <folder>" keeps the SVG image cache there ("--fresh" starts it empty), and
// the program reports how many
// icons it had to render ("rendered N icons"): a second start renders none.
#include "components/Button.h"
#include "components/CheckMark.h"
#include "components/HeadingLabel.h"
#include "platform/ProgramFolder.h"
#include "gui/Container.h"
#include "gui/QtHost.h"
#include "gui/QtText.h"
#include "gui/QtTimerBackend.h"
#include "gui/SvgImageCache.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// Command-line settings; an empty string means the flag was not given.
struct Options {
    QString screenshot;
    QString cacheFolder;
    bool fresh = false;
};

// Each flag takes the next argument as its value, and scanning starts at index 1 to skip the
// program name. A flag given as the last argument has no value and is ignored, and a repeated flag
// keeps its later value. "--fresh" counts wherever it appears. Example: "demo --cache c --fresh"
// gives cacheFolder "c" and fresh true.
Options ReadOptions(const QStringList& arguments)
{
    Options options;
    options.fresh = arguments.contains(QStringLiteral("--fresh"));
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--screenshot"))
            options.screenshot = arguments[i + 1];
        if (arguments[i] == QStringLiteral("--cache"))
            options.cacheFolder = arguments[i + 1];
    }
    return options;
}

// One button's caption, icon number and the state it is shown in.
struct ButtonLook {
    const char16_t* caption;
    int32_t icon;
    ButtonState look;
};

// Owns the form and every component by value. Members are destroyed in reverse order of
// declaration, so the components go before m_form.
class DemoWindow {
public:
    DemoWindow()
    {
        m_form.SetCaption(u"窗口组件演示");
        // The form is created before any component because each component's Create takes &m_form
        // as its parent.
        m_form.Create(nullptr, 100, 100, 720, 430);
        MakeHeading(m_buttonsHeading, u"按钮的四种外观", 10, HeadingLines::Under);
        MakeButtons();
        MakeHeading(m_marksHeading, u"选中框", 190, HeadingLines::Both);
        MakeMarks();
        MakeFrame();
    }

    QWidget* Widget() const { return m_form.Widget(); }

private:
    void MakeHeading(rg_TavenorBiaoQian& heading, const char16_t* text, int32_t top, HeadingLines lines)
    {
        // Line style and bar width are set before Create; the text is set after it.
        heading.LineStyle = lines;
        heading.SetBarWidth(0);
        heading.Create(&m_form, 10, top, 700, 36);
        heading.SetText(text);
    }

    void MakeButtons()
    {
        // Four buttons 165 wide with a step of 175 start at x = 10, 185, 360 and 535, so the last
        // ends at 700 inside the 720-wide form.
        const std::array<ButtonLook, 4> places { {
            { u"开始聚合", 507, ButtonState::Normal },
            { u"开始分割", 505, ButtonState::Hover },
            { u"确定", 516, ButtonState::Pressed },
            { u"取消", 517, ButtonState::Disabled },
        } };
        for (size_t i = 0; i < places.size(); ++i) {
            rg_TavenorAnNiu1& button = m_buttons[i];
            button.HoverBrightness = 30;
            button.Create(&m_form, 10 + static_cast<int32_t>(i) * 175, 56, 165, 40);
            button.SetCaption(places[i].caption);
            button.SetIcon(places[i].icon);
            // State is assigned after Create and followed by Redraw, so each button is drawn in
            // its fixed look.
            button.State = places[i].look;
            button.Redraw();
        }
        // 62 high, which leaves room for the two caption lines split at "\r\n" next to a 32-pixel
        // icon.
        m_twoLines.Create(&m_form, 10, 106, 340, 62);
        m_twoLines.SetIconSize(32);
        m_twoLines.SetIcon(514);
        m_twoLines.SetCaption(u"导入内容\r\n（每行一个标题）");
        // Alignment and margin are set before Create, unlike the icon and caption.
        m_plain.SetCentred(false);
        m_plain.SetMargin(20);
        m_plain.Create(&m_form, 360, 106, 340, 62);
        m_plain.SetIcon(512);
        m_plain.SetCaption(u"清空列表");
    }

    void MakeMarks()
    {
        const std::array<const char16_t*, 4> captions { u"删除原文件", u"随机文件顺序", u"段落打乱", u"文件夹内全部聚合" };
        for (size_t i = 0; i < captions.size(); ++i) {
            rg_TavenorXuanZhongKuang1& mark = m_marks[i];
            mark.Create(&m_form, 10 + static_cast<int32_t>(i) * 175, 236, 170, 36);
            mark.SetCaption(captions[i]);
        }
        // Together the four marks show checked, unchecked, hover, and checked while disabled. They
        // are all redrawn once every state is set.
        m_marks[0].SetChecked(true);
        m_marks[2].State = ButtonState::Hover;
        m_marks[3].SetChecked(true);
        m_marks[3].State = ButtonState::Disabled;
        for (rg_TavenorXuanZhongKuang1& mark : m_marks)
            mark.Redraw();
        m_twoLineMark.Create(&m_form, 10, 280, 240, 60);
        m_twoLineMark.SetCaption(u"两行标题的选中框\r\n标记与两行同高");
        m_twoLineMark.SetChecked(true);
        m_twoLineMark.Redraw();
    }

    // A heading used as a group frame: thin bar, rule and a dotted guide.
    void MakeFrame()
    {
        m_frame.SetBarWidth(1);
        m_frame.SetGuideLine(0);
        m_frame.Create(&m_form, 360, 280, 350, 140);
        m_frame.SetText(u"执行区");
    }

    rg_ZuJianBuJuQi m_form;
    rg_TavenorBiaoQian m_buttonsHeading;
    std::array<rg_TavenorAnNiu1, 4> m_buttons;
    rg_TavenorAnNiu1 m_twoLines;
    rg_TavenorAnNiu1 m_plain;
    rg_TavenorBiaoQian m_marksHeading;
    std::array<rg_TavenorXuanZhongKuang1, 4> m_marks;
    rg_TavenorXuanZhongKuang1 m_twoLineMark;
    rg_TavenorBiaoQian m_frame;
};

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const Options options = ReadOptions(application.arguments());
    if (!options.cacheFolder.isEmpty()) {
        // The folder is made and set as the program folder before the cache is built, because the
        // cache path below is taken from ProgramFolder(). "--fresh" deletes the stored file so
        // every icon is rendered again.
        QDir().mkpath(options.cacheFolder);
        SetProgramFolder(FromQString(options.cacheFolder + QStringLiteral("/")));
        if (options.fresh)
            QFile::remove(options.cacheFolder + QStringLiteral("/tavenor.svgs"));
    }
    // Host and timer backends stay installed until main returns, which outlasts the window in the
    // inner block.
    QtHost host;
    ScopedHost hostScope(host);
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);
    // Counted only inside the renderer the cache calls, so it is 0 when every icon came from the
    // stored file.
    int renders = 0;
    ScopedSvgImageCache cache(std::make_unique<SvgImageCache>(ProgramFolder() + u"tavenor.svgs", 1.0,
        [&renders](const CByteBuffer& svg, int32_t width, int32_t height, uint32_t background, SvgImageFormat format) {
            ++renders;
            return rg_SVGHuiZhiLei::RenderToImageData(svg, width, height, background, format);
        }));
    int result = 0;
    {
        // The inner block destroys the window before the cache is saved and the count is printed.
        DemoWindow window;
        if (options.screenshot.isEmpty()) {
            result = QApplication::exec();
        } else {
            // Pending events run once so the window has been laid out before it is grabbed.
            QApplication::processEvents();
            const bool saved = window.Widget()->grab().save(options.screenshot);
            // The exit code is 1 when the picture cannot be written.
            result = saved ? 0 : 1;
        }
    }
    // Saved after the window is gone, so every icon rendered during the run is kept for the next
    // start.
    SaveSvgImageCache();
    std::printf("rendered %d icons\n", renders);
    return result;
}
