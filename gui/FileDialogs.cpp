/*
 * Builds Qt file dialogs and runs them modally. NameFiltersOf splits the program's filter text at
 * "|" and pairs each description with the part that follows it. Both dialogs run exec inside a
 * NestedLoopScope and return the selection, or an empty result when cancelled.
 */
#include "gui/FileDialogs.h"

#include "gui/NestedLoop.h"
#include "gui/QtText.h"

#include <QFileDialog>

namespace {

// Qt reads the patterns from the parentheses at the end of a name filter.
QString NameFilter(const QString& description, QString patterns)
{
    // "*.txt;*.htm" becomes "*.txt *.htm"; empty pieces left by doubled separators are skipped.
    patterns.replace(u';', u' ');
    QStringList list = patterns.split(u' ', Qt::SkipEmptyParts);
    for (QString& pattern : list)
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    // For example, "文本" with "*.txt;*.*" gives "文本 (*.txt *)".
    return description + QStringLiteral(" (") + list.join(u' ') + u')';
}

}

QStringList NameFiltersOf(const CWString& filter)
{
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    // The parts are walked in pairs; a trailing description without a pattern, or a pair whose
    // pattern is blank, gives no filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i + 1].trimmed().isEmpty())
            filters.append(NameFilter(parts[i], parts[i + 1]));
    return filters;
}

QStringList RunOpenFileDialog(QWidget* owner, const CWString& title, const CWString& filter,
    const CWString& initialPath, FileChoice choice)
{
    QFileDialog dialog(owner, ToQString(title), ToQString(initialPath));
    dialog.setFileMode(choice == FileChoice::Many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The descriptions already name their patterns: Qt's copy of them would repeat it.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = NameFiltersOf(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    const NestedLoopScope nested;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString RunFolderDialog(QWidget* owner, const CWString& title, const CWString& initialFolder)
{
    QFileDialog dialog(owner, ToQString(title), ToQString(initialFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    const NestedLoopScope nested;
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty text when nothing was selected.
    return dialog.selectedFiles().value(0);
}
