#include "toolkit_qt/settings_file.h"

#include <QFileInfo>

#include "formats/ini_profile.h"

namespace toolkit {

namespace {

// The INI files hold bytes; names and values travel as Latin-1 so every
// byte survives a read and a write unchanged. The path is the system's
// file name encoding.
QByteArray Bytes(const QString& s) { return s.toLatin1(); }
QByteArray PathBytes(const QString& s) { return s.toLocal8Bit(); }

}  // namespace

int SettingsFile::ReadInt(const QString& section, const QString& key, int defaultValue) const {
  // The INI reader takes a value that is no number as 0; a tool's setting
  // falls back to its default instead, so look at the text first.
  const QString text = ReadString(section, key, QString());
  const qsizetype first = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
  if (first >= text.size() || text.at(first) < QLatin1Char('0') || text.at(first) > QLatin1Char('9'))
    return defaultValue;
  return IniGetInt(Bytes(section).constData(), Bytes(key).constData(), defaultValue,
                   PathBytes(path_).constData());
}

bool SettingsFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInt(section, key, defaultValue ? 1 : 0) != 0;
}

QString SettingsFile::ReadString(const QString& section, const QString& key,
                                 const QString& defaultValue) const {
  return QString::fromLatin1(IniGetString(Bytes(section).constData(), Bytes(key).constData(),
                                          Bytes(defaultValue).constData(), PathBytes(path_).constData()));
}

bool SettingsFile::WriteString(const QString& section, const QString& key, const QString& value,
                               QString* why) const {
  std::string reason;
  const bool written = IniWriteString(Bytes(section).constData(), Bytes(key).constData(),
                                      Bytes(value).constData(), PathBytes(path_).constData(),
                                      AtALink::kWriteItsFile, &reason);
  if (why) *why = QString::fromLocal8Bit(reason.c_str());
  return written;
}

bool SettingsFile::WriteInt(const QString& section, const QString& key, int value, QString* why) const {
  return WriteString(section, key, QString::number(value), why);
}

bool SettingsFile::WriteBool(const QString& section, const QString& key, bool value) const {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString SettingsPathBesideProgram(const QString& programPath) {
  const QFileInfo info(programPath);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  return info.path() + QLatin1Char('/') + base + QStringLiteral(".INI");
}

}  // namespace toolkit
