#include "text/RegexObject.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <string>
#include <string_view>

namespace {

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct CompileContextFree {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};
using CodePointer = std::unique_ptr<pcre2_code, CodeFree>;
using MatchDataPointer = std::unique_ptr<pcre2_match_data, MatchDataFree>;
using CompileContextPointer = std::unique_ptr<pcre2_compile_context, CompileContextFree>;

// Code units, no UTF and no Unicode properties: offsets are code units, lone
// surrogates are plain units, and \s, \d, \w and case folding stay ASCII as in
// the scripting engines. The other options give their syntax: \uhhhh, "[]"
// and "[^]", and a reference to an unset group matching the empty text.
constexpr uint32_t kCompileOptions = PCRE2_CASELESS | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS
    | PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;

// Multi-line anchors of the scripting engines: CR and LF each end a line, so
// both also hold between the CR and the LF of a CR LF.
constexpr std::u16string_view kLineStart = u"(?<![^\\r\\n])";
constexpr std::u16string_view kLineEnd = u"(?![^\\r\\n])";

bool IsAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

void AppendEscape(std::u16string& out, char16_t escaped)
{
    static constexpr std::u16string_view kScriptEscapeLetters = u"bBcdDfnrsStuwWx";
    if (escaped == u'v') {
        // The engine's \v is a class of vertical spaces; the scripts mean VT.
        out += u"\\x0B";
    } else if (IsAsciiLetter(escaped) && kScriptEscapeLetters.find(escaped) == std::u16string_view::npos) {
        // The scripts read an unknown letter escape as the letter itself.
        out += escaped;
    } else {
        out += u'\\';
        out += escaped;
    }
}

std::u16string ToEnginePattern(std::u16string_view pattern)
{
    std::u16string out;
    out.reserve(pattern.size() + 2 * kLineStart.size());
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t unit = pattern[i];
        if (unit == u'\\' && i + 1 < pattern.size()) {
            AppendEscape(out, pattern[++i]);
        } else if (inClass) {
            inClass = unit != u']';
            out += unit;
        } else if (unit == u'[') {
            out += unit;
            inClass = true;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                out += pattern[++i];
            // "[]" matches nothing and "[^]" anything: the class is closed already.
            if (i + 1 < pattern.size() && pattern[i + 1] == u']') {
                out += pattern[++i];
                inClass = false;
            }
        } else if (unit == u'^') {
            out += kLineStart;
        } else if (unit == u'$') {
            out += kLineEnd;
        } else {
            out += unit;
        }
    }
    return out;
}

