// The small layer through which the game core names its data files: every
// path is relative to the game's folder (the current folder) and goes
// through the case-insensitive resolver, so "Game Data\\Graphics\\x.shp"
// finds "game data/graphics/X.SHP".
#pragma once
#include <cstdio>

extern void* gScreenShape;  // whole-file image of the current screen shape, a pool block
extern char gScreenShapeName[260];

// A new pool block holding "game data/graphics/" + name; none when unreadable.
void* LoadGraphicsFile(const char* name);
// Makes name the current screen shape; asking for the current one reads nothing.
bool LoadScreenShape(const char* name);
void* LoadWholeFile(const char* path, void* buffer = nullptr, int capacity = 0);
int DataFileSize(const char* path);
std::FILE* OpenDataFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
