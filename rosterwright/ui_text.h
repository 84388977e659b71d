// Texts between the records and the widgets. Names and settings are bytes
// shown as Latin-1, so every byte a file holds survives a show and a store.
#pragma once
#include <QFile>
#include <QString>
#include <string>

inline QString Latin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// Paths are in the system's file name encoding, so folders of any name are
// found and shown as the desktop shows them.
inline QString PathText(const std::string& path) { return QFile::decodeName(path.c_str()); }
inline std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
