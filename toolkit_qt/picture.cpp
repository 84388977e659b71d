/*
 * Decodes a JPEG file through the project's decoder and copies its RGB rows into a new QImage, or
 * returns a null image with the decoder's reason.
 */
#include "toolkit_qt/picture.h"

#include <cstring>
#include <string>

#include "formats/winpath.h"
#include "platform/jpeg_decode.h"

namespace toolkit {

QImage LoadJpegPicture(const QString& path, QString* error) {
  JpegImage decoded;
  std::string why;
  const std::string resolved = ResolvePath(path.toStdString());
  if (!JpegDecodeFile(resolved.c_str(), &decoded, &why)) {
    if (error) *error = QString::fromStdString(why);
    return {};
  }
  QImage image(decoded.width, decoded.height, QImage::Format_RGB888);
  // Each decoded row holds three bytes per pixel with no gap, so row y starts at y * row. QImage
  // scan lines may be padded, so the rows are copied one at a time.
  const size_t row = static_cast<size_t>(decoded.width) * 3;
  for (int y = 0; y < decoded.height; ++y)
    std::memcpy(image.scanLine(y), decoded.rgb.data() + y * row, row);
  if (error) error->clear();
  return image;
}

}  // namespace toolkit
