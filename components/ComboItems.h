#pragma once

#include "platform/BaseObject.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"

#include <cstdint>
#include <string_view>
#include <vector>

// One entry of a combo box: the row text, a number carried with it (a colour
// in colour mode), the index of its picture (-1: none) and a further number
// the box only keeps.
class rg_TavenorXiangMu : public Object<rg_TavenorXiangMu> {
public:
    static constexpr std::string_view kClassName = "rg_TavenorMingLingJi_ChuangKouZuJian::rg_TavenorXiangMu";

    rg_TavenorXiangMu() = default;
    rg_TavenorXiangMu(CWString text, int32_t value, int32_t iconIndex, int32_t extra)
        : text(std::move(text)), value(value), iconIndex(iconIndex), extra(extra) { }

    // A row drawn as a horizontal rule; it can't be picked.
    bool IsSeparatorRow() const { return text == u"[-]"; }

    CWString text;
    int32_t value = 0;
    int32_t iconIndex = 0;
    int32_t extra = 0;

    FRAME_FIELDS(text, value, iconIndex, extra)
};

// The items of a combo box and the options of the item text they are read
// from. An item text is either lines joined by CR LF, each "text|value|icon|
// extra", or, without any CR LF, pieces ended by CR or LF taken two at a time
// as text and value. A first line "{参数分隔符}##" sets "##" as the field
// separator, for this and every later text.
class ComboItemList {
public:
    static constexpr std::u16string_view kSeparatorMarker = u"{参数分隔符}";
    static constexpr std::u16string_view kSeparatorRowText = u"[-]";

    // Replaces every item by those the text describes, in any of its forms.
    void Load(const CWString& text);
    // Replaces every item by the lines of a text in line form (or one line).
    void LoadLines(std::u16string_view text);

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < Count(); }
    const std::vector<rg_TavenorXiangMu>& Items() const { return m_items; }
    // The item at a valid index.
    const rg_TavenorXiangMu& At(int32_t index) const { return m_items[static_cast<size_t>(index)]; }

    const CWString& FieldSeparator() const { return m_fieldSeparator; }
    void SetFieldSeparator(const CWString& separator) { m_fieldSeparator = separator; }

    // A running number "n." before every text but a separator row's.
    int32_t numbering = 0;
    // An empty icon field gives icon 0 (on) or no icon (off).
    int32_t defaultIcon = 1;

private:
    // The pair form rewritten as lines "text<separator>value".
    CWString PairsAsLines(std::u16string_view text) const;
    rg_TavenorXiangMu MakeItem(std::u16string_view line) const;
    CWString ItemText(std::u16string_view field) const;

    std::vector<rg_TavenorXiangMu> m_items;
    CWString m_fieldSeparator = CWString(u"|");
};
