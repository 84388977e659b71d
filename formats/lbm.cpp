#include "formats/lbm.h"

std::vector<uint8_t> EncodeLbm(int, int, const std::vector<uint8_t>&, const uint8_t*) { return {}; }
bool DecodeLbm(const uint8_t*, size_t, LbmImage*, std::string* error) {
  if (error) *error = "not implemented";
  return false;
}
bool ValidateLbm(const uint8_t*, size_t, std::string* error) {
  if (error) *error = "not implemented";
  return false;
}
size_t LbmExtent(const uint8_t*) { return 0; }
bool DecodeByteRun1(const uint8_t*, size_t, uint8_t*, size_t) { return false; }
std::vector<uint8_t> EncodeByteRun1(const uint8_t*, size_t) { return {}; }
std::vector<uint8_t> LbmToBmp(const LbmImage&) { return {}; }
void BuildLbmPalette(int, const uint8_t*, uint8_t*) {}
