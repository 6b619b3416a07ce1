/*
 * Inserts one word, drawn from the object's library or from a borrowed text list, into a text
 * several times. InsertWords picks every position against the unchanged text, adjusts it by mode
 * (out of Latin words and tags, clamped to the text), dresses the word through Wrapping and the
 * own-line modes, and queues an Insertion. WithInsertions then builds the result in one pass, so
 * no insertion shifts the positions of the others. DrawWord and WordSourceSize choose between
 * BorrowedWords and WordLibrary in the same way, and InsertWords calls DrawWord only after
 * checking that the chosen source is not empty.
 */
#include "text/WordListInsertion.h"

#include "platform/TextOps.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// The position is an index into the text as it was before any insertion of the call.
struct Insertion {
    int32_t position;
    CWString word;
};

CWString TextFromUnits(const CByteBuffer& bytes)
{
    // Units are read as little-endian pairs, so bytes 0x41 0x00 give u'A'; an odd last byte is
    // dropped by the halving.
    std::u16string units(static_cast<size_t>(bytes.Size()) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes.Data()[2 * i] | (bytes.Data()[2 * i + 1] << 8));
    return CWString(std::move(units));
}

// Every start of every boundary string, overlapping ones included, list order.
std::vector<int32_t> BoundaryPlaces(const CWString& text, const CWString& boundaries)
{
    // A backslash followed by n in the list becomes CR LF before the split, so a boundary may span
    // a line break.
    CWString list = ReplaceText(boundaries, u"\\n", kCrLf, -1);
    std::vector<int32_t> places;
    for (const CWString& boundary : SplitTextByChars(list, u"|", false, true)) {
        // Each search restarts one unit after the last hit, so in "aaa" the boundary "aa" yields 0
        // and 1; a boundary listed twice adds its places twice.
        for (int32_t at = text.Find(boundary); at >= 0; at = text.Find(boundary, at + 1))
            places.push_back(at);
    }
    return places;
}

bool IsLatinOrSpace(char16_t unit)
{
    // Only ASCII letters and the space count; accented letters and other scripts do not.
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u' ';
}

int32_t FindLastBefore(const CWString& text, char16_t unit, int32_t position)
{
    if (position <= 0)
        return -1;
    // The search covers positions up to position - 1, so a hit at position itself is not found;
    // the early return keeps position - 1 from wrapping as a size_t.
    size_t at = text.Units().rfind(unit, static_cast<size_t>(position - 1));
    return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

// A position inside a Latin word moves to the next space (or the last one
// before it), and the word then gets a space in front unless it opens the text.
void MoveOutOfLatinWord(const CWString& text, int32_t& position, CWString& word)
{
    // Example: in "ab cd" position 1 moves to the space at 2 and the word w becomes " w", giving
    // "ab w cd". At the end of the text or on any other unit the position stays.
    if (position >= text.Length() || !IsLatinOrSpace(text[position]))
        return;
    int32_t space = text.Find(u' ', position);
    if (space < 0)
        space = FindLastBefore(text, u' ', position);
    if (space < 0)
        return;
    position = space;
    if (position != 0)
        word = u" " + word;
}

// A position inside a tag moves in front of the tag's "<".
void MoveOutOfTag(const CWString& text, int32_t& position)
{
    int32_t lastOpen = FindLastBefore(text, u'<', position);
    int32_t nextClose = text.Find(u'>', position);
    if (lastOpen < 0 || nextClose < 0)
        return;
    int32_t lastClose = FindLastBefore(text, u'>', position);
    int32_t nextOpen = text.Find(u'<', position);
    // A position counts as inside a tag when a "<" lies before it and a ">" at or after it, and
    // either no ">" lies between that "<" and the position, no "<" follows, or the next ">" comes
    // before the next "<". Example: in "a<b>c" position 2 has lastOpen 1, nextClose 3 and no ">"
    // before it, so it moves to 1.
    if (lastClose < lastOpen || nextOpen < 0 || nextClose < nextOpen)
        position = lastOpen;
}

// "**" becomes the link value and "*" the word, in one left-to-right scan,
// so that neither replacement is searched again.
CWString FillTemplate(std::u16string_view pattern, const CWString& linkValue, const CWString& word)
{
    CWString filled;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Example: the pattern "[*](**)" with link L and word w gives "[w](L)"; "***" gives the
        // link and then the word.
        if (pattern[i] != u'*') {
            filled += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u'*') {
            filled += linkValue;
            ++i;
        } else {
            filled += word;
        }
    }
    return filled;
}

struct Wrapping {
    rg_WenBenShuZuLei templates;
    // Both references point at InsertWords' arguments, so a Wrapping must not outlive that call.
    const CWString& linkValue;
    const CWString& noWrapList;

    void Apply(CWString& word) const
    {
        if (templates.IsEmpty())
            return;
        // A word holding an item of a non-empty noWrapList stays bare, as does every word when
        // there are no templates.
        if (!noWrapList.IsEmpty() && ContainsAnyListItem(word, noWrapList, CWString(), u"|") != 0)
            return;
        word = FillTemplate(templates[RandomInRange(0, templates.Count() - 1)], linkValue, word);
    }
};

