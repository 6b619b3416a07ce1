#pragma once

#include "engine/LineEndScanner.h"
#include "platform/Memory.h"
#include "text/TextFunctions.h"
#include "text/Utf8Units.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The ways a split cuts a text, over a text that comes in stretches of whole
// characters: each cutter is fed the stretches in order and then ended, and
// fills parts of a sink as it goes, so it never needs the whole text. A text
// is either UTF-16 code units or clean UTF-8 bytes; positions and counts are
// in UTF-16 code units either way, and a cut never parts a surrogate pair.
//
// A sink offers Open(), IsOpen(), Append(units), Here() (a point to go back
// to), RollBack(point), Flush() (units appended may be held on to until
// then), Finish() (the part is complete) and Discard(); a sink that ends a
// cut by number of parts also offers Stopped() (a part was refused).

struct Utf16Text {
    using Unit = char16_t;

    static size_t BlankAtFront(std::span<const Unit> text) { return IsBlank(text.front()) ? 1 : 0; }
    static size_t BlankAtBack(std::span<const Unit> text) { return IsBlank(text.back()) ? 1 : 0; }

    // Whole characters from the front until `units` code units are covered
    // or the text ends: how many elements, and how many units, that is.
    static std::pair<size_t, uint64_t> Advance(std::span<const Unit> text, uint64_t units)
    {
        size_t taken = static_cast<size_t>(std::min<uint64_t>(units, text.size()));
        if (taken > 0 && taken < text.size() && IsHighSurrogate(text[taken - 1]) && IsLowSurrogate(text[taken]))
            ++taken;
        return { taken, taken };
    }

    static uint64_t CountUnits(std::span<const Unit> text) { return text.size(); }
};

struct Utf8Text {
    using Unit = uint8_t;

    static constexpr std::array<uint8_t, 2> kNoBreakSpace { 0xC2, 0xA0 };
    static constexpr std::array<uint8_t, 3> kIdeographicSpace { 0xE3, 0x80, 0x80 };

    static bool StartsWith(std::span<const Unit> text, std::span<const uint8_t> blank)
    {
        return text.size() >= blank.size() && std::equal(blank.begin(), blank.end(), text.begin());
    }
    static bool EndsWith(std::span<const Unit> text, std::span<const uint8_t> blank)
    {
        return text.size() >= blank.size()
            && std::equal(blank.begin(), blank.end(), text.end() - static_cast<std::ptrdiff_t>(blank.size()));
    }
    static size_t BlankAtFront(std::span<const Unit> text)
    {
        if (text.front() <= 0x20)
            return 1;
        return StartsWith(text, kNoBreakSpace) ? 2 : StartsWith(text, kIdeographicSpace) ? 3 : 0;
    }
    // In clean UTF-8 C2 and E3 are lead bytes, so these endings are whole characters.
    static size_t BlankAtBack(std::span<const Unit> text)
    {
        if (text.back() <= 0x20)
            return 1;
        return EndsWith(text, kNoBreakSpace) ? 2 : EndsWith(text, kIdeographicSpace) ? 3 : 0;
    }

    // A lead or ASCII byte starts one unit, a four-byte lead two.
    static uint64_t UnitsOf(uint8_t byte) { return static_cast<uint64_t>((byte & 0xC0) != 0x80) + (byte >= 0xF0); }

    static uint64_t CountUnits(std::span<const Unit> text) { return Utf16UnitsOfUtf8(text); }

    static std::pair<size_t, uint64_t> Advance(std::span<const Unit> text, uint64_t units)
    {
        size_t at = 0;
        uint64_t taken = 0;
        // Stretches that cannot hold the cut are counted in one go, long ones first.
        for (size_t stretch : { size_t { 65536 }, size_t { 4096 }, size_t { 64 } }) {
            while (at + stretch <= text.size()) {
                const uint64_t counted = CountUnits(text.subspan(at, stretch));
                if (taken + counted >= units)
                    break;
                taken += counted;
                at += stretch;
            }
        }
        for (; at < text.size(); ++at) {
            const uint8_t byte = text[at];
            if ((byte & 0xC0) == 0x80)
                continue;
            if (taken >= units)
                break;
            taken += UnitsOf(byte);
        }
        return { at, taken };
    }
};

