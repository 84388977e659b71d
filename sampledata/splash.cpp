// The intro picture "splash.jpg": the title scene with the game's name,
// compressed with libjpeg.
#include "sampledata/splash.h"

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "sampledata/output.h"
#include "sampledata/pictures.h"

namespace sampledata {

std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager must be set before jpeg_create_compress, and the colour space must be set
  // before jpeg_set_defaults, which reads it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // rgb must hold width * height * 3 bytes; each pass hands libjpeg the row that next_scanline
    // points at.
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // The bytes are copied out before the compressor is destroyed, and the buffer that jpeg_mem_dest
  // allocated is then released with free.
  std::vector<uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

std::vector<uint8_t> CanvasJpeg(const Canvas& scene, int quality) {
  const uint8_t* palette = GamePalette();
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(scene.width()) * scene.height() * 3);
  // Each palette index p expands to the three bytes starting at palette[3p].
  for (uint8_t p : scene.pixels()) rgb.insert(rgb.end(), palette + 3 * p, palette + 3 * p + 3);
  return EncodeJpeg(scene.width(), scene.height(), rgb, quality);
}

// Encodes the full-width title variant at quality 90.
void WriteSplash(Output& out) {
  out.Write("game data/pictures/interface/splash.jpg", CanvasJpeg(TitleScene(false), 90));
}

}  // namespace sampledata
