// INI settings of a tool, read and written key by key through the shared
// INI profile code: keys and sections match without regard to case and a
// write leaves the rest of the file as it was. (QSettings would rewrite the
// whole file and compare keys by case.) Names and values are Latin-1 text,
// so any byte of a file survives a read and a write.
#pragma once
#include <QString>

namespace toolkit {

class SettingsFile {
 public:
  explicit SettingsFile(QString path) : path_(std::move(path)) {}
  const QString& path() const { return path_; }

  // The leading whole number of the value; the default when the key or the
  // file is missing or the value does not start with a number.
  int ReadInt(const QString& section, const QString& key, int defaultValue) const;
  // A number other than 0 is true; the default as for ReadInt.
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

  // False when the file cannot be written, with the reason in *why when
  // given.
  bool WriteString(const QString& section, const QString& key, const QString& value,
                   QString* why = nullptr) const;
  bool WriteInt(const QString& section, const QString& key, int value, QString* why = nullptr) const;
  bool WriteBool(const QString& section, const QString& key, bool value) const;  // "1" or "0"

 private:
  QString path_;
};

// The settings file of a program: its own file name with the extension
// replaced by ".INI" (".INI" added when it has none), in its own folder.
QString SettingsPathBesideProgram(const QString& programPath);

}  // namespace toolkit
