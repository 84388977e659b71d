// Texts between the records and the widgets. Names and settings are bytes
// shown as Latin-1, so every byte a file holds survives a show and a store.
#pragma once
#include <QString>
#include <string>

inline QString Latin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }
