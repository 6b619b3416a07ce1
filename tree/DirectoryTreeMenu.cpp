/*
 * Builds the context menu's definition text from a fixed row table. The text is a leading "1"
 * line, then for each row eleven lines: the level, the caption twice, the id, an empty line, the
 * key text, the ctrl, shift and separator flags, and two zeros.
 */
#include "tree/DirectoryTreeMenu.h"

namespace {

struct Row {
    int32_t level;
    const char16_t* caption;
    int32_t id;
    const char16_t* key;
    bool ctrl;
    bool shift;
};

// Captions double as item names; a row without a caption is a separator.
constexpr Row kRows[] = {
    { 0, u"顶级菜单", 60000, u"", false, false },
    { 1, u"读入", 60002, u"F5", false, false },
    { 1, u"打开", 60003, u"F3", false, false },
    { 1, u"", 0, u"", false, false },
    { 1, u"重命名", 60005, u"F2", false, false },
    { 1, u"删除", 60006, u"Del", false, false },
    { 1, u"新建", 60014, u"", false, false },
    { 1, u"", 0, u"", false, false },
    { 1, u"复制名称", 60008, u"C", true, true },
    { 1, u"复制路径", 60009, u"C", true, false },
    { 1, u"跳转剪贴板路径", 60017, u"", false, false },
    { 1, u"", 0, u"", false, false },
    { 1, u"批量选中", 60011, u"", false, false },
    { 1, u"刷新子目录", 60012, u"", false, false },
    { 1, u"加入收藏夹", 60013, u"F7", false, false },
    { 1, u"", 0, u"", false, false },
    { 1, u"重建目录树", 60016, u"", false, false },
};

CWString Flag(bool on) { return on ? u"1" : u"0"; }

CWString RecordLines(const Row& row)
{
    // A row with an empty caption becomes a separator; its id 0 and empty key are still written
    // like any other row.
    bool separator = row.caption[0] == u'\0';
    CWString lines = CWString::FromInt(row.level) + u"\n" + row.caption + u"\n" + row.caption + u"\n";
    lines += CWString::FromInt(row.id) + u"\n\n" + row.key + u"\n" + Flag(row.ctrl) + u"\n" + Flag(row.shift) + u"\n";
    // The record ends without a newline, and GetMenuDefinition puts one before each record, so no
    // blank line falls between them.
    return lines + Flag(separator) + u"\n0\n0";
}

}

CWString rg_TavenorMuLuShuKuangCaiChanLei::GetMenuDefinition() const
{
    // Worked count: 1 line plus 17 records of 11 lines each gives the 188 lines of the menu.
    CWString text = u"1";
    for (const Row& row : kRows)
        text += u"\n" + RecordLines(row);
    return text;
}