// The text with every word inserted at its position; words at one position
// keep the order of their passes.
CWString WithInsertions(const CWString& text, std::vector<Insertion>& insertions)
{
    // stable_sort keeps equal positions in pass order: "abc" with (1,"X") then (1,"Y") becomes
    // "aXYbc". Positions must lie in 0..length, which InsertWords' clamp ensures.
    std::stable_sort(insertions.begin(), insertions.end(),
        [](const Insertion& a, const Insertion& b) { return a.position < b.position; });
    size_t added = 0;
    for (const Insertion& insertion : insertions)
        added += insertion.word.Units().size();
    std::u16string result;
    result.reserve(text.Units().size() + added);
    std::u16string_view source = text.Units();
    size_t copied = 0;
    for (const Insertion& insertion : insertions) {
        size_t position = static_cast<size_t>(insertion.position);
        result.append(source.substr(copied, position - copied));
        result.append(insertion.word.Units());
        copied = position;
    }
    result.append(source.substr(copied));
    return CWString(std::move(result));
}

}

int32_t rg_TavenorCiKuChaRuLei::WordSourceSize() const
{
    // A set BorrowedWords replaces the library completely, even when it is empty.
    return BorrowedWords != nullptr ? BorrowedWords->Count() : WordLibrary.Count();
}

CWString rg_TavenorCiKuChaRuLei::DrawWord()
{
    int32_t index = WordPicker.Next(0, WordSourceSize() - 1);
    if (BorrowedWords != nullptr)
        return (*BorrowedWords)[index];
    const auto* bytes = dynamic_cast<const CByteBuffer*>(WordLibrary.At(index));
    // A library entry that is not a CByteBuffer yields an empty word.
    return bytes != nullptr ? TextFromUnits(*bytes) : CWString();
}

void rg_TavenorCiKuChaRuLei::InsertWords(CWString& text, int32_t minCount, int32_t maxCount, int32_t, int32_t mode,
    int32_t, const CWString& boundaries, int32_t, int32_t, int32_t, const CWString& templates,
    const CWString& linkValue, rg_WenBenShuZuLei& usedWords, int32_t, const CWString& noWrapList)
{
    const int32_t length = text.Length();
    // Both checks keep DrawWord's index range 0..size-1 from being empty.
    if (length == 0 || WordSourceSize() == 0)
        return;
    int32_t passes = RandomInRange(minCount, maxCount);
    if (passes < 1)
        return;
    std::vector<int32_t> places;
    if (mode == BeforeBoundary) {
        places = BoundaryPlaces(text, boundaries);
        // With places found there are at most as many passes as places; with none, the passes stay
        // and position keeps its initial 0, so the words go to the start.
        if (!places.empty())
            passes = std::min(passes, static_cast<int32_t>(places.size()));
    }
    const Wrapping wrapping { SplitTextByChars(templates, u"|", false, false), linkValue, noWrapList };
    rg_TavenorSuiJiShuBuChongFuLei positionPicker;
    rg_TavenorSuiJiShuBuChongFuLei placePicker;
    CWString currentWord;
    int32_t position = 0;
    std::vector<Insertion> insertions;
    for (int32_t pass = 0; pass < passes; ++pass) {
        switch (mode) {
        case RandomPlace:
            // length itself is a valid pick and means after the last unit.
            position = positionPicker.Next(0, length);
            break;
        case BeforeBoundary:
            if (!places.empty())
                position = places[static_cast<size_t>(placePicker.Next(0, static_cast<int32_t>(places.size()) - 1))];
            break;
        case StartOutsideWords:
        case Start:
        case StartOwnLine:
            position = 0;
            break;
        case End:
        case EndOwnLine:
            position = length;
            break;
        // Unknown mode values keep the previous position, which starts at 0.
        default:
            break;
        }
        // The word is drawn on the first pass and reused for the later ones; only an empty draw is
        // retried on the next pass, and every draw is added to usedWords.
        if (currentWord.IsEmpty()) {
            currentWord = DrawWord();
            if (!usedWords.IsNullObject())
                usedWords.Add(currentWord);
        }
        // A copy per pass keeps one pass's leading space, template and CR LF out of the next.
        CWString word = currentWord;
        if (mode == RandomPlace || mode == StartOutsideWords) {
            // Both moves read the original text, so earlier passes never affect them; the Latin
            // move runs first and its result can still be pulled in front of a tag.
            MoveOutOfLatinWord(text, position, word);
            MoveOutOfTag(text, position);
        }
        // Keeps WithInsertions' substr ranges valid whatever the mode produced.
        position = std::clamp(position, 0, length);
        // Wrapping comes before the CR LF, so the line break stays outside the template.
        wrapping.Apply(word);
        if (mode == StartOwnLine)
            word += kCrLf;
        else if (mode == EndOwnLine)
            word = CWString(kCrLf) + word;
        insertions.emplace_back(position, std::move(word));
    }
    text = WithInsertions(text, insertions);
}
