/*
 * Checks which controls become usable or unusable after given clicks, after a change of input
 * encoding, and after an option is unchecked while its panel is open. Each rule case starts a
 * fresh window, performs its clicks as real mouse events through ClickControl, and compares
 * IsUsable for the listed ids. Between cases the window is stopped and the settings file is
 * deleted, so the next start does not read what the previous case left behind.
 */
#include "tests/app/MainWindowFixture.h"

#include <set>

namespace {

using EnablingRulesTest = MainWindowFixture;

// Sets the index and then fires the selection change, so the window's handler runs as it does
// after a user's choice.
void SelectInput(rg_my_main_window& window, int32_t index)
{
    window.List(ControlId::InputEncoding).SetSelectedIndex(index);
    window.List(ControlId::InputEncoding).FireSelectionChanged();
}

// The clicks run in order, so a later click can undo an earlier one, as in the by size then by
// parts case.
struct RuleCase {
    const char* name;
    std::vector<int32_t> clicks;
    std::vector<int32_t> enabled;
    std::vector<int32_t> disabled;
};

TEST_F(EnablingRulesTest, ClicksEnableAndDisableTheirDependentControls)
{
    const RuleCase cases[] = {
        { "custom title", { 199 }, { 198, 204, 196 }, { 197 } },
        { "folder and short file name", { 212 }, { 197, 196 }, { 198, 204 } },
        { "folder name alone", { 211 }, {}, { 196, 197, 198, 204 } },
        { "two file names", { 201 }, { 196 }, { 197 } },
        { "by size", { 235 }, { 225, 233 }, { 226, 223, 236, 220 } },
        { "by size then by parts", { 235, 234 }, { 226 }, { 225, 233 } },
        { "by lines", { 224 }, { 223, 221, 231, 237 }, { 226 } },
        { "by characters", { 227 }, { 236, 229 }, { 223 } },
        { "by content", { 230 }, { 220, 232 }, { 236 } },
        { "split custom title", { 133 }, { 134, 136, 135 }, {} },
        { "middle string", { 141 }, { 138 }, { 139 } },
        { "middle file", { 140 }, { 139 }, { 138 } },
        { "neither line-head numbering", { 114, 109 }, {}, { 112 } },
        { "adding line heads alone", { 114 }, { 112 }, {} },
        { "number format", { 111 }, { 110 }, {} },
        { "replacement format", { 118 }, { 116 }, {} },
        { "sentences to paragraphs", { 149 }, { 150, 151, 148 }, {} },
        { "title as first line", { 206 }, { 205, 209, 208 }, {} },
        { "navigation", { 213 }, { 214, 215, 218 }, {} },
        { "final paragraph count", { 172 }, { 171 }, {} },
        { "keyword panel button", { 181 }, { 180 }, {} },
        { "settings buttons", { 191, 190, 194, 188 }, { 177, 178, 183, 179 }, {} },
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.name);
        // Start creates a new window for each case, so no case inherits another case's clicks.
        rg_my_main_window& window = Start();
        for (int32_t id : rule.clicks)
            ClickControl(id);
        for (int32_t id : rule.enabled)
            EXPECT_TRUE(window.IsUsable(id)) << id;
        for (int32_t id : rule.disabled)
            EXPECT_FALSE(window.IsUsable(id)) << id;
        // Stop closes the window before its settings file is removed; otherwise the file could be
        // written again afterwards.
        Stop();
        std::filesystem::remove(temp.Native() / "软件配置.ini");
    }
}

TEST_F(EnablingRulesTest, RawInputDisablesTextProcessingAndTheRulesComeBackAfter)
{
    rg_my_main_window& window = Start();
    // These clicks make 138 and 223 usable first, so the test can show that the encoding choice
    // overrides them and later gives them back.
    ClickControl(141);
    ClickControl(224);
    ClickControl(194);
    ASSERT_TRUE(window.IsUsable(138));
    ASSERT_TRUE(window.IsUsable(223));
    // Input index 5 must disable the whole listed set while leaving 141's check mark set. Index 2
    // must enable them again.
    SelectInput(window, 5);
    for (int32_t id : { 193, 182, 194, 188, 141, 159, 200, 210, 217, 206, 207, 190, 213, 172, 191, 105, 132, 224, 227,
             230, 138, 223, 221, 183 })
        EXPECT_FALSE(window.IsUsable(id)) << id;
    // Disabling does not clear the check, which is why the dependent controls are usable again
    // once the encoding changes back.
    EXPECT_TRUE(window.CheckButton(141).IsChecked());
    SelectInput(window, 2);
    for (int32_t id : { 193, 194, 141, 159, 138, 223, 221, 183, 105 })
        EXPECT_TRUE(window.IsUsable(id)) << id;
    // Their own conditions still hold them back.
    for (int32_t id : { 177, 178, 179, 180, 214 })
        EXPECT_FALSE(window.IsUsable(id)) << id;
}

// Unchecking the option of an open SentencePanel must close the panel, reset the caption to 设置 and
// disable the button. Checking the option again re-enables the button but leaves the panel closed.
TEST_F(EnablingRulesTest, UncheckingAnOptionClosesItsOpenPanel)
{
    rg_my_main_window& window = Start();
    ClickControl(194);
    window.OnButtonClick(window.Button(ControlId::SentenceSettings));
    ASSERT_TRUE(window.Control(ControlId::SentencePanel)->IsVisible());
    ClickControl(194);
    EXPECT_FALSE(window.Control(ControlId::SentencePanel)->IsVisible());
    EXPECT_EQ(window.Button(ControlId::SentenceSettings).GetCaption(), CWString(u"设置"));
    EXPECT_FALSE(window.IsUsable(ControlId::SentenceSettings));
    ClickControl(194);
    EXPECT_FALSE(window.Control(ControlId::SentencePanel)->IsVisible());
    EXPECT_TRUE(window.IsUsable(ControlId::SentenceSettings));
}

}
