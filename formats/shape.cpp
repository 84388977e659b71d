#include "formats/shape.h"

std::vector<uint8_t> EncodeShapeFile(const std::vector<ShapeFrame>&, uint8_t, ShapeLayout) { return {}; }
bool DecodeShapeFile(const uint8_t*, size_t, std::vector<ShapeFrame>*, uint8_t, std::string* error) {
  if (error) *error = "not implemented";
  return false;
}
bool ValidateShapeFile(const uint8_t*, size_t, std::string* error) {
  if (error) *error = "not implemented";
  return false;
}
std::vector<uint8_t> EncodeShapeFrame(const ShapeFrame&, uint8_t) { return {}; }
int32_t PackShapeOrigin(int x, int y) { return static_cast<int32_t>((static_cast<uint32_t>(x) << 16) + static_cast<uint32_t>(y)); }
void UnpackShapeOrigin(int32_t origin, int* x, int* y) {
  *y = static_cast<int16_t>(origin & 0xFFFF);
  *x = (origin - *y) >> 16;
}
int ShapeFrameCountOf(const uint8_t*) { return 0; }
const ShapeFrameHeader* ShapeFrameAt(const uint8_t*, int) { return nullptr; }
