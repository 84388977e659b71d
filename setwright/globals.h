// State the launcher's windows share.
#pragma once
#include <QString>

// The folder of the launcher's own program file, without a trailing
// separator. Every path the launcher uses is this folder followed by a fixed
// relative path; the window sets it at creation.
extern QString gExeFolder;

// gExeFolder joined with a relative path written the Windows way
// ("\\game data\\oobs"), with '/' separators and every existing component
// matched without regard to case.
QString ExePath(const char* relative);
