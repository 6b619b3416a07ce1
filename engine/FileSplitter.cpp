#include "engine/FileSplitter.h"

#include "engine/OutputPaths.h"
#include "engine/RandomSentence.h"
#include "engine/SplitPart.h"
#include "engine/TextCutters.h"
#include "engine/Utf8PartBounds.h"
#include "platform/BlockReader.h"
#include "platform/FileSystem.h"
#include "platform/Host.h"
#include "platform/OrderedJobs.h"
#include "platform/Random.h"
#include "platform/StagedFile.h"
#include "platform/TextOps.h"
#include "platform/UninitializedVector.h"
#include "services/FileFunctions.h"
#include "text/Encoding.h"
#include "text/EncodingName.h"
#include "text/FileNameText.h"
#include "text/PathFunctions.h"
#include "text/Random.h"
#include "text/SortedTextArray.h"
#include "text/TextBlocks.h"
#include "text/TextConverters.h"
#include "text/TextFile.h"
#include "text/TextFunctions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace {

// Bytes kept free in a part's file name for a " (n)" that tells apart two
// parts of one run with the same title.
constexpr int32_t kNumberingBytes = 12;

int64_t CeilDivide(int64_t total, int64_t step)
{
    return total / step + (total % step != 0 ? 1 : 0);
}

// A count of bytes as typed in "大小" with its unit; 0 when it is below one.
double PartSizeInBytes(const EngineOptions& options)
{
    static constexpr std::array<double, 4> kUnits { 1.0, 1024.0, 1048576.0, 1073741824.0 };
    int32_t unit = options.SelectedIndex(Option::SizeUnit);
    double multiplier = unit >= 0 && unit < static_cast<int32_t>(kUnits.size()) ? kUnits[static_cast<size_t>(unit)] : 1.0;
    return TextToNumber(options.Text(Option::PartSize)) * multiplier;
}

// The integer part of a positive amount; 0 for anything below one (and NaN).
int64_t WholeAmount(double amount)
{
    if (!(amount >= 1.0))
        return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(amount);
}

// How a source of `total` units is cut by the number of parts or by size:
// `count` parts of `per` units each, the last one taking the rest.
struct EvenCut {
    int64_t count = 0;
    int64_t per = 0;
};

EvenCut CutByNumberOfParts(int64_t total, const EngineOptions& options)
{
    int64_t parts = options.Number(Option::PartCount);
    if (parts < 1)
        return {};
    return { parts, CeilDivide(total, parts) };
}

EvenCut CutBySize(int64_t total, int64_t per)
{
    if (per < 1)
        return {};
    return { CeilDivide(total, per), per };
}

EvenCut EvenCutOf(int64_t total, double unitsPerByte, const EngineOptions& options)
{
    if (options.IsChecked(Option::SplitByParts))
        return CutByNumberOfParts(total, options);
    if (options.IsChecked(Option::SplitBySize))
        return CutBySize(total, WholeAmount(PartSizeInBytes(options) * unitsPerByte));
    return {};
}

// Where the part numbered `number` of `per` units each ends in a text of `units`.
uint64_t PartEnd(uint64_t number, uint64_t per, uint64_t units)
{
    return per == 0 || number <= units / per ? std::min(number * per, units) : units;
}

// The text of a part that lies in the source as it is, for its name; or why
// the source could not be read there: a name drawn from less than the part
// would pass off a cut text as the part.
struct PartText {
    CWString text;
    std::optional<ReadFailure> failure;
};

PartText Utf8PartText(const BlockReader& reader, uint64_t offset, uint64_t length)
{
    UninitializedBytes bytes(static_cast<size_t>(length));
    const BytesRead read = reader.ReadAt(offset, bytes);
    if (read.failure)
        return { CWString(), read.failure };
    bytes.resize(read.count);
    UninitializedUnits units(bytes.size());
    units.resize(DecodeUtf8Into(bytes, units.data()));
    return { CWString(std::u16string_view(units.data(), units.size())), std::nullopt };
}

// Why a source could not be read, in the user's words.
CWString ReadFailureText(ReadFailure failure)
{
    if (failure.changed)
        return CWString(kSourceChangedText);
    return failure.error == 0 ? CWString(kSourceShrankText) : SystemErrorText(failure.error);
}

// Raw bytes cut as they are: one unit per byte.
struct RawBytes {
    using Unit = uint8_t;
    static std::pair<size_t, uint64_t> Advance(std::span<const Unit> bytes, uint64_t count)
    {
        const size_t taken = static_cast<size_t>(std::min<uint64_t>(count, bytes.size()));
        return { taken, taken };
    }
};

}

// Encoding detection settled by the cut itself. The cut takes the source for
// UTF-8 or not as its start suggests, and the bytes it reads are weighed on
// the way (clean UTF-8 by the cut's own check), until the bytes left cannot
// change the verdict on the whole file.
class SplitDetection {
public:
    SplitDetection(bool guessUtf8, CWString path, int64_t size)
        : m_guessUtf8(guessUtf8), m_path(std::move(path)), m_size(static_cast<uint64_t>(std::max<int64_t>(size, 0)))
    {
    }

    bool Settled() const { return m_verdict.has_value(); }
    // Once settled: whether the source is UTF-8.
    bool IsUtf8() const { return *m_verdict; }
    // Once settled, whether the cut took the source for what it is. Plain
    // ASCII reads the same in both encodings, and so do its parts.
    bool Wrong() const { return m_verdict && *m_verdict != m_guessUtf8 && !(m_guessUtf8 && m_onlyAscii); }

