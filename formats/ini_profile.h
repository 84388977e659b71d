// INI profile files with the semantics Windows gives them: section and key
// names match without regard to case; an integer read takes the leading
// number (negative values stay negative) and gives the default when the key
// or file is missing; a write changes one key in place and keeps the rest
// of the file, creating the section or the file when needed. Paths go
// through ResolvePath. A file's text is read once and kept until the file
// changes, whoever changes it.
#pragma once
#include <string>

#include "formats/replace_file.h"

int IniGetInt(const char* section, const char* key, int defaultValue, const char* path);
// Copies at most size-1 characters and a terminator; returns the length.
int IniGetString(const char* section, const char* key, const char* defaultValue, char* out,
                 int size, const char* path);
std::string IniGetString(const char* section, const char* key, const char* defaultValue,
                         const char* path);
// value null deletes the key; returns false when the file cannot be written
// (a link under its name is written through or refused as `links` says, a
// file that could not be read is left as it stands), with the reason in
// *why when given.
bool IniWriteString(const char* section, const char* key, const char* value, const char* path,
                    AtALink links = AtALink::kWriteItsFile, std::string* why = nullptr);

// How many times a settings file's bytes were read from disk since the
// program started (for the figures of a start).
int IniFileReads();
