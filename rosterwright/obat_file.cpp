/*
 * Tracks which order-of-battle file is open and moves it between disk and the shared records.
 * LoadObat reads into a scratch copy and only on success copies it into gObatData, then stores the
 * image size and folder and sets the loaded flag. Both saves set gObatFileName and then go through
 * WriteNamed, which trims unit and formation names for the current nation before writing into the
 * given folder. ObatFileExists, LoadObat and both saves each overwrite gObatFileName, even when
 * they then fail.
 */
#include "rosterwright/obat_file.h"

#include <QFile>
#include <QString>
#include <memory>

#include "formats/oob.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"
#include "toolkit_qt/desktop.h"

std::string gObatFileName;
size_t gObatImageSize = 0;
std::string gObatFolder;

bool ObatFileExists(int number) {
  gObatFileName = OobFileName(number);
  return ResolvedFileExists(JoinWinPath(gOobsDir, gObatFileName));
}

int LoadObat(int number, QWidget* parent) {
  gObatFileName = OobFileName(number);
  std::string error;
  // Read into a scratch copy first: a refused file leaves the loaded one
  // whole.
  auto loaded = std::make_unique<OobFileData>();
  if (!ReadOobFile(JoinWinPath(gOobsDir, gObatFileName), loaded.get(), &error, number)) {
    toolkit::TheDesktop().ShowMessage(parent, toolkit::MessageKind::Error,
                                      QFile::decodeName(error.c_str()), toolkit::kButtonOk,
                                      "File Load Error");
    return 1;
  }
  gObatData = *loaded;
  gObatImageSize = gObatImage.size();
  gObatFolder = gOobsDir;
  gObatLoaded = true;
  return 0;
}

namespace {

int WriteNamed(const std::string& folder, std::string* error) {
  TrimUnitNames(&gObatData, gCurrentNation);
  TrimFormationNames(&gObatData, gCurrentNation);
  std::string why;
  if (!WriteOobFile(JoinWinPath(folder, gObatFileName), gObatData, &why)) {
    // error may be null; the reason is then dropped and only the 1 tells the caller.
    if (error) *error = why;
    return 1;
  }
  return 0;
}

}  // namespace

int SaveObat(int number, const std::string& folder, std::string* error) {
  gObatFileName = OobFileName(number);
  return WriteNamed(folder, error);
}

int SaveObatAs(const std::string& fileName, const std::string& folder, std::string* error) {
  gObatFileName = fileName;
  return WriteNamed(folder, error);
}