// Stands for units of a text not yet counted.
inline constexpr uint64_t kUncounted = ~uint64_t { 0 };

template <class Unit>
size_t FindUnit(std::span<const Unit> text, size_t from, Unit unit)
{
    if (from >= text.size())
        return text.size();
    if constexpr (sizeof(Unit) == 1) {
        const void* found = std::memchr(text.data() + from, unit, text.size() - from);
        return found ? static_cast<size_t>(static_cast<const Unit*>(found) - text.data()) : text.size();
    } else {
        const Unit* found = std::find(text.data() + from, text.data() + text.size(), unit);
        return static_cast<size_t>(found - text.data());
    }
}

template <class Text>
bool IsBlankText(std::span<const typename Text::Unit> text)
{
    for (size_t blank = 0; !text.empty(); text = text.subspan(blank)) {
        blank = Text::BlankAtFront(text);
        if (blank == 0)
            return false;
    }
    return true;
}

template <class Text>
std::span<const typename Text::Unit> WithoutBlanksAtFront(std::span<const typename Text::Unit> text)
{
    for (size_t blank = 1; !text.empty() && blank != 0; text = text.subspan(blank))
        blank = Text::BlankAtFront(text);
    return text;
}

template <class Text>
size_t LengthWithoutBlanksAtBack(std::span<const typename Text::Unit> text)
{
    for (size_t blank = 1; !text.empty() && blank != 0; text = text.first(text.size() - blank))
        blank = Text::BlankAtBack(text);
    return text.size();
}

// What a cut needs to know of the whole text before it starts: its length,
// and which line end it uses.
template <class Text>
class TextSurvey {
public:
    using Unit = typename Text::Unit;

    // Without `countUnits` only the line end is looked for.
    explicit TextSurvey(bool countUnits) : m_countUnits(countUnits) { }

    // Whether more text could change what is known.
    bool WantsMore() const { return m_countUnits || !m_crLf; }

    // A stretch whose units were counted as it was checked.
    void Add(const Utf8Stretch& text) { Add(text, text.units.value_or(kUncounted)); }

    void Add(std::span<const Unit> text, uint64_t knownUnits = kUncounted)
    {
        if (text.empty())
            return;
        if (m_countUnits)
            m_units += knownUnits != kUncounted ? knownUnits : Text::CountUnits(text);
        if (m_crLf)
            return;
        if (m_endsWithCr && text.front() == '\n')
            m_crLf = true;
        for (size_t cr = FindUnit<Unit>(text, 0, '\r'); cr < text.size() && !m_crLf; cr = FindUnit<Unit>(text, cr + 1, '\r')) {
            m_cr = true;
            m_crLf = cr + 1 < text.size() && text[cr + 1] == '\n';
        }
        m_endsWithCr = text.back() == '\r';
    }

    uint64_t Units() const { return m_units; }
    bool HasCrLf() const { return m_crLf; }
    bool HasCr() const { return m_cr; }

private:
    bool m_countUnits;
    uint64_t m_units = 0;
    bool m_crLf = false;
    bool m_cr = false;
    bool m_endsWithCr = false;
};

// By number of parts or by size: parts of `per` units, the last one taking
// the rest. With a known count the parts are that many, empty ones included;
// without one a part ends where the text does.
template <class Text, class Sink>
class EvenCutter {
public:
    using Unit = typename Text::Unit;

    EvenCutter(Sink& sink, uint64_t per, std::optional<uint64_t> count) : m_sink(sink), m_per(per), m_count(count)
    {
        if (m_count && *m_count > 0)
            OpenNext();
    }

    // A stretch whose units were counted as it was checked.
    void Feed(const Utf8Stretch& text) { Feed(text, text.units.value_or(kUncounted)); }

