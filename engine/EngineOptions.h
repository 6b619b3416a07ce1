#pragma once

#include "platform/CWString.h"

#include <cstdint>
#include <span>
#include <string_view>

// Every option control that a run reads, named after the key under which the
// main window saves it. The engine reads them at the moment each step needs
// them, never from a snapshot: a change during a run affects the next files.
enum class Option {
    // Section "主界面.聚合设置v2"
    WholeFolder,
    SingleArticle,
    FixedBatch,
    BatchCount1,
    BatchCount2,
    RandomFileOrder,
    WinLineBreaks,
    ShuffleParagraphs,
    KeywordAggregation,
    SearchTitle,
    SearchContent,
    SkipUnmatched,
    Keywords,
    ProcessSentences,
    ShortestSentences,
    TruncateLongSentences,
    MinSentenceLength,
    MaxSentenceLength,
    RebuildParagraphs,
    SentenceCount1,
    SentenceCount2,
    WrapInP,
    ReplacePinyin,
    CapitalizePinyin,
    PinyinTones,
    PinyinUseFormat,
    PinyinFormat,
    ExtractParagraphs,
    ExtractByRatio,
    ExtractByCount,
    ExtractRatio,
    ParagraphCount1,
    ParagraphCount2,
    ExtractPosition,
    DeleteLineHeads,
    AddLineHeadNumbers,
    ResetLineHeads,
    DeleteLeadingBlanks,
    AddIndent,
    UseNumberFormat,
    NumberFormat,
    NumberEachArticle,
    NoMiddleContent,
    MiddleUseString,
    MiddleString,
    MiddleUseFile,
    MiddleFile,
    TitleFileName,
    TitleTwoFileNames,
    TitleFileNameSentence,
    TitleFolderSequence,
    TitleSentence,
    TitleCustom,
    MainTitles,
    SubTitles,
    TitleFolder,
    TitleFolderShortName,
    TitleFolderSentence,
    FileNameMaxLength,
    TitleFormat,
    TitleAtRandomPlace,
    TitleAsFirstLine,
    TitleInEveryArticle,
    LabelFromFileName,
    FirstLineFormat,
    InsertNavigation,
    FrontParagraphs,
    BackParagraphs,
    NoNavigationBlock,
    CommonOutputFolder,
    FinalParagraphCount,
    FinalParagraphs,
    // Section "主界面.分割设置v2"
    SplitByParts,
    PartCount,
    SplitBySize,
    PartSize,
    SizeUnit,
    SplitByLines,
    LineCount1,
    LineCount2,
    SplitNormalizeLineBreaks,
    SplitTrimLines,
    SplitByChars,
    CharCount1,
    CharCount2,
    SplitBySeparator,
    SeparatorText,
    MultipleSeparators,
    PartNameNumbered,
    PartNameSentence,
    PartNameCustom,
    SplitMainTitles,
    SplitSubTitles,
    TitleSeparator,
    FolderPerFile,
    // Section "主界面.执行区"
    FileFilter,
    InputEncoding,
    OutputEncoding,
    DeleteOriginals,
    Recurse,
    StartAggregate,
    StartSplit,
    // Not saved: starts with its preset at every program start.
    PinyinRatio,
};

// What kind of control holds an option, and so what the engine reads of it:
// radio and check boxes and check marks a checked state, edit boxes a text,
// combo boxes a selected index, buttons a data text (and a caption).
enum class OptionKind { RadioBox, CheckBox, EditBox, ComboBox, CheckMark, Button, LongTextButton };

struct OptionInfo {
    Option option;
    OptionKind kind;
    // Empty for the one option that is not saved.
    std::u16string_view section;
    // The key text of the saved setting; for controls bound by caption, the caption.
    std::u16string_view key;
    // "真"/"假" for checked states, a decimal index for combo boxes, else the text.
    std::u16string_view preset;
};

// In binding order: the order in which the settings are saved and loaded.
std::span<const OptionInfo> AllOptions();
const OptionInfo& InfoOf(Option option);

// The option controls of the main window, read and written at the moment of use.
class EngineOptions {
public:
    virtual ~EngineOptions() = default;

    virtual bool IsChecked(Option option) const = 0;
    virtual CWString Text(Option option) const = 0;
    // -1 when nothing valid is selected.
    virtual int32_t SelectedIndex(Option option) const = 0;
    virtual CWString DataText(Option option) const = 0;
    virtual void SetDataText(Option option, const CWString& text) = 0;
    virtual CWString Caption(Option option) const = 0;
    virtual void SetCaption(Option option, const CWString& caption) = 0;
    // Writes every option into the settings file. A run saves them before it
    // starts: what it runs with is kept even if the program never closes normally.
    virtual void SaveSettings() = 0;

    // An edit box's text read as a decimal integer ("50%" gives 50, "不限" 0).
    int32_t Number(Option option) const { return Text(option).ToInt(); }
};

// The encoding names of the input and output lists "输入编码" and "输出编码", by
// selected index (clamped: a negative index takes the first entry, one past
// the end the last). Raw input ("原内容", index 5) reads no encoding.
CWString InputEncodingForIndex(int32_t index);
CWString OutputEncodingForIndex(int32_t index);
