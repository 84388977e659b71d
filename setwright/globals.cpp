/*
 * Holds the launcher's folder and builds paths below it from Windows-style relative paths.
 */
#include "setwright/globals.h"

#include <string>

#include "formats/winpath.h"

QString gExeFolder;

QString ExePath(const char* relative) {
  const std::string joined = JoinWinPath(gExeFolder.toLocal8Bit().toStdString(), relative);
  return QString::fromLocal8Bit(ResolvePath(joined));
}