    // A pass over the source begins: what an unfinished pass weighed goes.
    void BeginPass()
    {
        if (!Settled())
            m_weigher = Utf8Weigher();
    }
    // For the UTF-8 check of a cut that keeps UTF-8 as it is.
    Utf8Weigher* Weigher() { return &m_weigher; }
    // The bytes of a block that a cut decodes, weighed here.
    void Weigh(std::span<const uint8_t> block, bool last)
    {
        if (!Settled())
            m_weigher.Add(block, last);
    }
    // After each block of a pass: `read` bytes of the file so far.
    void Read(uint64_t read, bool last)
    {
        // A few bytes of a sequence a block cut may not have been weighed yet.
        constexpr uint64_t kUnweighed = 16;
        if (!Settled())
            Settle(m_weigher.Verdict(last ? 0 : m_size - std::min(read, m_size) + kUnweighed));
    }
    // Settles detection at once by weighing the file on its own, as far as
    // the cut reads it: for a cut that ended before the file did (at a zero
    // byte), or whose waiting parts would hold too much.
    void WeighApart()
    {
        if (Settled())
            return;
        BlockReader own;
        // A source gone meanwhile leaves the verdict to the cut.
        if (!own.Open(m_path))
            return;
        m_weigher = Utf8Weigher();
        uint64_t read = 0;
        while (!Settled()) {
            std::span<const uint8_t> block = own.Next();
            block = block.first(static_cast<size_t>(std::min<uint64_t>(block.size(), m_size - read)));
            read += block.size();
            const bool last = own.AtEnd() || read == m_size || block.empty();
            m_weigher.Add(block, last);
            Read(read, last);
        }
        // A verdict on part of the file is none on the file.
        if (!m_failure)
            m_failure = own.Failure();
    }
    // Why weighing the file on its own could not read it to its end.
    std::optional<ReadFailure> Failure() const { return m_failure; }

private:
    void Settle(std::optional<bool> verdict)
    {
        m_verdict = verdict;
        m_onlyAscii = m_weigher.OnlyAscii();
    }

    bool m_guessUtf8;
    CWString m_path;
    uint64_t m_size;
    Utf8Weigher m_weigher;
    std::optional<bool> m_verdict;
    bool m_onlyAscii = false;
    std::optional<ReadFailure> m_failure;
};

// The line end of a text cut by lines taken for granted: LF, the line end of
// a text that holds no CR, or CR, that of a text that holds CRs but no
// CR LF. Only a search of every unit can tell, and the cut reads every unit
// anyway: the guess is checked on the way. A CR ends a guess of LF, a CR LF
// one of CR, whereupon the cut is done anew.
class LineEndGuess {
public:
    // `searchApart` finds the line end of the whole text on its own; none
    // when the text cannot be read again.
    LineEndGuess(LineEnds guessed, std::function<std::optional<LineEnds>()> searchApart)
        : m_guessed(guessed), m_searchApart(std::move(searchApart))
    {
    }

    LineEnds Guessed() const { return m_guessed; }
    bool Settled() const { return m_settled; }
    bool Wrong() const { return m_wrong; }
    // Once wrong: the line end the text showed, where one CR told it (CR LF
    // for certain, or CR unless a CR LF comes later).
    std::optional<LineEnds> Shown() const { return m_shown; }

    // False once the text read so far belies the guess.
    template <class Unit>
    bool Holds(std::span<const Unit> text)
    {
        if (m_settled || text.empty())
            return !m_wrong;
        if (m_guessed == LineEnds::Lf) {
            const size_t cr = FindUnit<Unit>(text, 0, '\r');
            if (cr < text.size()) {
                m_settled = m_wrong = true;
                if (cr + 1 < text.size())
                    m_shown = text[cr + 1] == '\n' ? LineEnds::CrLf : LineEnds::Cr;
            }
        } else {
            bool crLf = m_endedWithCr && text.front() == '\n';
            for (size_t lf = FindUnit<Unit>(text, 0, '\n'); !crLf && lf < text.size();
                 lf = FindUnit<Unit>(text, lf + 1, '\n'))
                crLf = lf > 0 && text[lf - 1] == '\r';
            m_endedWithCr = text.back() == '\r';
            if (crLf) {
                m_settled = m_wrong = true;
                m_shown = LineEnds::CrLf;
            }
        }
        return !m_wrong;
    }
    // The cut has read the whole text.
    void TextEnded() { m_settled = true; }
    // Settles the guess at once, by a search of the text on its own: for
    // parts that would wait too long, or a cut that did not read to the end.
    void SearchApart()
    {
        if (m_settled)
            return;
        const std::optional<LineEnds> ends = m_searchApart();
        m_settled = true;
        // A text that cannot be read again is taken as far as the cut read it.
        m_wrong = ends && *ends != m_guessed;
    }

private:
    LineEnds m_guessed;
    std::function<std::optional<LineEnds>()> m_searchApart;
    bool m_settled = false;
    bool m_wrong = false;
    bool m_endedWithCr = false;
    std::optional<LineEnds> m_shown;
};

namespace {

// What a cut takes for granted until it has read enough to know: the
// source's encoding, and the line end of a text cut by lines. Its parts
// wait, sealed, until both are settled, and are dropped if either was wrong.
struct CutGuesses {
    SplitDetection* detection = nullptr;
    LineEndGuess* lineEnds = nullptr;

