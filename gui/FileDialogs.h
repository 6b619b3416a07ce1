#pragma once

#include "platform/CWString.h"

#include <QStringList>
#include <QWidget>

// The program's filter text, descriptions and patterns separated by "|"
// ("文本|*.txt;*.htm|全部文件(*.*)|*.*"), as the name filters of Qt's file
// dialog. "*.*" means every file, as it does on Windows, names without a dot
// included. A description without its pattern is dropped.
QStringList NameFiltersOf(const CWString& filter);

enum class FileChoice {
    One,
    Many,
};

// The open-file dialog over the owner, starting at a folder or at a file it
// selects; the chosen files, none when the user cancelled.
QStringList RunOpenFileDialog(QWidget* owner, const CWString& title, const CWString& filter,
    const CWString& initialPath, FileChoice choice);

// A plain folder chooser (Qt's own, the same on every desktop); an empty text
// when the user cancelled.
QString RunFolderDialog(QWidget* owner, const CWString& title, const CWString& initialFolder);