PCRE2_SPTR Units(std::u16string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

CodePointer Compile(std::u16string_view pattern)
{
    std::u16string translated = ToEnginePattern(pattern);
    CompileContextPointer context(pcre2_compile_context_create(nullptr));
    // Only LF ends a line for ".", as in the scripting engines.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    CodePointer code(pcre2_compile(Units(translated), translated.size(), kCompileOptions, &error, &errorOffset, context.get()));
    // Where JIT is unavailable the interpreter runs the same code.
    if (code)
        pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    return code;
}

// One match as the replacement template sees it.
class MatchView {
public:
    MatchView(std::u16string_view subject, const PCRE2_SIZE* ovector, uint32_t groupCount)
        : m_subject(subject), m_ovector(ovector), m_groupCount(groupCount) { }

    size_t Start() const { return m_ovector[0]; }
    size_t End() const { return m_ovector[1]; }
    uint32_t GroupCount() const { return m_groupCount; }
    // An unset group is the empty text.
    std::u16string_view Group(uint32_t group) const
    {
        PCRE2_SIZE start = m_ovector[2 * group];
        return start == PCRE2_UNSET ? std::u16string_view() : m_subject.substr(start, m_ovector[2 * group + 1] - start);
    }
    std::u16string_view Before() const { return m_subject.substr(0, Start()); }
    std::u16string_view After() const { return m_subject.substr(End()); }

private:
    std::u16string_view m_subject;
    const PCRE2_SIZE* m_ovector;
    uint32_t m_groupCount;
};

// Expands the reference at template[at] == '$'. Returns the units it
// consumed, or 0 when the '$' is literal (a "$n" with no such group too).
size_t ExpandReference(std::u16string& out, std::u16string_view replacement, size_t at, const MatchView& match)
{
    if (at + 1 >= replacement.size())
        return 0;
    switch (char16_t next = replacement[at + 1]) {
    case u'$':
        out += u'$';
        return 2;
    case u'&':
        out += match.Group(0);
        return 2;
    case u'`':
        out += match.Before();
        return 2;
    case u'\'':
        out += match.After();
        return 2;
    default:
        if (!IsAsciiDigit(next))
            return 0;
        uint32_t group = next - u'0';
        if (at + 2 < replacement.size() && IsAsciiDigit(replacement[at + 2])) {
            uint32_t twoDigits = group * 10 + (replacement[at + 2] - u'0');
            if (twoDigits >= 1 && twoDigits <= match.GroupCount()) {
                out += match.Group(twoDigits);
                return 3;
            }
        }
        if (group < 1 || group > match.GroupCount())
            return 0;
        out += match.Group(group);
        return 2;
    }
}

void AppendExpansion(std::u16string& out, std::u16string_view replacement, const MatchView& match)
{
    size_t at = 0;
    while (at < replacement.size()) {
        size_t dollar = replacement.find(u'$', at);
        out += replacement.substr(at, dollar - at);
        if (dollar == std::u16string_view::npos)
            return;
        size_t taken = ExpandReference(out, replacement, dollar, match);
        if (taken == 0) {
            out += u'$';
            taken = 1;
        }
        at = dollar + taken;
    }
}

}

class RegexExpression {
public:
    RegexExpression(CWString pattern, bool global) : m_pattern(std::move(pattern)), m_global(global), m_code(Compile(m_pattern))
    {
        if (m_code)
            pcre2_pattern_info(m_code.get(), PCRE2_INFO_CAPTURECOUNT, &m_groupCount);
    }

    const CWString& Pattern() const { return m_pattern; }
    bool IsGlobal() const { return m_global; }

