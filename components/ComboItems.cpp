/*
 * Turns an item text into a combo box's items. Load chooses the form: CR LF means line form, and a
 * lone LF means pair form, which PairsAsLines rewrites into lines. Anything else is read as line
 * form, as one line. LoadLines splits the lines, lets only the first set the field separator, and
 * builds each item through MakeItem, which splits four fields and fills empty numbers with
 * defaults. The separator stays in m_fieldSeparator across loads.
 */
#include "components/ComboItems.h"

#include <array>

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// Calls `piece` for every piece between occurrences of the delimiter, empty
// pieces included (a delimiter at the end gives a last empty piece). An empty
// text has no piece; an empty delimiter leaves the text whole.
template <class Piece>
void ForEachPiece(std::u16string_view text, std::u16string_view delimiter, Piece&& piece)
{
    if (text.empty())
        return;
    if (delimiter.empty()) {
        piece(text);
        return;
    }
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::u16string_view::npos; at = text.find(delimiter, start)) {
        piece(text.substr(start, at - start));
        // The whole delimiter is skipped, so a two-unit CR LF leaves no stray unit in the next
        // piece.
        start = at + delimiter.size();
    }
    piece(text.substr(start));
}

// The first four fields of a line; missing ones are empty, later ones dropped.
std::array<std::u16string_view, 4> FourFields(std::u16string_view line, std::u16string_view separator)
{
    std::array<std::u16string_view, 4> fields {};
    size_t count = 0;
    ForEachPiece(line, separator, [&](std::u16string_view field) {
        if (count < fields.size())
            fields[count++] = field;
    });
    return fields;
}

int32_t FieldNumber(std::u16string_view field, int32_t whenEmpty)
{
    // Empty fields get the default; others are parsed by CWString::ToInt.
    return field.empty() ? whenEmpty : CWString(field).ToInt();
}

}

void ComboItemList::Load(const CWString& text)
{
    if (text.Find(kLineBreak) >= 0)
        LoadLines(text);
    else if (text.Find(u'\n') >= 0)
        LoadLines(PairsAsLines(text));
    else
        LoadLines(text);
}

CWString ComboItemList::PairsAsLines(std::u16string_view text) const
{
    std::vector<std::u16string_view> pieces;
    // An empty delimiter hands over the whole text once. It is then cut at every single CR or LF.
    ForEachPiece(text, {}, [&](std::u16string_view whole) {
        size_t start = 0;
        for (size_t at = whole.find_first_of(u"\r\n"); at != std::u16string_view::npos;
             at = whole.find_first_of(u"\r\n", start)) {
            pieces.push_back(whole.substr(start, at - start));
            start = at + 1;
        }
        pieces.push_back(whole.substr(start));
    });
    CWString lines;
    lines.Units().reserve(text.size() + pieces.size() * 5);
    // Pieces pair up as text and value, and an odd last piece is dropped: "a\nb\nc" gives "a|b"
    // with the default separator.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (i > 0)
            lines += kLineBreak;
        lines += pieces[i];
        lines += m_fieldSeparator;
        lines += pieces[i + 1];
    }
    return lines;
}

void ComboItemList::LoadLines(std::u16string_view text)
{
    m_items.clear();
    size_t lineCount = 0;
    // Lines are counted in a first pass, so the vector is reserved once.
    ForEachPiece(text, kLineBreak, [&](std::u16string_view) { ++lineCount; });
    m_items.reserve(lineCount);
    bool first = true;
    ForEachPiece(text, kLineBreak, [&](std::u16string_view line) {
        // Only the first line can be the separator line, and it becomes no item.
        if (first && line.starts_with(kSeparatorMarker)) {
            m_fieldSeparator = CWString(line);
            m_fieldSeparator.ReplaceText(kSeparatorMarker, u"");
        } else {
            m_items.push_back(MakeItem(line));
        }
        first = false;
    });
}

rg_TavenorXiangMu ComboItemList::MakeItem(std::u16string_view line) const
{
    std::array<std::u16string_view, 4> fields = FourFields(line, m_fieldSeparator);
    return rg_TavenorXiangMu(ItemText(fields[0]), FieldNumber(fields[1], 0),
        FieldNumber(fields[2], defaultIcon != 0 ? 0 : -1), FieldNumber(fields[3], -1));
}

CWString ComboItemList::ItemText(std::u16string_view field) const
{
    CWString text;
    // Count() is the number of items added so far, so numbers run from 1. Separator rows take a
    // number without showing it: "a", "[-]", "b" give "1.a", "[-]", "3.b".
    if (numbering != 0 && field != kSeparatorRowText)
        text = CWString::FromInt(Count() + 1) + u".";
    text += field;
    // Done after splitting, so "{124}" lets a text hold a "|" that the default separator would
    // otherwise cut.
    text.ReplaceText(u"{124}", u"|");
    return text;
}
