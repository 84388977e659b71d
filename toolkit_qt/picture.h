// JPEG pictures for the tools' image controls, decoded by the project's own
// libjpeg decoder, which refuses damaged and oversized files instead of
// showing part of them.
#pragma once
#include <QImage>
#include <QString>

namespace toolkit {

// A null image with a message in *error (when given) for a missing or
// undecodable file.
QImage LoadJpegPicture(const QString& path, QString* error = nullptr);

}  // namespace toolkit
