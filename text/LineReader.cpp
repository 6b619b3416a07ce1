/*
 * Cuts Text into pieces, one per ReadLine call, at one separator or at the earliest of several
 * alternatives. SetSeparators must come first: it also resets Position and LastIndex, which
 * ReadLine steps through.
 */
#include "text/LineReader.h"

#include "platform/TextOps.h"

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

bool IsDefaultRequest(const CWString& separators)
{
    return separators.IsEmpty() || separators == CWString(kCrLf);
}

// The first kind found decides for the whole text: any CR LF means a lone LF elsewhere stays
// inside a piece.
CWString LineEndOf(const CWString& text)
{
    if (text.Find(kCrLf) >= 0)
        return CWString(kCrLf);
    if (text.Find(u'\r') >= 0)
        return CWString(u"\r");
    return CWString(u"\n");
}

}

void rg_TavenorDouRuYiHangLei::SetSeparators(const CWString& separators, int32_t multi)
{
    Multi = multi;
    if (Multi != 0) {
        // CR and LF are split separately here, so "a\r\nb" gives "a", an empty piece, then "b".
        if (IsDefaultRequest(separators))
            Separators = rg_WenBenShuZuLei { CWString(u"\r"), CWString(u"\n") };
        else
            Separators = SplitTextByChars(separators, u"|", true, true);
    } else {
        Separator = IsDefaultRequest(separators) ? LineEndOf(Text) : separators;
    }
    SeparatorLength = Separator.Length();
    Position = 0;
    LastIndex = Text.Length() - 1;
}

// An empty separator would match without moving on and never end the reading,
// so it matches nowhere.
int32_t rg_TavenorDouRuYiHangLei::FindSingle() const
{
    return Separator.IsEmpty() ? -1 : Text.Find(Separator, Position);
}

int32_t rg_TavenorDouRuYiHangLei::FindEarliestAlternative()
{
    // Ties keep the alternative listed first, since only a strictly earlier match replaces it.
    int32_t found = Text.Length();
    bool any = false;
    for (const CWString& alternative : Separators) {
        if (alternative.IsEmpty())
            continue;
        CandidateIndex = Text.Find(alternative, Position);
        if (CandidateIndex >= 0 && CandidateIndex < found) {
            found = CandidateIndex;
            SeparatorLength = alternative.Length();
            any = true;
        }
    }
    return any ? found : -1;
}

void rg_TavenorDouRuYiHangLei::ReadLine(CWString& piece)
{
    // For "a\r\nb" with CR LF, "b" leaves Position at 6, past LastIndex 3, so a trailing separator
    // yields no extra empty piece.
    if (LastIndex < Position) {
        piece.Clear();
        return;
    }
    int32_t found = Multi != 0 ? FindEarliestAlternative() : FindSingle();
    // With no separator left, the rest of the text is the last piece.
    if (found < 0)
        found = Text.Length();
    piece = Text.Mid(Position, found - Position);
    FoundIndex = found;
    Position = found + SeparatorLength;
}
