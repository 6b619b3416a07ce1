#pragma once

#include "engine/SpooledText.h"
#include "platform/Arrays.h"
#include "platform/BoxedInt.h"
#include "platform/CWString.h"
#include "platform/FileReadWrite.h"
#include "platform/Maps.h"
#include "services/TimeMeasurement.h"
#include "text/Pinyin.h"
#include "text/Random.h"

#include <cstdint>

// What a run keeps between its steps, in groups by the step that owns it. It
// lives as long as its run object and is not saved with the settings: the run
// driver clears what a new run must not inherit, a batch clears its own group
// when it opens, and everything else keeps its last value until the next run.

// Where the run stands, and whether it should stop.
struct RunProgress {
    int32_t StopRequested = 0;
    // Outputs finished in this run: batches closed, parts written.
    int32_t OutputCount = 0;
    // Results go below it; empty at run start, then set from the first input.
    CWString BaseFolder;
    rg_TavenorShiJianCeLiangLei RunTimer;
};

// The encodings chosen at run start. An empty input name detects; an empty
// output name writes each article as it was read.
struct RunEncodings {
    CWString InputEncodingName;
    CWString OutputEncodingName;
    // The index of "原内容" in the input list: raw bytes, no encoding.
    int32_t RawInputIndex = 5;
};

// The aggregation batch being written.
struct BatchFields {
    int32_t BatchSize = 0;
    // 1-based number of the article being added.
    int32_t BatchArticleIndex = 0;
    // Open only while a batch is incomplete.
    rg_WenJianDouXieLei OutputFile;
    // The hidden name under which the batch file grows.
    CWString OutputPath;
    // Bytes of the byte-order mark the batch file begins with.
    int32_t MarkLength = 0;
    rg_ZhengShuLei LineHeadNumber;
    rg_TavenorHanZiPinYinLei Pinyin;
};

// Titles of batches and of split parts, with the custom title lists of the run.
struct RunTitles {
    // The article whose file name titles the batch.
    int32_t TitleArticleIndex = 0;
    CWString BatchTitle;
    CWString MainTitlePart;
    CWString SubTitlePart;
    // Batches so far within one file list, for "文件夹名+序号".
    int32_t FolderSequence = 0;
    rg_WenBenShuZuLei MainTitles;
    rg_WenBenShuZuLei SubTitles;
    rg_TavenorSuiJiShuBuChongFuLei MainTitlePicker;
    rg_TavenorSuiJiShuBuChongFuLei SubTitlePicker;
};

// The navigation block of a batch and the paragraphs around it.
struct RunNavigation {
    rg_WenBenShuZuLei FrontParagraphs;
    rg_WenBenShuZuLei BackParagraphs;
    rg_TavenorSuiJiShuBuChongFuLei FrontParagraphPicker;
    rg_TavenorSuiJiShuBuChongFuLei BackParagraphPicker;
    // The block of the batch so far; a long one waits in a scratch file, so
    // that the block of a batch of any size costs no more memory.
    SpooledText NavigationText;
};

// The keyword stage: inputs filed under the first keyword they hold.
struct RunKeywords {
    // Longest first, so that a longer keyword wins over a shorter one it contains.
    rg_WenBenShuZuLei Keywords;
    // One file list per keyword that has files.
    CObjectArray KeywordGroups;
    // Keyword -> index into KeywordGroups, in key order.
    rg_WenBenDaoZhengShuHaXiBiao KeywordIndex;
    int32_t GroupedCount = 0;
};

struct RunState {
    RunProgress progress;
    RunEncodings encodings;
    BatchFields batch;
    RunTitles titles;
    RunNavigation navigation;
    RunKeywords keywords;
};
