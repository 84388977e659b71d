// Paths written the Windows way ("game data\\fonts\\font1.dat"): both '\\'
// and '/' separate, and each component matches what exists on disk without
// regard to case. A component that does not exist keeps the case the code
// gives it, so new files are created as named.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

std::string ResolvePath(std::string_view path);
// True when the two names differ at most in the case of their letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// fopen on the resolved path.
std::FILE* OpenResolved(std::string_view path, const char* mode);
bool ResolvedFileExists(std::string_view path);
// Joins with a '\\' unless one side already has a separator there.
std::string JoinWinPath(std::string_view a, std::string_view b);
