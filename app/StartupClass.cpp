/*
 * Starts the program. RunGuarded calls Start and catches whatever escapes it, except under a
 * debugger. Start runs the optional loader, sets the about and product texts, loads the settings
 * file from the program folder, then creates and shows the main window, returning 1; it returns 0
 * when the loader fails.
 */
#include "app/StartupClass.h"

#include "app/AppException.h"
#include "components/BrandTexts.h"
#include "platform/Debugger.h"
#include "platform/ProgramFolder.h"
#include "gui/WinControl.h"
#include "services/ControlBinder.h"
#include "services/SettingsStore.h"

namespace {

constexpr char16_t kProductName[] = u"Tavenor·Lumaset";
constexpr char16_t kSettingsFile[] = u"软件配置.ini";
// Takes over the settings file named after the product when ours is missing.
constexpr int32_t kLoadTakingOver = 2;

CWString BuildAboutText()
{
    // A line of 48 underscores that separates the about text's sections.
    const CWString rule(48, u'_');
    return u"Lumaset 由 Lumaset 项目的开发者编写与维护，欢迎反馈问题与建议。\r\n\r\n" + rule
        + u"\r\n\r\n聚合：把一个文件夹里的多篇文章合成一篇或多篇新文章，可随机篇数、全部聚合或单篇处理。"
          u"分割：把一个文件按行数、字数、内容、份数或大小切成多份。\r\n\r\n"
          u"把鼠标停在各个选项上，可以看到它的说明。\r\n\r\n"
          u"输入编码选择“原内容”时不做任何文本处理，适合聚合或分割非文本文件；处理特别大的文件需要64位版本。\r\n\r\n"
        + rule
        + u"\r\n\r\n处理为最短句子：除了句号、问号、感叹号，还在逗号处断句。\r\n\r\n"
          u"最大长度截断：超出最大长度的句子被截断保留，否则整句放弃。\r\n\r\n"
          u"句子二次合成段落：把一行一句的句子重新组合成段落，每段的句子数在给定范围内随机。\r\n\r\n"
          u"拼音比例：5%表示每100个汉字大约有5个被替换为拼音，100%则全部替换。\r\n\r\n"
          u"首字母大写：拼音的第一个字母大写。\r\n\r\n"
          u"替换格式：可以自定义替换的样子，比如 汉字[拼音]，汉字和拼音就会并列出现。\r\n\r\n"
          u"标题格式：用[主标题]和[副标题]自定义两个标题的组合，留空时使用默认组合。";
}

}

rg_startup_class::rg_startup_class(FunctionLoader loader)
    : m_loader(std::move(loader))
{
}

int32_t rg_startup_class::RunGuarded()
{
    // Under a debugger, exceptions propagate uncaught so that the debugger stops on them.
    if (IsDebuggerAttached())
        return Start();
    try {
        return Start();
    } catch (...) {
        EndOnUnhandledException(std::current_exception());
    }
}

int32_t rg_startup_class::Start()
{
    // An empty loader skips the check; one returning false stops before any window is made.
    if (m_loader && !m_loader())
        return 0;
    SetAboutText(BuildAboutText());
    SetProductNameText(kProductName);
    // The settings are loaded into the store before the window is created.
    SettingsStore().Load(ProgramFolder() + kSettingsFile, kLoadTakingOver);
    m_window.CreateMainWindow(kDefaultControlSize, kDefaultControlSize, kDefaultControlSize, kDefaultControlSize);
    m_window.SetVisible(true);
    return 1;
}