    // `knownUnits`: the units of the whole text, when they are known.
    void Feed(std::span<const Unit> text, uint64_t knownUnits = kUncounted)
    {
        while (!text.empty() && (!m_count || m_part < *m_count)) {
            if (m_waiting) {
                // Text follows the cut, so the part before it was not the last.
                m_waiting = false;
                FinishAndOpenNext();
            }
            if (!m_sink.IsOpen())
                OpenNext();
            if (IsLastPart()) {
                m_sink.Append(text);
                return;
            }
            auto [taken, units] = Take(text, m_boundary - std::min(m_consumed, m_boundary), knownUnits);
            m_sink.Append(text.first(taken));
            m_consumed += units;
            text = text.subspan(taken);
            CutWhereDue();
        }
    }

    void End()
    {
        if (m_sink.IsOpen())
            m_sink.Finish();
        // Parts the text did not reach are empty; none of them after a
        // part was refused, however many were asked for.
        while (m_count && !m_sink.Stopped() && ++m_part < *m_count) {
            m_sink.Open();
            m_sink.Finish();
        }
    }

private:
    bool IsLastPart() const { return m_count && m_part + 1 == *m_count; }

    // What Advance takes, without counting the units again when all of the
    // text fits; the rest of a text taken in part is no longer counted.
    static std::pair<size_t, uint64_t> Take(std::span<const Unit> text, uint64_t units, uint64_t& knownUnits)
    {
        if (knownUnits <= units)
            return { text.size(), knownUnits };
        knownUnits = kUncounted;
        return Text::Advance(text, units);
    }

    void OpenNext()
    {
        m_sink.Open();
        m_boundary = (m_part + 1) * m_per;
    }

    void FinishAndOpenNext()
    {
        m_sink.Finish();
        ++m_part;
        OpenNext();
    }

    // A cut that lands on the boundary waits to see whether text follows;
    // one moved past it by a surrogate pair knows that it does.
    void CutWhereDue()
    {
        while (m_consumed >= m_boundary && !IsLastPart()) {
            if (!m_count && m_consumed == m_boundary) {
                m_waiting = true;
                return;
            }
            FinishAndOpenNext();
        }
    }

    Sink& m_sink;
    uint64_t m_per;
    std::optional<uint64_t> m_count;
    uint64_t m_part = 0;
    uint64_t m_boundary = 0;
    uint64_t m_consumed = 0;
    bool m_waiting = false;
};

// By characters: each part's length drawn as it starts, at least one unit.
template <class Text, class Sink>
class CharacterCutter {
public:
    using Unit = typename Text::Unit;

    CharacterCutter(Sink& sink, std::function<int64_t()> drawLength) : m_sink(sink), m_drawLength(std::move(drawLength)) { }

    // A stretch whose units were counted as it was checked.
    void Feed(const Utf8Stretch& text) { Feed(text, text.units.value_or(kUncounted)); }

    // `knownUnits`: the units of the whole text, when they are known.
    void Feed(std::span<const Unit> text, uint64_t knownUnits = kUncounted)
    {
        while (!text.empty()) {
            if (!m_sink.IsOpen()) {
                m_left = std::max<int64_t>(m_drawLength(), 1);
                m_sink.Open();
            }
            auto [taken, units] = knownUnits <= static_cast<uint64_t>(m_left)
                ? std::pair { text.size(), knownUnits }
                : Text::Advance(text, static_cast<uint64_t>(m_left));
            knownUnits = kUncounted;
            m_sink.Append(text.first(taken));
            m_left -= static_cast<int64_t>(units);
            text = text.subspan(taken);
            if (m_left <= 0)
                m_sink.Finish();
        }
    }

    void End()
    {
        if (m_sink.IsOpen())
            m_sink.Finish();
    }

private:
    Sink& m_sink;
    std::function<int64_t()> m_drawLength;
    int64_t m_left = 0;
};