    // Calls onMatch for the first match, or for each when global. As in the
    // scripting engines, the search goes on behind an empty match one code
    // unit further. False when the pattern does not compile or a match fails.
    template <class OnMatch>
    bool ForEachMatch(std::u16string_view subject, OnMatch&& onMatch) const
    {
        if (!m_code)
            return false;
        MatchDataPointer data(pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        for (size_t start = 0; start <= subject.size();) {
            int result = Match(subject, start, data.get());
            if (result == PCRE2_ERROR_NOMATCH)
                return true;
            if (result < 0)
                return false;
            onMatch(MatchView(subject, ovector, m_groupCount));
            if (!m_global)
                return true;
            start = ovector[1] > ovector[0] ? ovector[1] : ovector[1] + 1;
        }
        return true;
    }

private:
    int Match(std::u16string_view subject, size_t start, pcre2_match_data* data) const
    {
        int result = pcre2_match(m_code.get(), Units(subject), subject.size(), start, 0, data, nullptr);
        // A deep match can outgrow the JIT stack; the interpreter keeps its
        // backtracking on the heap.
        if (result == PCRE2_ERROR_JIT_STACKLIMIT)
            result = pcre2_match(m_code.get(), Units(subject), subject.size(), start, PCRE2_NO_JIT, data, nullptr);
        return result;
    }

    CWString m_pattern;
    bool m_global;
    CodePointer m_code;
    uint32_t m_groupCount = 0;
};

int32_t rg_TavenorZhengZeBiaoDaShiLei::Create(const CWString& pattern, int32_t global)
{
    m_expression = std::make_shared<const RegexExpression>(pattern, global != 0);
    m_created = 1;
    return m_created;
}

CWString rg_TavenorZhengZeBiaoDaShiLei::Replace(const CWString& text, const CWString& replacement) const
{
    if (!m_expression)
        return {};
    std::u16string_view subject = text;
    std::u16string out;
    out.reserve(subject.size());
    size_t copied = 0;
    bool ok = m_expression->ForEachMatch(subject, [&](const MatchView& match) {
        out += subject.substr(copied, match.Start() - copied);
        AppendExpansion(out, replacement, match);
        copied = match.End();
    });
    if (!ok)
        return {};
    out += subject.substr(copied);
    return CWString(std::move(out));
}

int32_t rg_TavenorZhengZeBiaoDaShiLei::Execute(const CWString& text)
{
    m_matches.reset();
    if (!m_expression)
        return 0;
    auto matches = std::make_shared<std::vector<RegexMatch>>();
    bool ok = m_expression->ForEachMatch(text, [&](const MatchView& match) {
        matches->push_back({ static_cast<int32_t>(match.Start()), CWString(match.Group(0)) });
    });
    if (!ok)
        return 0;
    m_matches = std::move(matches);
    return static_cast<int32_t>(m_matches->size());
}

const RegexMatch* rg_TavenorZhengZeBiaoDaShiLei::MatchAt(int32_t index) const
{
    if (!m_matches || index < 0 || static_cast<size_t>(index) >= m_matches->size())
        return nullptr;
    return &(*m_matches)[static_cast<size_t>(index)];
}

CWString rg_TavenorZhengZeBiaoDaShiLei::GetMatch(int32_t index, rg_ZhengShuLei& firstIndex) const
{
    const RegexMatch* match = MatchAt(index);
    if (!firstIndex.IsNullObject())
        firstIndex.Value = match ? match->FirstIndex : 0;
    return match ? match->Value : CWString();
}

CWString rg_TavenorZhengZeBiaoDaShiLei::GetMatch(int32_t index) const
{
    const RegexMatch* match = MatchAt(index);
    return match ? match->Value : CWString();
}

void FrameField<RegexExpressionHolder>::Save(CObjectStream& stream, const RegexExpressionHolder& expression)
{
    stream.WriteScalar<int32_t>(expression ? 1 : 0);
    if (!expression)
        return;
    FrameField<CWString>::Save(stream, expression->Pattern());
    stream.WriteScalar<int32_t>(expression->IsGlobal() ? 1 : 0);
}

void FrameField<RegexExpressionHolder>::Load(CObjectStream& stream, RegexExpressionHolder& expression)
{
    int32_t present = 0;
    if (!stream.ReadScalar(present))
        return;
    if (present == 0) {
        expression.reset();
        return;
    }
    CWString pattern;
    int32_t global = 0;
    FrameField<CWString>::Load(stream, pattern);
    stream.ReadScalar(global);
    if (stream.Ok())
        expression = std::make_shared<const RegexExpression>(pattern, global != 0);
}

void FrameField<RegexMatchHolder>::Save(CObjectStream& stream, const RegexMatchHolder& matches)
{
    stream.WriteScalar<int32_t>(matches ? 1 : 0);
    if (!matches)
        return;
    stream.WriteScalar(static_cast<int32_t>(matches->size()));
    for (const RegexMatch& match : *matches) {
        stream.WriteScalar(match.FirstIndex);
        FrameField<CWString>::Save(stream, match.Value);
    }
}

void FrameField<RegexMatchHolder>::Load(CObjectStream& stream, RegexMatchHolder& matches)
{
    int32_t present = 0;
    if (!stream.ReadScalar(present))
        return;
    if (present == 0) {
        matches.reset();
        return;
    }
    int32_t count = 0;
    if (!stream.ReadCount(count, 2 * sizeof(int32_t)))
        return;
    auto loaded = std::make_shared<std::vector<RegexMatch>>(static_cast<size_t>(count));
    for (RegexMatch& match : *loaded) {
        stream.ReadScalar(match.FirstIndex);
        FrameField<CWString>::Load(stream, match.Value);
    }
    if (stream.Ok())
        matches = std::move(loaded);
}
