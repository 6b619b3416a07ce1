#include "components/ComboBox.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/InputEvents.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Lays out every look of the combo box on one window and saves a picture of
// it beside the test program, to be looked at: a closed box with caption and
// icon, an open list with a hovered row and its scroll bar, a box from a panel
// open over the main window, and a colour box.
class ComboScreenshot : public ComponentFixture {
protected:
    void MoveOver(rg_TavenorZuGeKuang1& box, int32_t x, int32_t y)
    {
        const QPoint screen = box.DisplaySurface().Widget()->mapToGlobal(QPoint(x, y));
        input.SetCursor({ screen.x(), screen.y() });
        InputEvents::MoveTo(box.DisplaySurface(), x, y);
    }
};

TEST_F(ComboScreenshot, EveryLookOnOneWindow)
{
    form.Move(0, 0, 800, 400);
    rg_TavenorZuGeKuang1 closed;
    closed.Create(&form, 10, 10, 240, 30);
    closed.SetCaption(u"输出编码：");
    closed.SetItems(u"ANSI\n0\nUTF-8\n0\nUTF-16\n0\nUTF-16BE\n0");
    closed.LoadItemIcon();
    closed.SetSelectedIndex(1);

    rg_TavenorZuGeKuang1 open;
    open.Create(&form, 270, 10, 240, 30);
    open.SetCaption(u"摘取位置：");
    open.SetItems(u"开头位置\n0\n中间位置\n0\n[-]\n0\n尾部位置\n0\n随机位置\n0\n第六项\n0\n第七项\n0\n第八项\n0\n第九项\n0\n第十项\n0\n第十一项\n0\n第十二项\n0\n第十三项\n0\n第十四项\n0\n第十五项\n0");
    open.SetSelectedIndex(1);
    form.Move(0, 0, 800, 260);
    open.ToggleList();
    MoveOver(open, 40, open.FaceHeight() + open.GetRowHeight() * 3 + 8);

    rg_ZuJianBuJuQi panel;
    panel.Create(&form, 530, 10, 250, 50);
    rg_TavenorZuGeKuang1 nested;
    nested.Create(&panel, 5, 10, 240, 30);
    nested.SetItems(u"按行数\r\n按字数\r\n按分隔符\r\n按份数\r\n按大小");
    nested.LoadItemIcon();
    nested.SetSelectedIndex(0);
    nested.ToggleList();

    rg_TavenorZuGeKuang1 colours;
    colours.SetColourMode(1);
    colours.Create(&form, 10, 60, 240, 30);
    colours.SetItems(u"自定义|-2\r\n红色|255\r\n绿色|65280\r\n蓝色|16711680\r\n黄色|65535");
    colours.SetColourValue(65280);
    colours.ToggleList();

    ASSERT_TRUE(open.IsListOpen());
    ASSERT_TRUE(nested.IsListOpen());
    EXPECT_EQ(nested.Widget()->parentWidget(), form.Widget());
    const QImage picture = form.Widget()->grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("combo_boxes.png");
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    // Not an empty window: the hovered row is drawn in red.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 270; x < 510; ++x)
            red += picture.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 0);
}

}