    bool Any() const { return detection || lineEnds; }
    bool Settled() const { return (!detection || detection->Settled()) && (!lineEnds || lineEnds->Settled()); }
    bool Wrong() const { return (detection && detection->Wrong()) || (lineEnds && lineEnds->Wrong()); }
    void SettleApart()
    {
        if (lineEnds)
            lineEnds->SearchApart();
        if (detection && !Wrong())
            detection->WeighApart();
    }
};

// Hands the blocks of the source after its first `skip` bytes (its mark) to
// `take`(block, last) until the file ends or `take` wants no more. False when
// reading failed before the end, or when detection found the source is not
// in the encoding the cut took it for.
template <class Take>
bool ForEachBlock(BlockReader& reader, size_t skip, SplitDetection* detection, Take&& take)
{
    reader.Rewind();
    if (detection)
        detection->BeginPass();
    uint64_t read = 0;
    while (true) {
        if (detection && detection->Wrong())
            return false;
        std::span<const uint8_t> block = reader.Next();
        read += block.size();
        const size_t skipped = std::min(skip, block.size());
        skip -= skipped;
        const bool more = take(block.subspan(skipped), reader.AtEnd());
        if (detection)
            detection->Read(read, reader.AtEnd());
        if (!more || reader.AtEnd())
            return !reader.Failed() && !(detection && detection->Wrong());
    }
}

// The text of a source in stretches of whole characters: decoded into UTF-16
// units, or, for UTF-8 kept as UTF-8, as clean UTF-8 bytes.
class DecodedSource {
public:
    DecodedSource(BlockReader& reader, size_t markLength, CWString name, SplitDetection* detection)
        : m_reader(reader), m_markLength(markLength), m_name(std::move(name)), m_detection(detection)
    {
    }

    template <class Take>
    bool ForEach(Take&& take) const
    {
        TextBlockDecoder decoder(m_name);
        UninitializedUnits units;
        return ForEachBlock(m_reader, m_markLength, m_detection, [&](std::span<const uint8_t> block, bool last) {
            if (m_detection)
                m_detection->Weigh(block, last);
            decoder.Decode(block, last, units);
            const bool more = units.empty() || take(std::span<const char16_t>(units.data(), units.size()));
            return more && !decoder.Ended();
        });
    }

    // Whether the last pass stopped before the end of the file.
    bool Failed() const { return m_reader.Failed(); }

private:
    BlockReader& m_reader;
    size_t m_markLength;
    CWString m_name;
    SplitDetection* m_detection;
};

}

// UTF-8 kept as UTF-8, cleaned, in stretches of whole characters.
class Utf8Source {
public:
    Utf8Source(BlockReader& reader, size_t markLength, bool knownClean, SplitDetection* detection)
        : m_reader(reader), m_markLength(markLength), m_knownClean(knownClean), m_detection(detection)
    {
    }

    // `unchanged`, when given, tells whether the stretches were the bytes
    // of the file as they lie there, all of them up to where reading stopped.
    template <class Take>
    bool ForEach(Take&& take, bool* unchanged = nullptr) const
    {
        Utf8BlockCleaner cleaner(m_knownClean, m_detection ? m_detection->Weigher() : nullptr);
        const bool whole = ForEachBlock(m_reader, m_markLength, m_detection, [&](std::span<const uint8_t> block, bool last) {
            for (const Utf8Stretch& stretch : cleaner.Clean(block, last)) {
                if (!take(stretch))
                    return false;
            }
            return !cleaner.Ended();
        });
        if (unchanged)
            *unchanged = cleaner.Unchanged();
        return whole;
    }

    // The bytes after the mark as read, up to the first zero byte, where the
    // text ends; unchecked, and weighed by no detection. Enough for a search
    // of ASCII units: cleaning rewrites only bytes above 0x7F and never adds,
    // drops or parts a CR or an LF.
    template <class Take>
    bool ForEachUnchecked(Take&& take) const
    {
        return ForEachBlock(m_reader, m_markLength, nullptr, [&](std::span<const uint8_t> block, bool) {
            const auto* zero = static_cast<const uint8_t*>(std::memchr(block.data(), 0, block.size()));
            if (zero) {
                take(block.first(static_cast<size_t>(zero - block.data())));
                return false;
            }
            return take(block);
        });
    }

    // Whether the last pass stopped before the end of the file.
    bool Failed() const { return m_reader.Failed(); }

private:
    BlockReader& m_reader;
    size_t m_markLength;
    bool m_knownClean;
    SplitDetection* m_detection;
};

namespace {

class RawSource {
public:
    explicit RawSource(BlockReader& reader) : m_reader(reader) { }