// Goal and trimming of a part of lines, drawn as its first line is read.
struct LinePartRule {
    int32_t goal = 0;
    bool trim = false;
};

// By lines: a drawn number of non-blank lines per part, joined by CR LF,
// trimmed or not. A line is written as it comes; what may yet have to go (a
// line that turns out blank, blanks that turn out to end a trimmed line) is
// taken back from the part.
template <class Text, class Sink>
class LineCutter {
public:
    using Unit = typename Text::Unit;
    using Point = decltype(std::declval<Sink&>().Here());

    // `path` is how a text of bytes is scanned for its line ends.
    LineCutter(Sink& sink, LineEnds ends, std::function<LinePartRule()> drawRule, ScanPath path = BestScanPath())
        : m_sink(sink), m_ends(ends), m_drawRule(std::move(drawRule)), m_path(path)
    {
    }

    void Feed(std::span<const Unit> text)
    {
        if (text.empty())
            return;
        if constexpr (sizeof(Unit) == 1) {
            if (m_ends != LineEnds::Any) {
                LineEndScanner scanner(text, m_ends, m_path);
                FeedLines(text, scanner);
                return;
            }
        }
        UnitSearch search { *this, text };
        FeedLines(text, search);
    }

    void End()
    {
        if (m_pendingCr) {
            m_pendingCr = false;
            Content(std::span<const Unit>(&kCr, 1));
        }
        if (m_inLine)
            EndLine();
        if (m_sink.IsOpen()) {
            if (m_partHasLines)
                m_sink.Finish();
            else
                m_sink.Discard();
        }
    }

private:
    static constexpr Unit kCr = '\r';
    static constexpr std::array<Unit, 2> kCrLf { '\r', '\n' };

    // What the previous stretch left open: a CR that may begin a CR LF, or
    // a CR after which an LF belongs to the same line end.
    size_t ResolvePending(std::span<const Unit> text)
    {
        if (m_skipLf) {
            m_skipLf = false;
            return text.front() == '\n' ? 1 : 0;
        }
        if (!m_pendingCr)
            return 0;
        m_pendingCr = false;
        if (text.front() == '\n') {
            EndLine();
            return 1;
        }
        Content(std::span<const Unit>(&kCr, 1));
        return 0;
    }

    // Line ends found one search at a time, where no scanner reads the text.
    struct UnitSearch {
        const LineCutter& cutter;
        std::span<const Unit> text;

        size_t Next(size_t from) const { return cutter.FindEnd(text, from); }

        template <class Take>
        void ForEachLine(size_t from, Take&& take) const
        {
            for (size_t end = Next(from); end < text.size() && take(from, end); end = Next(from))
                from = end + cutter.EndLength(text, end);
        }

        // As LineEndScanner::TakeLines.
        template <class StartsText>
        size_t TakeLines(size_t from, size_t most, size_t& next, StartsText&& startsText) const
        {
            size_t taken = 0;
            next = from;
            ForEachLine(from, [&](size_t, size_t end) {
                next = end + cutter.EndLength(text, end);
                return ++taken < most && next < text.size() && startsText(next);
            });
            return taken;
        }
    };

    // `lines` finds the line ends of the text (as LineEndScanner does).
    template <class Lines>
    void FeedLines(std::span<const Unit> text, Lines& lines)
    {
        m_join = {};
        size_t at = ResolvePending(text);
        while (at < text.size()) {
            at = TakeWholeLines(text, at, lines);
            if (at >= text.size())
                break;
            const size_t end = lines.Next(at);
            if (end == text.size()) {
                // A CR at the end may begin a CR LF.
                const bool heldCr = m_ends == LineEnds::CrLf && text.back() == '\r';
                const size_t stop = heldCr ? text.size() - 1 : text.size();
                if (stop > at)
                    Content(text.subspan(at, stop - at));
                m_pendingCr = heldCr;
                return;
            }
            const size_t length = EndLength(text, end);
            if (end > at)
                Content(text.subspan(at, end - at));
            EndLine();
            // The line end itself joins the next line when it is a CR LF, so
            // that a part whose lines follow one another is one stretch of the text.
            m_join = length == 2 ? text.subspan(end, 2) : std::span<const Unit>();
            m_skipLf = m_ends == LineEnds::Any && text[end] == '\r' && length == 1 && end + 1 == text.size();
            at = end + length;
        }
    }

