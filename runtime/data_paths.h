// The small layer through which the game core names its data files: every
// path is relative to the game's folder (the current folder) and goes
// through the case-insensitive resolver, so "Game Data\\Graphics\\x.shp"
// finds "game data/graphics/X.SHP".
#pragma once
#include <cstdio>
#include <string>

extern void* gScreenShape;  // whole-file image of the current screen shape, a pool block
extern char gScreenShapeName[260];

// Shapes, pictures and fonts are handed to the graphics library, which trusts
// their inner offsets; every image is therefore checked once as it is loaded.
enum class ImageKind { Shape, Picture, Font };
// A new pool block holding the file, checked as that kind of image. None
// when the file is missing (error "missing"), empty (error "empty") or
// malformed (error says how).
void* LoadImageFile(const char* path, ImageKind kind, std::string* error);
// The resource cache's loader: a checked shape in a new pool block. A
// malformed file is reported on the standard error. buffer and capacity are
// not used (the cache never gives a buffer).
void* LoadShapeFile(const char* path, void* buffer = nullptr, int capacity = 0);

// A new pool block holding the shape file "game data/graphics/" + name;
// none when it is missing or malformed.
void* LoadGraphicsFile(const char* name);
// Makes name (a shape file of the graphics folder) the current screen shape; asking for the current one reads nothing.
bool LoadScreenShape(const char* name);
void* LoadWholeFile(const char* path, void* buffer = nullptr, int capacity = 0);
int DataFileSize(const char* path);
std::FILE* OpenDataFile(const char* format, ...) __attribute__((format(printf, 1, 2)));