    template <class Take>
    bool ForEach(Take&& take) const
    {
        return ForEachBlock(m_reader, 0, nullptr, [&](std::span<const uint8_t> block, bool) { return block.empty() || take(block); });
    }

private:
    BlockReader& m_reader;
};

template <class Text, class Source>
TextSurvey<Text> Survey(const Source& source, bool countUnits)
{
    TextSurvey<Text> survey(countUnits);
    source.ForEach([&](const auto& stretch) {
        survey.Add(stretch);
        return survey.WantsMore();
    });
    return survey;
}

// Feeds the whole source to the cutter. A source that could not be read to
// its end leaves its last part unfinished, and it is dropped; so is the
// rest of a cut whose part was refused.
template <class Source, class Cutter>
void Cut(const Source& source, Cutter& cutter, SplitPart& part, LineEndGuess* lineEnds = nullptr)
{
    const bool whole = source.ForEach([&](auto stretch) {
        if (lineEnds && !lineEnds->Holds(std::span(stretch.data(), stretch.size())))
            return false;
        cutter.Feed(stretch);
        part.Flush();
        return !part.Stopped();
    });
    if (whole && !part.Stopped() && !(lineEnds && lineEnds->Wrong())) {
        // The last part is finished knowing that the guess held.
        if (lineEnds)
            lineEnds->TextEnded();
        cutter.End();
    } else {
        part.Discard();
    }
}

// The line end a text uses: CR LF if it holds one, else CR if it holds one, else LF.
template <class Text>
LineEnds LineEndsOf(const TextSurvey<Text>& survey)
{
    return survey.HasCrLf() ? LineEnds::CrLf : survey.HasCr() ? LineEnds::Cr : LineEnds::Lf;
}

template <class Text, class Source>
LineEnds LineEndsOfSource(const Source& source)
{
    return LineEndsOf(Survey<Text>(source, false));
}

// A text of lines that end in LF holds no CR at all, and only a search of
// every byte can tell: UTF-8 is searched as read, not checked a second time
// before the cut checks it, and weighs nothing for detection, which the cut
// then settles.
template <>
LineEnds LineEndsOfSource<Utf8Text, Utf8Source>(const Utf8Source& source)
{
    TextSurvey<Utf8Text> survey(false);
    source.ForEachUnchecked([&survey](std::span<const uint8_t> bytes) {
        survey.Add(bytes);
        return survey.WantsMore();
    });
    return LineEndsOf(survey);
}

bool IsDefaultSeparatorRequest(const CWString& separators)
{
    return separators.IsEmpty() || separators == CWString(u"\r\n");
}

template <class Source>
std::vector<std::u16string> SeparatorsFor(const Source& source, const EngineOptions& options)
{
    const CWString text = options.DataText(Option::SeparatorText);
    if (options.IsChecked(Option::MultipleSeparators)) {
        if (IsDefaultSeparatorRequest(text))
            return { u"\r", u"\n" };
        std::vector<std::u16string> separators;
        for (const CWString& separator : SplitTextByChars(text, u"|", true, true))
            separators.push_back(separator.Units());
        return separators;
    }
    if (!IsDefaultSeparatorRequest(text))
        return { text.Units() };
    const LineEnds ends = LineEndsOf(Survey<Utf16Text>(source, false));
    return { ends == LineEnds::CrLf ? u"\r\n" : ends == LineEnds::Cr ? u"\r" : u"\n" };
}

// By number of parts or by size. The number of parts needs the length of
// the text first; by size, a part ends where its size or the text does.
template <class Text, class Source>
void CutEvenly(const Source& source, SplitPart& part, const EngineOptions& options)
{
    if (options.IsChecked(Option::SplitByParts)) {
        const int64_t parts = options.Number(Option::PartCount);
        if (parts < 1)
            return;
        const uint64_t units = Survey<Text>(source, true).Units();
        // A count of part of the text cuts nothing right.
        if (source.Failed())
            return;
        EvenCutter<Text, SplitPart> cutter(part, static_cast<uint64_t>(CeilDivide(static_cast<int64_t>(units), parts)),
            static_cast<uint64_t>(parts));
        Cut(source, cutter, part);
        return;
    }
    // The size counts bytes of UTF-16 text, two per character.
    const int64_t per = WholeAmount(PartSizeInBytes(options) * 0.5);
    if (per < 1)
        return;
    EvenCutter<Text, SplitPart> cutter(part, static_cast<uint64_t>(per), std::nullopt);
    Cut(source, cutter, part);
}

template <class Text, class Source>
void CutByLines(const Source& source, SplitPart& part, const EngineOptions& options, const CutLineEnds& lines)
{
    LineEndGuess* const guess = lines.guess;
    const LineEnds ends = options.IsChecked(Option::SplitNormalizeLineBreaks) ? LineEnds::Any
        : guess                                                               ? guess->Guessed()
        : lines.known                                                         ? *lines.known
                                                                              : LineEndsOfSource<Text>(source);
    // Options change only while a written part pumps messages: read them per part.
    LineCutter<Text, SplitPart> cutter(part, ends, [&options] {
        return LinePartRule { RandomInRange(options.Number(Option::LineCount1), options.Number(Option::LineCount2)),
            options.IsChecked(Option::SplitTrimLines) };
    });
    Cut(source, cutter, part, guess);
}

template <class Text, class Source>
void CutByCharacters(const Source& source, SplitPart& part, const EngineOptions& options)
{
    CharacterCutter<Text, SplitPart> cutter(part, [&options] {
        return static_cast<int64_t>(RandomInRange(options.Number(Option::CharCount1), options.Number(Option::CharCount2)));
    });
    Cut(source, cutter, part);
}

template <class Text, class Source>
void CutText(const Source& source, SplitPart& part, const EngineOptions& options, const CutLineEnds& lines)
{
    if (options.IsChecked(Option::SplitByParts) || options.IsChecked(Option::SplitBySize)) {
        CutEvenly<Text>(source, part, options);
    } else if (options.IsChecked(Option::SplitByLines)) {
        CutByLines<Text>(source, part, options, lines);
    } else if (options.IsChecked(Option::SplitByChars)) {
        CutByCharacters<Text>(source, part, options);
    } else if constexpr (std::is_same_v<Text, Utf16Text>) {
        if (options.IsChecked(Option::SplitBySeparator)) {
            SeparatorCutter<Text, SplitPart> cutter(part, SeparatorsFor(source, options));
            Cut(source, cutter, part);
        }
    }
}

bool IsUtf8Name(const CWString& name)
{
    return ClassifyEncodingName(name, AnsiNames::SystemCharset) == EncodingKind::Utf8;
}

std::vector<uint8_t> MarkBytes(const CWString& name, bool marked)
{
    CByteBuffer mark = BomForEncoding(name, marked ? 1 : 0);
    return std::vector<uint8_t>(mark.Bytes().begin(), mark.Bytes().end());
}

// The part's file name: the title made safe, then the source's extension.
CWString PartFileName(const CWString& title, const CWString& extension)
{
    CWString suffix = extension.IsEmpty() ? CWString() : u"." + extension;
    int32_t room = kMaxFileNameBytes - static_cast<int32_t>(suffix.ToUtf8().size()) - kNumberingBytes;
    CWString name = ToSafeFileName(title, std::max(room, 1));
    // An empty title would leave a hidden ".ext" or no name at all.
    return (name.IsEmpty() ? CWString(u"_") : name) + suffix;
}

}

