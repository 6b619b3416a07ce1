// Shows the input box with a two-line prompt, then in information mode, then
// a window with the brand banner, and saves a picture of each:
// "--screenshots <folder>" writes input_box.png, input_box_information.png and
// brand_banner.png there and ends.
#include "components/BrandBanner.h"
#include "components/BrandTexts.h"
#include "components/InputBox.h"
#include "gui/Form.h"
#include "gui/QtHost.h"
#include "gui/QtTimerBackend.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

int g_saved = 0;

void Save(QWidget* window, const QString& file)
{
    if (window != nullptr && window->grab().save(file))
        ++g_saved;
}

// Saves the showing's window once it has been drawn, then closes it.
void SaveShowing(const QString& file)
{
    QTimer::singleShot(400, [file] {
        if (rg_TavenorShuRuKuangLei* box = ShowingInputBox()) {
            Save(box->Widget(), file);
            box->Destroy();
        }
    });
}

void SaveBanner(const QString& file)
{
    CWinForm window;
    window.SetCaption(u"品牌横幅");
    window.CreateMainWindow(40, 40, 1100, 140);
    rg_Tavenor_GongNengChuangKou::rg_TavenorPinPaiHengFuLei1 banner;
    banner.Create(&window, 0, 0, 1100, 91);
    banner.SetHomePage(BrandAddress::kProductPage);
    window.SetVisible(true);
    // Long enough for the logo to have drifted well away from its start.
    QTimer::singleShot(2500, [&] {
        Save(window.Widget(), file);
        window.Destroy();
    });
    while (window.HasWindow())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshots"));
    const QString folder = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QStringLiteral(".");
    QtHost host;
    ScopedHost hostScope(host);
    QtTimerBackend timers;
    ScopedTimerBackend timerScope(timers);

    CWString keywords(u"关键词一\r\n关键词二\r\n长尾关键词三");
    SaveShowing(folder + QStringLiteral("/input_box.png"));
    ShowInputBox(keywords, u"每行一个关键词，聚合时按关键词把文章分组。\r\n留空则不分组，所有文章一起聚合。",
        u"关键词", &keywords);
    SaveShowing(folder + QStringLiteral("/input_box_information.png"));
    ShowInputBox(u"处理为最短句子：把每段拆成以句号、问号、感叹号结尾的短句，每句一行。\r\n"
                 u"最大长度截断：超过长度的句子在最近的标点处截断。",
        u"", u"", nullptr);
    SaveBanner(folder + QStringLiteral("/brand_banner.png"));
    std::printf("saved %d screenshots\n", g_saved);
    return g_saved == 3 ? 0 : 1;
}
