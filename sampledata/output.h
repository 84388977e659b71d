// Where the generator writes, and the few helpers every part shares: a
// seeded random sequence (never the clock) and little-endian byte packing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sampledata {

// The output folder; every path given to it is relative to that folder and
// written with '/' separators.
class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Path(const std::string& relative) const { return root_ / relative; }
  // Creates the folders on the way. A failure is remembered and reported
  // by ok()/error(), the run goes on so that all failures are seen.
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes);
  void WriteText(const std::string& relative, const std::string& text);
  void MakeFolder(const std::string& relative);
  void Fail(const std::string& message);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::filesystem::path root_;
  std::vector<std::string> errors_;
};

// A small xorshift generator: the same seed gives the same data on every
// machine (the standard distributions are not portable). Take each draw in
// a statement of its own: the order in which a call's arguments or an
// operator's operands are evaluated is unspecified, so two draws in one
// expression give different data with different compilers.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. n-1 (n > 0).
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // -1.0 .. 1.0
  double Signed() { return (Next() % 20001) / 10000.0 - 1.0; }

 private:
  uint32_t state_;
};

inline void PutU8(std::vector<uint8_t>& v, unsigned x) { v.push_back(static_cast<uint8_t>(x)); }
inline void PutU16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void PutU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
inline void PutBytes(std::vector<uint8_t>& v, const char* s, size_t n) {
  v.insert(v.end(), reinterpret_cast<const uint8_t*>(s), reinterpret_cast<const uint8_t*>(s) + n);
}

}  // namespace sampledata
