#include "platform/jpeg_decode.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "formats/winpath.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->escape, 1);
}

// libjpeg only warns about a picture cut short or corrupt data and goes on
// with grey filler; such a picture is refused with that warning as its
// reason. Trace messages (positive levels) are not shown.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool JpegDecodeMemory(const uint8_t* data, size_t size, JpegImage* image, std::string* error) {
  if (!image) return Fail(error, "no image to fill");
  if (!data || size == 0) return Fail(error, "empty JPEG data");
  // Everything the longjmp may skip over lives outside this frame's
  // automatic objects with destructors.
  jpeg_decompress_struct info;
  ErrorManager manager;
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = OnError;
  manager.base.emit_message = OnMessage;
  manager.message[0] = 0;
  image->width = image->height = 0;
  image->rgb.clear();
  if (setjmp(manager.escape)) {
    jpeg_destroy_decompress(&info);
    image->rgb.clear();
    image->width = image->height = 0;
    return Fail(error, std::string("JPEG picture cannot be decoded: ") + manager.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.image_width > unsigned(kJpegMaxSide) || info.image_height > unsigned(kJpegMaxSide)) {
    int w = int(info.image_width), h = int(info.image_height);
    jpeg_destroy_decompress(&info);
    return Fail(error, "JPEG picture is " + std::to_string(w) + " by " + std::to_string(h) +
                           " pixels; at most " + std::to_string(kJpegMaxSide) + " a side");
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image->width = int(info.output_width);
  image->height = int(info.output_height);
  size_t stride = size_t(image->width) * 3;
  image->rgb.assign(stride * size_t(image->height), 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool JpegDecodeFile(const char* path, JpegImage* image, std::string* error) {
  if (!path) return Fail(error, "no file name");
  // Opened without waiting: a pipe under a picture's name is refused, and
  // holds no start.
  std::string bytes;
  if (!ReadFileNoWait(path, &bytes))
    return Fail(error, errno == EFBIG ? TooLargeLine(path, kLargestDataFile) : std::string(path) + " cannot be opened");
  if (!JpegDecodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image, error)) {
    if (error) *error = std::string(path) + ": " + *error;
    return false;
  }
  return true;
}
