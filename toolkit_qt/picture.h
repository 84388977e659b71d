// JPEG pictures for the tools' image controls, decoded by the project's own
// libjpeg decoder, which refuses damaged and oversized files instead of
// showing part of them; and the bytes of any picture file a tool finds in
// the game folder.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

namespace toolkit {

// The whole of the file at `path`, opened without waiting
// (OpenFdNoWait): a pipe or a device under a picture's name is refused at
// once instead of holding the tool for ever. False when it cannot be
// opened.
bool ReadPictureFile(const std::string& path, QByteArray* bytes);

// A null image with a message in *error (when given) for a missing or
// undecodable file.
QImage LoadJpegPicture(const QString& path, QString* error = nullptr);

}  // namespace toolkit
