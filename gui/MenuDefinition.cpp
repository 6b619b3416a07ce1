/*
 * Parses the menu definition text. It splits the text into lines, checks the format line and that
 * the rest come in whole 11-line records, reads each record strictly, and then nests the records
 * into a tree by level. Any rejected field makes the whole parse give none, so a menu is built
 * either from every record or not at all.
 */
#include "gui/MenuDefinition.h"

#include "gui/VirtualKeys.h"

#include <string_view>

namespace {

constexpr int32_t kFieldsPerRecord = 11;
constexpr int32_t kLargestCommandId = 65535;
// Large enough for any level or id; more digits are not a number we take.
constexpr size_t kMostDigits = 9;

// "a\nb\n" gives "a", "b" and an empty last line, so a trailing LF adds a line that the record
// count then rejects.
std::vector<CWString> SplitLines(const CWString& text)
{
    std::vector<CWString> lines;
    int32_t start = 0;
    for (int32_t found = text.Find(u'\n'); found >= 0; found = text.Find(u'\n', start)) {
        lines.push_back(text.Mid(start, found - start));
        start = found + 1;
    }
    lines.push_back(text.Mid(start));
    return lines;
}

// Digits only: no sign, no blanks.
std::optional<int32_t> ReadNumber(const CWString& field)
{
    const std::u16string_view digits = field;
    // Nine digits at most keep the value below 1,000,000,000, inside int32_t, so the loop cannot
    // overflow.
    if (digits.empty() || digits.size() > kMostDigits)
        return std::nullopt;
    int32_t value = 0;
    for (char16_t unit : digits) {
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

std::optional<bool> ReadFlag(const CWString& field)
{
    if (field == CWString(u"0"))
        return false;
    if (field == CWString(u"1"))
        return true;
    return std::nullopt;
}

// Reads fields 6 to 10 in the order of the targets: Ctrl, Shift, separator, check mark, greyed.
bool ReadFlags(const CWString* fields, MenuRecord& record)
{
    bool* targets[] = { &record.ctrl, &record.shift, &record.separator, &record.checked, &record.greyed };
    for (size_t i = 0; i < std::size(targets); ++i) {
        const std::optional<bool> flag = ReadFlag(fields[i]);
        if (!flag)
            return false;
        *targets[i] = *flag;
    }
    return true;
}

// The separator's other fields are not used; an item needs all of them.
bool ReadItemFields(const CWString* fields, MenuRecord& record)
{
    record.caption = fields[1];
    record.name = fields[2];
    record.extra = fields[4];
    record.keyName = fields[5];
    // A separator keeps its text fields but gets no id, so its commandId stays 0.
    if (record.separator)
        return true;
    const std::optional<int32_t> id = ReadNumber(fields[3]);
    if (record.caption.IsEmpty() || !id || *id < 1 || *id > kLargestCommandId)
        return false;
    record.commandId = *id;
    if (record.keyName.IsEmpty())
        return true;
    const std::optional<int32_t> key = VirtualKeyFromName(record.keyName);
    // An unknown key name leaves virtualKey at 0 and rejects the record.
    record.virtualKey = key.value_or(0);
    return key.has_value();
}

std::optional<MenuRecord> ReadRecord(const CWString* fields)
{
    MenuRecord record;
    const std::optional<int32_t> level = ReadNumber(fields[0]);
    // The flags are read first because ReadItemFields needs to know whether the record is a
    // separator.
    if (!level || !ReadFlags(fields + 6, record))
        return std::nullopt;
    record.level = *level;
    if (!ReadItemFields(fields, record))
        return std::nullopt;
    return record;
}

// Places each record under the nearest record before it of a lower level.
std::vector<MenuItem> BuildTree(std::vector<MenuRecord> records)
{
    std::vector<MenuItem> roots;
    std::vector<std::vector<MenuItem>*> levels;
    std::vector<int32_t> levelOf;
    for (MenuRecord& record : records) {
        // Levels 0, 1, 1, 0 give A with children B and C, then D beside A; levels need not rise by
        // one, so a 0 followed by a 5 still nests directly.
        while (!levelOf.empty() && levelOf.back() >= record.level) {
            levelOf.pop_back();
            levels.pop_back();
        }
        std::vector<MenuItem>& siblings = levels.empty() ? roots : *levels.back();
        const int32_t level = record.level;
        siblings.push_back(MenuItem { std::move(record), {} });
        // A pointer is kept only to the children of the last item of each vector, and a vector
        // grows only after that pointer was popped, so no growth leaves a stale pointer behind.
        levels.push_back(&siblings.back().children);
        levelOf.push_back(level);
    }
    return roots;
}

}

CWString MenuRecord::ShortcutText() const
{
    if (keyName.IsEmpty())
        return {};
    CWString text;
    if (ctrl)
        text += u"Ctrl";
    if (shift)
        text += ctrl ? u"+Shift" : u"Shift";
    if (ctrl || shift)
        text += u"+";
    return text + keyName;
}

CWString MenuRecord::DisplayText() const
{
    return keyName.IsEmpty() ? caption : caption + u"\t" + ShortcutText();
}

std::optional<std::vector<MenuItem>> ParseMenuDefinition(const CWString& text)
{
    const std::vector<CWString> lines = SplitLines(text);
    const size_t recordLines = lines.size() - 1;
    // The text "1" alone has no record lines and parses to an empty menu.
    if (lines[0] != CWString(u"1") || recordLines % kFieldsPerRecord != 0)
        return std::nullopt;
    std::vector<MenuRecord> records;
    for (size_t first = 1; first < lines.size(); first += kFieldsPerRecord) {
        std::optional<MenuRecord> record = ReadRecord(&lines[first]);
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    return BuildTree(std::move(records));
}