void FileSplitter::SplitOneFile(const CWString& source, int32_t fileCount, int32_t fileIndex)
{
    CWString outputPath = MirroredPath(m_progress.BaseFolder, source, kSplitResultFolder);
    m_partFailure.reset();
    m_readFailure.reset();
    m_partFolderBlocked = false;
    m_sourceGone = false;
    m_staged.Drop();
    m_partFolders.Note(PartFolder(outputPath), m_progress.BaseFolder);
    if (Options().SelectedIndex(Option::InputEncoding) == m_encodings.RawInputIndex)
        SplitRawFile(source, outputPath, fileCount, fileIndex);
    else
        SplitTextFile(source, outputPath, fileCount, fileIndex);
    FinishSource(source);
}

// Every part of a source not read to its end, or of one that changed while
// it was read, holds less than, or other than, what the source would have
// given, however whole it looks; so does a set of parts one of which could
// not be written. None of them is placed or counted, and the source stays
// where it is: the user learns why at the end of the run. A stopped run
// leaves the source it was cutting as it found it.
void FileSplitter::FinishSource(const CWString& source)
{
    if (m_readFailure) {
        DropStagedParts();
        // A source gone before it could be opened gave nothing and lost nothing.
        if (m_readFailure->error != ENOENT)
            m_context.NoteUnreadableInput(source, ReadFailureText(*m_readFailure));
        return;
    }
    if (m_partFailure) {
        DropStagedParts();
        m_context.NoteInputNotWritten(source, m_partFailure->path, m_partFailure->error);
        return;
    }
    if (m_partFolderBlocked || RunStopped()) {
        DropStagedParts();
        return;
    }
    if (!m_staged.PlaceAll()) {
        m_context.NoteInputNotWritten(source, m_staged.FailedTarget(), m_staged.Error());
        for (const FilesPlacedTogether::NotPutBack& kept : m_staged.TargetsNotPutBack())
            m_context.NoteEarlierOutputNotRestored(kept.target, kept.keptAt, kept.error);
        DropStagedParts();
        return;
    }
    // A source someone removed after it was read whole has its parts, and
    // nothing is left to back up.
    if (!m_sourceGone)
        m_context.BackUpInput(source);
}

void FileSplitter::DropStagedParts()
{
    for (size_t i = 0; i < m_staged.Count(); ++i)
        m_context.Places().ReleaseOutputPath(m_staged.Target(i));
    m_progress.OutputCount -= static_cast<int32_t>(m_staged.Count());
    m_staged.Drop();
    m_partFolders.RemoveEmpty();
}

void FileSplitter::CheckSourceKept(const BlockReader& reader, const CWString& source)
{
    if (m_readFailure || !reader.IsOpen())
        return;
    switch (reader.SinceOpened(source)) {
    case FileSinceOpened::Same:
        break;
    case FileSinceOpened::Changed:
        NoteReadFailure(ReadFailure { 0, true });
        break;
    case FileSinceOpened::Gone:
        m_sourceGone = true;
        break;
    }
}

void FileSplitter::NoteReadFailure(std::optional<ReadFailure> failure)
{
    if (!m_readFailure)
        m_readFailure = failure;
}

void FileSplitter::SplitTextFile(const CWString& source, const CWString& outputPath, int32_t fileCount,
    int32_t fileIndex)
{
    BlockReader reader(m_blockBytes);
    if (!reader.Open(source)) {
        NoteReadFailure(reader.Failure());
        return;
    }
    if (m_encodings.InputEncodingName.IsEmpty() && SplitDetecting(source, reader, outputPath, fileCount, fileIndex)) {
        CheckSourceKept(reader, source);
        return;
    }
    int32_t markLength = 0;
    bool clean = false;
    CWString encoding = m_encodings.InputEncodingName;
    if (encoding.IsEmpty())
        encoding = DetectFileEncoding(reader, markLength, &clean);
    else
        markLength = NamedMarkLength(reader, encoding);
    // An encoding told by part of the file is none of the file's.
    NoteReadFailure(reader.Failure());
    if (m_readFailure)
        return;
    SplitText(source, reader, NormalisedEncodingName(encoding), { markLength, clean, nullptr }, outputPath, fileCount,
        fileIndex);
    CheckSourceKept(reader, source);
}

// Detection weighs the whole file, and reading it once more before the cut
// would cost as much as the cut's own reading. Where its start leaves the
// encoding to the UTF-8 test, the cut takes the encoding the start suggests
// and settles detection as it reads; its parts wait, sealed, for the
// verdict before they are placed. Should the verdict be the other encoding,
// nothing was placed and the numbers drawn are drawn again: the cut is done
// anew in that encoding.
bool FileSplitter::SplitDetecting(const CWString& source, BlockReader& reader, const CWString& outputPath,
    int32_t fileCount, int32_t fileIndex)
{
    const std::optional<bool> guess = GuessUtf8FromStart(reader);
    NoteReadFailure(reader.Failure());
    if (m_readFailure)
        return true;
    if (!guess || !PartsMayWaitForPlacing())
        return false;
    SplitDetection detection(*guess, source, reader.Size());
    auto name = [](bool utf8) { return NormalisedEncodingName(utf8 ? CWString(u"UTF-8") : DetectedNonUtf8Name()); };
    const uint32_t randomState = PlatformRandState();
    const int64_t seeded = RandomSeeded;
    SplitText(source, reader, name(*guess), { 0, false, &detection }, outputPath, fileCount, fileIndex);
    NoteReadFailure(detection.Failure());
    if (!detection.Wrong() || m_readFailure)
        return true;
    PlatformSrand(randomState);
    RandomSeeded = seeded;
    SplitText(source, reader, name(detection.IsUtf8()), {}, outputPath, fileCount, fileIndex);
    return true;
}

