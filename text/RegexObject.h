#pragma once

#include "platform/BaseObject.h"
#include "platform/BoxedInt.h"
#include "platform/CWString.h"
#include "platform/FrameFields.h"

#include <memory>
#include <vector>

// The compiled expression: pattern, options and the engine's code. Copies of a
// regular-expression object share one, so a pattern is compiled once.
class RegexExpression;

// One hit of a search: its 0-based position in the searched text and its text.
struct RegexMatch {
    int32_t FirstIndex = 0;
    CWString Value;
};

using RegexExpressionHolder = std::shared_ptr<const RegexExpression>;
using RegexMatchHolder = std::shared_ptr<const std::vector<RegexMatch>>;

// A holder travels as a presence flag (4 bytes) and, when present, the
// expression's pattern and global flag, or the matches' count and each match's
// position and text. Copying shares the held object.
template <>
struct FrameField<RegexExpressionHolder> {
    static bool Equal(const RegexExpressionHolder& a, const RegexExpressionHolder& b) { return a == b; }
    static void Copy(RegexExpressionHolder& to, const RegexExpressionHolder& from) { to = from; }
    static void Save(CObjectStream& stream, const RegexExpressionHolder& expression);
    static void Load(CObjectStream& stream, RegexExpressionHolder& expression);
};

template <>
struct FrameField<RegexMatchHolder> {
    static bool Equal(const RegexMatchHolder& a, const RegexMatchHolder& b) { return a == b; }
    static void Copy(RegexMatchHolder& to, const RegexMatchHolder& from) { to = from; }
    static void Save(CObjectStream& stream, const RegexMatchHolder& matches);
    static void Load(CObjectStream& stream, RegexMatchHolder& matches);
};

// A regular expression in the scripting engines' pattern language, always
// case-insensitive and multi-line ("^" and "$" also match next to every CR
// and LF, so also between the two of a CR LF). Creating one always succeeds;
// a pattern that does not compile makes every later search fail: Replace
// gives an empty text, Execute 0.
class rg_TavenorZhengZeBiaoDaShiLei : public Object<rg_TavenorZhengZeBiaoDaShiLei> {
public:
    static constexpr std::string_view kClassName = "rg_Tavenor_MingLingJi::rg_TavenorZhengZeBiaoDaShiLei";

    // Sets the pattern; global nonzero finds and replaces all matches, else
    // only the first. Returns 1, which also becomes Created().
    int32_t Create(const CWString& pattern, int32_t global);
    int32_t Created() const { return m_created; }

    // The text with the matches replaced; "$1".."$99", "$&", "$`", "$'" and
    // "$$" in the replacement expand as in the scripting engines.
    CWString Replace(const CWString& text, const CWString& replacement) const;
    // Searches the text, keeps the matches for GetMatch and returns their number.
    int32_t Execute(const CWString& text);
    // The text of match `index` of the last Execute; unless firstIndex is a
    // placeholder (null object) it receives the match's position. Outside the
    // matches: an empty text and position 0.
    CWString GetMatch(int32_t index, rg_ZhengShuLei& firstIndex) const;
    CWString GetMatch(int32_t index) const;

    // Two objects are never alike, even when they share an expression.
    bool IsEqual(const CBaseObject& other) const override { return &other == this; }

    FRAME_FIELDS(m_expression, m_matches, m_created)

private:
    const RegexMatch* MatchAt(int32_t index) const;

    int32_t m_created = 0;
    RegexExpressionHolder m_expression;
    RegexMatchHolder m_matches;
};
