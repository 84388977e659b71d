// The editor's loaded order-of-battle file: which file it is, and the
// routines that read it into the records (gOobWeapons, gOobUnits,
// gOobFormations, gOobComment of formats/oob.h) and write them back.
#pragma once
#include <cstddef>
#include <string>

class QWidget;

// Name of the file last named by ObatFileExists, LoadObat or a save.
extern std::string gObatFileName;
// Bytes of the loaded file; a save writes exactly this many.
extern size_t gObatImageSize;
// Folder the loaded file was read from; Save writes back there.
extern std::string gObatFolder;

// True when file `number` exists in gOobsDir (its name matched without
// regard to case). Sets gObatFileName.
bool ObatFileExists(int number);
// Reads file `number` from gOobsDir: 0 when loaded, 1 when it could not be
// read, after a "File Load Error" box saying why. A file of the wrong
// length is refused the same way. On failure the records, the image and
// the folder of the previous file stay as they were. Free slots are those
// of nation `number`, the nation the file belongs to.
int LoadObat(int number, QWidget* parent = nullptr);
// Trims the records and writes them under the file name of `number` into
// `folder`: 0 when written, 1 when not, with the reason in *error.
int SaveObat(int number, const std::string& folder, std::string* error);
// The same under `fileName`, kept whole.
int SaveObatAs(const std::string& fileName, const std::string& folder, std::string* error);