// Lines cut from a text with no CR end in LF, those of a text with CRs but
// no CR LF end in CR, and only a search of the whole text can tell: a search
// before the cut would read the text once more. The cut takes LF for granted
// where its parts may wait to be placed; should a CR turn up, nothing was
// placed, the numbers drawn are drawn again, and the cut is done anew: with
// CR LF if the CR came with an LF, else taking CR for granted, and with the
// line end searched for first if that too turns out wrong.
void FileSplitter::SplitText(const CWString& source, BlockReader& reader, const CWString& encoding,
    const SplitSource& known, const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    std::optional<LineEnds> guessed;
    if (GuessesLineEnds())
        guessed = LineEnds::Lf;
    const uint32_t randomState = PlatformRandState();
    const int64_t seeded = RandomSeeded;
    auto searchApart = [&]() -> std::optional<LineEnds> {
        BlockReader own(m_blockBytes);
        if (!own.Open(source))
            return std::nullopt;
        const auto markLength = static_cast<size_t>(known.markLength);
        const LineEnds ends = KeepsUtf8(encoding)
            ? LineEndsOfSource<Utf8Text>(Utf8Source(own, markLength, false, nullptr))
            : LineEndsOfSource<Utf16Text>(DecodedSource(own, markLength, encoding, nullptr));
        // Line ends searched in part of the text are none of the text's.
        NoteReadFailure(own.Failure());
        return ends;
    };
    while (guessed) {
        LineEndGuess guess(*guessed, searchApart);
        CutOnce(reader, encoding, known, { &guess, std::nullopt }, outputPath, fileCount, fileIndex);
        // A cut in the wrong encoding is done anew by detection; a source
        // that could not be read is not cut again.
        if (!guess.Wrong() || (known.detection && known.detection->Wrong()) || m_readFailure)
            return;
        PlatformSrand(randomState);
        RandomSeeded = seeded;
        if (guess.Shown() == LineEnds::CrLf) {
            CutOnce(reader, encoding, known, { nullptr, LineEnds::CrLf }, outputPath, fileCount, fileIndex);
            return;
        }
        guessed = *guessed == LineEnds::Lf && guess.Shown() == LineEnds::Cr ? std::optional(LineEnds::Cr) : std::nullopt;
    }
    CutOnce(reader, encoding, known, {}, outputPath, fileCount, fileIndex);
}

void FileSplitter::CutOnce(BlockReader& reader, const CWString& encoding, const SplitSource& known,
    const CutLineEnds& lines, const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    LineEndGuess* const lineEnds = lines.guess;
    const CWString written = WrittenEncoding(encoding);
    // While a guess is not settled, finished parts wait, sealed, to be
    // placed in order once it is (placing them later draws the same numbers
    // in the same order as placing them at once).
    SplitDetection* const detection = known.detection;
    CutGuesses guesses { detection, lineEnds };
    std::vector<SplitPart::Sealed> waiting;
    size_t waitingUnits = 0;
    int32_t partNumber = 0;
    auto place = [&](StagedFile& file, const CWString& text) {
        return CommitPart(file, text, ++partNumber, false, outputPath, fileCount, fileIndex);
    };
    auto placeWaiting = [&] {
        bool goOn = true;
        for (SplitPart::Sealed& sealed : waiting)
            goOn = goOn && place(*sealed.file, sealed.text);
        waiting.clear();
        return goOn;
    };
    // Weighing or searching the source apart reads it again, and may fail.
    auto settleApart = [&] {
        guesses.SettleApart();
        if (detection)
            NoteReadFailure(detection->Failure());
        return !m_readFailure;
    };
    SplitPart part([&] { return PartFolder(outputPath); },
        [&](SplitPart& finished) {
            if (guesses.Any()) {
                // Many small parts, or kept texts of many megabytes, would
                // wait long: the guesses are settled apart instead.
                constexpr size_t kMostWaitingParts = 1024;
                constexpr size_t kMostWaitingUnits = size_t { 32 } << 20;
                if (!guesses.Settled() && (waiting.size() >= kMostWaitingParts || waitingUnits >= kMostWaitingUnits)
                    && !settleApart())
                    return false;
                if (!guesses.Settled()) {
                    waiting.push_back(finished.Seal());
                    waitingUnits += static_cast<size_t>(waiting.back().text.Length());
                    // A verdict may come late in a large file: the window
                    // stays responsive meanwhile, as it does between placed parts.
                    ProcessPendingMessages();
                    return !RunStopped();
                }
                if (guesses.Wrong() || !placeWaiting())
                    return false;
            }
            return place(finished.File(), finished.Text());
        });
    auto keepText = [this] { return Options().IsChecked(Option::PartNameSentence); };
    const auto markLength = static_cast<size_t>(known.markLength);
    if (KeepsUtf8(encoding)) {
        part.Configure(MarkBytes(written, markLength != 0), std::nullopt, keepText);
        const Utf8Source source(reader, markLength, known.clean, detection);
        if (Options().IsChecked(Option::SplitByParts))
            CutUtf8IntoParts(source, reader, part, { markLength, written, detection }, outputPath, fileCount, fileIndex);
        else
            CutText<Utf8Text>(source, part, Options(), lines);
    } else {
        part.Configure(MarkBytes(written, markLength != 0), TextBlockEncoder(written), keepText);
        CutText<Utf16Text>(DecodedSource(reader, markLength, encoding, detection), part, Options(), lines);
    }
    // A source that could not be read to its end is not split whole: what
    // waits is dropped, and what was placed is taken back.
    NoteReadFailure(reader.Failure());
    // A cut found wrong is dropped whole: settling the rest would only read
    // the file again. So is a cut stopped for a folder that cannot be made.
    if (guesses.Any() && !guesses.Wrong() && !m_readFailure && !m_partFolderBlocked) {
        // A cut that ended at a zero byte has not read the whole file.
        // Parts still waiting are placed once the verdict allows it, else dropped.
        if (settleApart() && !guesses.Wrong())
            placeWaiting();
    }
}