    // The first line end at or after `from`, found unit by unit.
    size_t FindEnd(std::span<const Unit> text, size_t from) const
    {
        switch (m_ends) {
        case LineEnds::Cr:
            return FindUnit<Unit>(text, from, '\r');
        case LineEnds::Lf:
            return FindUnit<Unit>(text, from, '\n');
        case LineEnds::CrLf:
            for (size_t lf = FindUnit<Unit>(text, from, '\n'); lf < text.size(); lf = FindUnit<Unit>(text, lf + 1, '\n')) {
                if (lf > from && text[lf - 1] == '\r')
                    return lf - 1;
            }
            return text.size();
        case LineEnds::Any:
            break;
        }
        return std::min(FindUnit<Unit>(text, from, '\r'), FindUnit<Unit>(text, from, '\n'));
    }

    // How many units the line end found at `end` takes.
    size_t EndLength(std::span<const Unit> text, size_t end) const
    {
        if (m_ends == LineEnds::CrLf)
            return 2;
        if (m_ends != LineEnds::Any)
            return 1;
        return end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1;
    }

    std::span<const Unit> Join() const { return m_join.empty() ? std::span<const Unit>(kCrLf) : m_join; }

    // Whether a unit is no blank and begins none.
    static bool TellsText(Unit unit)
    {
        const uint32_t value = unit;
        return value > 0x20 && value != 0xA0 && value != 0xC2 && value != 0xE3 && value != 0x3000;
    }

    // Whether a line of this text (not trimmed) has a character that is not
    // blank; most lines tell by their first unit.
    static bool HasText(std::span<const Unit> line)
    {
        if (line.empty())
            return false;
        return TellsText(line.front()) || !IsBlankText<Text>(line);
    }

    // Whether the line that starts at `start` has a character that is not
    // blank before any CR or LF: then it holds text wherever it ends. False
    // also where that takes a closer look (a CR or LF comes first).
    static bool StartsWithText(std::span<const Unit> text, size_t start)
    {
        if (start < text.size() && TellsText(text[start]))
            return true;
        for (std::span<const Unit> rest = text.subspan(std::min(start, text.size())); !rest.empty();) {
            const Unit unit = rest.front();
            if (unit == '\r' || unit == '\n')
                return false;
            const size_t blank = Text::BlankAtFront(rest);
            if (blank == 0)
                return true;
            rest = rest.subspan(blank);
        }
        return false;
    }

    // Lines that follow one another in the text need nothing taken back:
    // while they are whole and not blank, and the part wants more, they are
    // counted and go to the part as they would line by line. Lines ended by
    // CR LF go as one stretch, CR LFs between them included; others each
    // after the CR LF that joins it. Where the text calls for more care (a
    // blank line, a line that runs on past the stretch, the first line of a
    // part, trimming, line ends made alike) the lines are left to the way of
    // one at a time. Returns where that way goes on.
    template <class Lines>
    size_t TakeWholeLines(std::span<const Unit> text, size_t at, Lines& lines)
    {
        if (m_ends == LineEnds::Any || m_inLine || !m_partHasLines || m_count == 0 || m_count >= m_rule.goal
            || m_rule.trim)
            return at;
        if (m_ends != LineEnds::CrLf)
            return TakeWholeSingleEndedLines(text, at, lines);
        if (at < 2 || m_join.data() != text.data() + at - 2)
            return at;
        const size_t from = at - 2;
        size_t taken = at;
        int32_t count = m_count;
        const int32_t goal = m_rule.goal;
        auto startsText = [text](size_t start) { return StartsWithText(text, start); };
        while (count < goal) {
            // A run of lines that each show near their start that they hold text.
            if (StartsWithText(text, taken)) {
                size_t next = taken;
                const size_t run = lines.TakeLines(taken, static_cast<size_t>(goal - count), next, startsText);
                if (run == 0)
                    break;
                count += static_cast<int32_t>(run);
                taken = next;
                continue;
            }
            const size_t end = lines.Next(taken);
            if (end == text.size() || !HasText(text.subspan(taken, end - taken)))
                break;
            ++count;
            taken = end + 2;
        }
        if (count == m_count)
            return at;
        // The CR LF after the last line taken is the join of the next.
        m_sink.Append(text.subspan(from, taken - 2 - from));
        m_join = text.subspan(taken - 2, 2);
        m_count = count;
        FinishIfFull();
        return taken;
    }

