#pragma once

#include "platform/CWString.h"

#include <string_view>

// Where outputs and backups of a run go. Every output lies below the run's
// base folder, in a result folder that mirrors the input tree; no user text
// and no input outside the base folder can lead an output anywhere else, and
// no output path can equal an input's own path.

inline constexpr std::u16string_view kAggregateResultFolder = u"聚合结果";
inline constexpr std::u16string_view kSplitResultFolder = u"分割结果";
inline constexpr std::u16string_view kBackupFolder = u"原文件备份";

// The input path mirrored under base + "/" + resultFolder. An input below the
// base folder (matched as whole path components) keeps its relative path; one
// outside it keeps its whole path below the result folder, so that it still
// gets a place of its own.
CWString MirroredPath(const CWString& baseFolder, const CWString& path, std::u16string_view resultFolder);

// A user text (a keyword, a title) made into one safe path component: never
// empty, ".", ".." or holding a separator or a control character.
CWString SafePathComponent(const CWString& text);

// The name of an input as an output or a backup takes it: without the
// leading dots that would hide it where the user does not look, "_" when
// nothing else is left. Names that lose their dots may meet another; the
// places that take them number a taken name, so nothing is replaced.
CWString VisibleName(const CWString& name);