// By number of parts, UTF-8 kept as UTF-8 is read once to count its
// characters; where its bytes needed no cleaning, each part is then copied
// from the file as it lies there, by the system, and not read again here.
void FileSplitter::CutUtf8IntoParts(const Utf8Source& source, BlockReader& reader, SplitPart& part,
    const Utf8Parts& text, const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    const int64_t parts = Options().Number(Option::PartCount);
    if (parts < 1)
        return;
    Utf8PartBounds bounds;
    bool unchanged = false;
    const bool whole = source.ForEach(
        [&bounds](const Utf8Stretch& stretch) {
            bounds.Add(stretch.size(), stretch.units ? *stretch.units : Utf16UnitsOfUtf8(stretch));
            return true;
        },
        &unchanged);
    // A count of part of the text cuts nothing right.
    if (reader.Failed())
        return;
    const auto per = static_cast<uint64_t>(CeilDivide(static_cast<int64_t>(bounds.Units()), parts));
    const bool settled = !text.detection || (text.detection->Settled() && !text.detection->Wrong());
    if (!whole || !unchanged || !settled || bounds.Bytes() + text.markLength != static_cast<uint64_t>(reader.Size())) {
        EvenCutter<Utf8Text, SplitPart> cutter(part, per, static_cast<uint64_t>(parts));
        Cut(source, cutter, part);
        return;
    }
    CopyUtf8Parts(reader, bounds, { static_cast<uint64_t>(parts), per }, text, outputPath, fileCount, fileIndex);
}

// Each part of a text that lies in the source as it is, copied from there.
void FileSplitter::CopyUtf8Parts(const BlockReader& reader, const Utf8PartBounds& bounds, EvenParts parts,
    const Utf8Parts& text, const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    const std::vector<uint8_t> mark = MarkBytes(text.written, text.markLength != 0);
    // Why a cut point could not be found; the cut points are found one at a time.
    std::optional<ReadFailure> cutFailure;
    const Utf8PartBounds::Read read = [&](uint64_t offset, std::span<uint8_t> into) -> std::optional<size_t> {
        const BytesRead got = reader.ReadAt(text.markLength + offset, into);
        if (got.failure) {
            cutFailure = got.failure;
            return std::nullopt;
        }
        return got.count;
    };
    auto due = [&](uint64_t number) {
        return number == parts.count ? bounds.Units() : PartEnd(number, parts.per, bounds.Units());
    };
    // The parts are copied side by side and put in place in order: the
    // system's copying is what takes the time.
    constexpr size_t kWindow = 6;
    struct Copy {
        StagedFile file;
        uint64_t start = 0;
        uint64_t end = 0;
        bool found = false;
        // Why it was not found.
        std::optional<ReadFailure> failure;
    };
    std::array<Copy, kWindow> copies;
    const CWString folder = PartFolder(outputPath);
    // Each cut point is found once, in order: a part begins where the one
    // before it ended. None after a point that could not be found.
    std::optional<uint64_t> cut = 0;
    // Once a part is refused, the parts after it are neither cut nor copied.
    RunOrderedJobs(static_cast<size_t>(parts.count), kWindow,
        { [&](size_t index) {
             Copy& copy = copies[index % kWindow];
             copy.found = cut.has_value();
             copy.start = cut.value_or(0);
             if (cut)
                 cut = bounds.ByteAt(due(index + 1), read);
             copy.found = copy.found && cut.has_value();
             copy.end = cut.value_or(0);
             // A text shorter than its first reading found was cut short since.
             copy.failure = copy.found ? std::nullopt : std::optional(cutFailure.value_or(ReadFailure {}));
         },
            [&](size_t index) {
                Copy& copy = copies[index % kWindow];
                if (!copy.found)
                    return;
                copy.file.Begin(folder);
                copy.file.Write(mark);
                copy.file.CopyFrom(reader.File(), text.markLength + copy.start, copy.end - copy.start);
            },
            [&](size_t index) {
                Copy& copy = copies[index % kWindow];
                // A source that cannot be read again is not split whole, and stays.
                if (!copy.found) {
                    NoteReadFailure(copy.failure);
                    return false;
                }
                // A part's text is read only where its name is drawn from it.
                PartText partText;
                if (Options().IsChecked(Option::PartNameSentence))
                    partText = Utf8PartText(reader, text.markLength + copy.start, copy.end - copy.start);
                NoteReadFailure(partText.failure);
                return CommitPart(copy.file, partText.text, static_cast<int32_t>(index + 1), false, outputPath,
                    fileCount, fileIndex);
            } });
}

CWString FileSplitter::WrittenEncoding(const CWString& encoding) const
{
    return NormalisedEncodingName(m_encodings.OutputEncodingName.IsEmpty() ? encoding : m_encodings.OutputEncodingName);
}

// UTF-8 kept as UTF-8 is cut as it is: decoding and encoding it again would give the same bytes.
bool FileSplitter::KeepsUtf8(const CWString& encoding) const
{
    return IsUtf8Name(encoding) && IsUtf8Name(WrittenEncoding(encoding)) && !Options().IsChecked(Option::SplitBySeparator);
}

// The cut by lines guesses its line end where the line ends are kept as
// they are and its parts may wait.
bool FileSplitter::GuessesLineEnds() const
{
    return Options().IsChecked(Option::SplitByLines) && !Options().IsChecked(Option::SplitByParts)
        && !Options().IsChecked(Option::SplitBySize) && !Options().IsChecked(Option::SplitNormalizeLineBreaks)
        && PartsMayWaitForPlacing();
}

// Cuts by size, number or separator draw no number; cuts by lines or
// characters draw theirs while cutting, so their parts may wait only when
// naming a part draws none (a sentence or a custom title would draw between
// them).
bool FileSplitter::PartsMayWaitForPlacing() const
{
    if (Options().IsChecked(Option::SplitByParts) || Options().IsChecked(Option::SplitBySize)
        || Options().IsChecked(Option::SplitBySeparator))
        return true;
    const bool byCount = Options().IsChecked(Option::SplitByLines) || Options().IsChecked(Option::SplitByChars);
    return byCount && !PartNamingDrawsNumbers();
}

