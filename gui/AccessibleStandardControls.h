#pragma once

class QString;
class QWidget;

// What the tools see of the standard controls where Qt's own description
// would mislead them: Qt calls a radio button that is not exclusive by itself
// a check box, and ours never are (the window keeps its groups); a label that
// shows a link is read as plain text.
namespace AccessibleStandardControls {

// Makes the tools ask us first for every window; Qt answers what we leave.
void InstallFactoryOnce();
// The label is read as a link of this text (its accessible name when set):
// the label's own text is the markup that makes it look like one.
void ShowAsLink(QWidget& label, const QString& text);

}