    // Each line goes after the CR LF that joins it: the run is gathered in
    // one piece, as two small pieces a line would cost more than the copy.
    template <class Lines>
    size_t TakeWholeSingleEndedLines(std::span<const Unit> text, size_t at, Lines& lines)
    {
        // The part may still hold on to the previous run.
        m_sink.Flush();
        // Room for the whole run at once: a line gains one unit at most,
        // as its CR LF stands for its LF or CR.
        const size_t most = 2 * (text.size() - at) * sizeof(Unit);
        if (m_joined.Size() < most)
            m_joined = HugePageBlock(most);
        Unit* const joined = reinterpret_cast<Unit*>(m_joined.Data());
        size_t used = 0;
        lines.ForEachLine(at, [&](size_t start, size_t end) {
            if (!HasText(text.subspan(start, end - start)))
                return false;
            joined[used] = '\r';
            joined[used + 1] = '\n';
            std::memcpy(joined + used + 2, text.data() + start, (end - start) * sizeof(Unit));
            used += 2 + (end - start);
            at = end + 1;
            return ++m_count < m_rule.goal;
        });
        if (used > 0)
            m_sink.Append(std::span<const Unit>(joined, used));
        FinishIfFull();
        return at;
    }

    void FinishIfFull()
    {
        if (m_count >= m_rule.goal) {
            m_sink.Finish();
            m_count = 0;
            m_partHasLines = false;
        }
    }

    void BeginLine()
    {
        m_inLine = true;
        m_lineHasText = false;
        m_blankRun.reset();
        if (m_count == 0)
            m_rule = m_drawRule();
        if (!m_sink.IsOpen())
            m_sink.Open();
        if (!m_rule.trim) {
            m_lineStart = m_sink.Here();
            if (m_partHasLines)
                m_sink.Append(Join());
        }
    }

    void Content(std::span<const Unit> text)
    {
        if (!m_inLine)
            BeginLine();
        if (!m_rule.trim) {
            m_lineHasText = m_lineHasText || !IsBlankText<Text>(text);
            m_sink.Append(text);
            return;
        }
        if (!m_lineHasText) {
            text = WithoutBlanksAtFront<Text>(text);
            if (text.empty())
                return;
            m_lineHasText = true;
            if (m_partHasLines)
                m_sink.Append(Join());
        }
        const size_t kept = LengthWithoutBlanksAtBack<Text>(text);
        if (kept > 0) {
            m_blankRun.reset();
            m_sink.Append(text.first(kept));
        }
        if (kept < text.size()) {
            if (!m_blankRun)
                m_blankRun = m_sink.Here();
            m_sink.Append(text.subspan(kept));
        }
    }

    void EndLine()
    {
        if (!m_inLine)
            BeginLine();
        m_inLine = false;
        if (!m_lineHasText) {
            if (!m_rule.trim)
                m_sink.RollBack(m_lineStart);
            return;
        }
        if (m_blankRun)
            m_sink.RollBack(*m_blankRun);
        m_partHasLines = true;
        if (++m_count >= m_rule.goal) {
            m_sink.Finish();
            m_count = 0;
            m_partHasLines = false;
        }
    }