// Mirrors the order in which PartTitle reads the naming options.
bool FileSplitter::PartNamingDrawsNumbers() const
{
    if (Options().IsChecked(Option::PartNameNumbered))
        return false;
    return Options().IsChecked(Option::PartNameSentence) || Options().IsChecked(Option::PartNameCustom);
}

void FileSplitter::SplitRawFile(const CWString& source, const CWString& outputPath, int32_t fileCount,
    int32_t fileIndex)
{
    BlockReader reader(m_blockBytes);
    if (!reader.Open(source)) {
        NoteReadFailure(reader.Failure());
        return;
    }
    const EvenCut cut = EvenCutOf(reader.Size(), 1.0, Options());
    if (cut.count < 1)
        return;
    int32_t partNumber = 0;
    SplitPart part([&] { return PartFolder(outputPath); },
        [&](SplitPart& finished) {
            return CommitPart(finished.File(), CWString(), ++partNumber, true, outputPath, fileCount, fileIndex);
        });
    part.Configure({}, std::nullopt, {});
    EvenCutter<RawBytes, SplitPart> cutter(part, static_cast<uint64_t>(cut.per), static_cast<uint64_t>(cut.count));
    Cut(RawSource(reader), cutter, part);
    // A source that could not be read to its end is not split whole, and stays.
    NoteReadFailure(reader.Failure());
    CheckSourceKept(reader, source);
}

bool FileSplitter::CommitPart(StagedFile& file, const CWString& text, int32_t partNumber, bool raw,
    const CWString& outputPath, int32_t fileCount, int32_t fileIndex)
{
    // A source that failed gives nothing more: what it gave is dropped.
    if (m_readFailure || m_partFailure || m_partFolderBlocked) {
        file.Abandon();
        return false;
    }
    m_titles.BatchTitle = PartTitle(raw ? nullptr : &text, partNumber, outputPath);
    CWString path = ClaimPartPath(m_titles.BatchTitle, outputPath);
    // Counted as it waits, for the count the window shows; taken back
    // should the source give no parts after all.
    const bool staged = m_staged.Add(file, path);
    if (!staged)
        NoteUnstagedPart(file, path, outputPath);
    FinishPart(staged, fileCount, fileIndex);
    // A stop ends the source at once: a cut of a million parts must not
    // keep the window waiting.
    return !m_readFailure && !m_partFailure && !m_partFolderBlocked && !RunStopped();
}

void FileSplitter::NoteUnstagedPart(const StagedFile& file, const CWString& path, const CWString& outputPath)
{
    m_context.Places().ReleaseOutputPath(path);
    const StagedFault fault = file.Fault().value_or(StagedFault::Write);
    if (fault == StagedFault::Source) {
        NoteReadFailure(ReadFailure { file.Error() });
    } else if (fault == StagedFault::Folder) {
        // Every part after it would meet the same folder. The folder of one
        // source's parts fails that source only; a result folder, or one
        // that mirrors an input folder, fails every source below it, and
        // the run stops.
        m_partFolderBlocked = true;
        if (Options().IsChecked(Option::FolderPerFile) && file.BlockedFolder() == PartFolder(outputPath))
            NotePartFailure(file.BlockedFolder(), file.Error());
        else
            m_context.StopForBlockedResultFolder(file.BlockedFolder(), file.Error());
    } else {
        NotePartFailure(path, file.Error());
    }
}

CWString FileSplitter::PartTitle(const CWString* text, int32_t partNumber, const CWString& outputPath)
{
    CWString numbered = GetPathBaseName(outputPath) + CWString::FromInt(partNumber);
    if (Options().IsChecked(Option::PartNameNumbered))
        return numbered;
    if (Options().IsChecked(Option::PartNameSentence))
        return text ? PickRandomSentence(*text, CWString(kRandomSentenceSeparators), CWString()) : numbered;
    if (Options().IsChecked(Option::PartNameCustom))
        return CustomPartTitle();
    return GetPathBaseName(outputPath);
}

CWString FileSplitter::CustomPartTitle()
{
    CWString title;
    if (!m_titles.MainTitles.IsEmpty())
        title += m_titles.MainTitles[m_titles.MainTitlePicker.Next(0, m_titles.MainTitles.Count() - 1)];
    title += Options().Text(Option::TitleSeparator);
    if (!m_titles.SubTitles.IsEmpty())
        title += m_titles.SubTitles[m_titles.SubTitlePicker.Next(0, m_titles.SubTitles.Count() - 1)];
    return title;
}

CWString FileSplitter::PartFolder(const CWString& outputPath) const
{
    CWString folder = GetPathDirectory(outputPath);
    if (Options().IsChecked(Option::FolderPerFile))
        folder += u"/" + SafePathComponent(GetPathBaseName(outputPath));
    return folder;
}

CWString FileSplitter::ClaimPartPath(const CWString& title, const CWString& outputPath)
{
    return m_context.Places().ClaimOutputPath(PartFolder(outputPath) + u"/" + PartFileName(title, GetPathExtension(outputPath)));
}

void FileSplitter::NotePartFailure(const CWString& path, int32_t error)
{
    if (!m_partFailure)
        m_partFailure = PartFailure { path, error };
}

void FileSplitter::FinishPart(bool written, int32_t fileCount, int32_t fileIndex)
{
    if (written)
        ++m_progress.OutputCount;
    ProcessPendingMessages();
    ShowTitleHint(u"(" + CWString::FromInt(fileCount) + u":" + CWString::FromInt(fileIndex) + u") 已分割 "
            + CWString::FromInt(m_progress.OutputCount) + u" 个",
        CWString());
}
