#pragma once

#include "platform/CWString.h"

// Where the program keeps its settings, side files and caches, ending in the
// separator: the executable's folder when it is writable (a portable copy
// keeps everything beside itself), else "$XDG_CONFIG_HOME/lumaset/" (by
// default "~/.config/lumaset/"). The folder may not exist yet: the writers
// create it.
CWString ProgramFolder();
// Puts the program folder elsewhere (tests); an empty text goes back to the
// folder found as above.
void SetProgramFolder(const CWString& folder);

// The product's name, set once by the application start. Settings of older
// versions were kept in the file named after it.
CWString ProductNameText();
void SetProductNameText(const CWString& name);
