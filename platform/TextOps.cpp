/*
 * Splits text into an array of pieces, either at single separator characters or at a delimiter
 * text, passing each piece through AddPiece for optional trimming and dropping. The file also
 * trims characters at both ends and picks a value from a list by a clamped index.
 */
#include "platform/TextOps.h"

#include <algorithm>

namespace {

// Trimming happens before the empty test. So with both flags set, a piece of only spaces is
// dropped.
void AddPiece(rg_WenBenShuZuLei& pieces, std::u16string_view piece, bool trim, bool dropEmpty)
{
    CWString text = trim ? TrimControlAndSpace(piece) : CWString(piece);
    if (!dropEmpty || !text.IsEmpty())
        pieces.Add(std::move(text));
}

// Example: with three values, index 5 gives the third, and 0 or -1 gives the first. An empty list
// gives a value-initialised T: an empty text, or 0.
template <class T>
T PickClamped(int32_t index, std::initializer_list<T> values)
{
    if (values.size() == 0)
        return T {};
    size_t at = index <= 0 ? 0 : std::min(static_cast<size_t>(index), values.size() - 1);
    return values.begin()[at];
}

}

CWString TrimControlAndSpace(std::u16string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsControlOrSpace(text[begin]))
        ++begin;
    // The second loop stops at begin, so a text made wholly of trimmed characters gives an empty
    // result.
    while (end > begin && IsControlOrSpace(text[end - 1]))
        --end;
    return CWString(text.substr(begin, end - begin));
}

rg_WenBenShuZuLei SplitTextByChars(const CWString& text, std::u16string_view separators, bool trim, bool dropEmpty)
{
    rg_WenBenShuZuLei pieces;
    if (text.IsEmpty())
        return pieces;
    std::u16string_view source = text;
    size_t start = 0;
    // Each separator character cuts on its own. "a,,b" cut at "," gives "a", "", "b", and a
    // trailing separator leaves a final empty piece.
    for (size_t at = source.find_first_of(separators); at != std::u16string_view::npos; at = source.find_first_of(separators, start)) {
        AddPiece(pieces, source.substr(start, at - start), trim, dropEmpty);
        start = at + 1;
    }
    AddPiece(pieces, source.substr(start), trim, dropEmpty);
    return pieces;
}

rg_WenBenShuZuLei SplitTextByString(const CWString& text, std::u16string_view delimiter, bool trim, bool dropEmpty)
{
    rg_WenBenShuZuLei pieces;
    if (text.IsEmpty())
        return pieces;
    std::u16string_view source = text;
    size_t start = 0;
    // An empty delimiter never cuts, so the whole text becomes a single piece. The search resumes
    // after each match: "aaa" cut at "aa" gives "" and "a".
    if (!delimiter.empty()) {
        for (size_t at = source.find(delimiter); at != std::u16string_view::npos; at = source.find(delimiter, start)) {
            AddPiece(pieces, source.substr(start, at - start), trim, dropEmpty);
            start = at + delimiter.size();
        }
    }
    AddPiece(pieces, source.substr(start), trim, dropEmpty);
    return pieces;
}

CWString PickText(int32_t index, std::initializer_list<CWString> values)
{
    return PickClamped(index, values);
}

int32_t PickInt(int32_t index, std::initializer_list<int32_t> values)
{
    return PickClamped(index, values);
}
