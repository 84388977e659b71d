/*
 * Writes an 8-bit frame as a palette PNG through libpng, to a file opened without waiting. The
 * palette always has 256 entries; a null palette gives a grey ramp in which index i shows as grey
 * level i.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "formats/winpath.h"

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette) {
  if (!pixels || width <= 0 || height <= 0) return false;
  // A frame is written as a plain file in its place, never through a link.
  std::FILE* f = OpenFileNoWait(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return false;
  }
  // libpng longjmps here on any error while writing; the partial file is removed so that no
  // truncated frame is left behind.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path.c_str());
    return false;
  }
  png_init_io(png, f);
  // Frames are written often while a headless game runs: speed over size.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].red = palette ? palette[i * 3] : static_cast<png_byte>(i);
    colours[i].green = palette ? palette[i * 3 + 1] : static_cast<png_byte>(i);
    colours[i].blue = palette ? palette[i * 3 + 2] : static_cast<png_byte>(i);
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose writes out buffered data, so a failure there counts as a failed write.
  return std::fclose(f) == 0;
}