    Sink& m_sink;
    LineEnds m_ends;
    std::function<LinePartRule()> m_drawRule;
    ScanPath m_path;
    LinePartRule m_rule;
    int32_t m_count = 0;
    bool m_inLine = false;
    bool m_lineHasText = false;
    bool m_partHasLines = false;
    bool m_pendingCr = false;
    bool m_skipLf = false;
    Point m_lineStart {};
    std::optional<Point> m_blankRun;
    // The CR LF that ended the previous line, where it lies in the stretch in hand.
    std::span<const Unit> m_join;
    // A run of lines that end in CR or LF, each after its CR LF.
    HugePageBlock m_joined;
};

// By separator: every piece between separators that is not blank is a part
// of its own, as read. Of several alternative separators the earliest one
// ends a piece, the first listed where two start together.
template <class Text, class Sink>
class SeparatorCutter {
public:
    using Unit = typename Text::Unit;
    using String = std::basic_string<Unit>;

    SeparatorCutter(Sink& sink, std::vector<String> separators) : m_sink(sink), m_separators(std::move(separators))
    {
        std::erase_if(m_separators, [](const String& separator) { return separator.empty(); });
        for (const String& separator : m_separators)
            m_longest = std::max(m_longest, separator.size());
    }

    void Feed(std::span<const Unit> text) { Cut(text, false); }

    void End()
    {
        Cut({}, true);
        EndPiece();
    }

private:
    using View = std::basic_string_view<Unit>;
    static constexpr size_t kUnknown = View::npos - 1;

    // A separator can start only where all of the longest one fits, unless
    // the text ends: the rest waits for the next stretch.
    void Cut(std::span<const Unit> text, bool last)
    {
        m_window.append(text.begin(), text.end());
        const View window(m_window);
        size_t limit = last || m_longest <= 1 ? window.size() : window.size() - std::min(window.size(), m_longest - 1);
        // Nor does the wait part a surrogate pair.
        if (limit > 0 && limit < window.size() && IsHighSurrogate(window[limit - 1]) && IsLowSurrogate(window[limit]))
            --limit;
        m_next.assign(m_separators.size(), kUnknown);
        size_t at = 0;
        while (at < limit) {
            size_t length = 0;
            const size_t found = FindEarliest(window, at, limit, length);
            if (found == View::npos) {
                Piece(window.substr(at, limit - at));
                at = limit;
                break;
            }
            Piece(window.substr(at, found - at));
            EndPiece();
            at = found + length;
        }
        m_window.erase(0, std::min(at, m_window.size()));
    }

    // Each separator's next place is searched once per window and kept.
    size_t FindEarliest(View window, size_t from, size_t limit, size_t& length)
    {
        size_t earliest = View::npos;
        for (size_t i = 0; i < m_separators.size(); ++i) {
            if (m_next[i] == kUnknown || (m_next[i] != View::npos && m_next[i] < from))
                m_next[i] = window.find(m_separators[i], from);
            if (m_next[i] < limit && m_next[i] < earliest) {
                earliest = m_next[i];
                length = m_separators[i].size();
            }
        }
        return earliest;
    }

    void Piece(View text)
    {
        if (text.empty())
            return;
        if (!m_sink.IsOpen()) {
            m_sink.Open();
            m_pieceHasText = false;
        }
        m_pieceHasText = m_pieceHasText || !IsBlankText<Text>(std::span<const Unit>(text.data(), text.size()));
        m_sink.Append(std::span<const Unit>(text.data(), text.size()));
    }

    void EndPiece()
    {
        if (!m_sink.IsOpen())
            return;
        if (m_pieceHasText)
            m_sink.Finish();
        else
            m_sink.Discard();
    }

    Sink& m_sink;
    std::vector<String> m_separators;
    size_t m_longest = 0;
    String m_window;
    std::vector<size_t> m_next;
    bool m_pieceHasText = false;
};
