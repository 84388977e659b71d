// Small order-of-battle images for the calculator's tests: a few weapons
// and units set field by field, everything else zero.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "costwright/calculator.h"
#include "formats/oob.h"

namespace costtest {

struct WeaponSpec {
  int number;
  const char* name;
  int cls, accuracy, hePen, heKill, warhead, apPen, range, sabotRange = 0, sabotPen = 0, heatPen = 0;
};

class OobBuilder {
 public:
  OobBuilder() : image_(kOobFileSize, 0) {}
  std::vector<uint8_t>& image() { return image_; }

  void Comment(const char* text) { std::memcpy(&image_[kOobComment], text, std::strlen(text)); }
  void Weapon(const WeaponSpec& w) {
    Name(kOobWeaponName, w.number, w.name);
    Set(kOobWeaponClass, 1, w.number, 0, w.cls);
    Set(kOobWeaponAccuracy, 1, w.number, 0, w.accuracy);
    Set(kOobWeaponPenetration, 2, w.number, 0, w.hePen);
    Set(kOobWeaponPenetration, 2, w.number, 1, w.apPen);
    Set(kOobWeaponKill, 2, w.number, 0, w.heKill);
    Set(kOobWeaponWarhead, 1, w.number, 0, w.warhead);
    Set(kOobWeaponRange, 1, w.number, 0, w.range);
    Set(kOobWeaponSabotRange, 1, w.number, 0, w.sabotRange);
    Set(kOobWeaponSabotPenetration, 1, w.number, 0, w.sabotPen);
    Set(kOobWeaponHeatPenetration, 1, w.number, 0, w.heatPen);
  }
  // A unit of a class with a name; its other columns through U().
  void Unit(int n, const char* name, int cls, int size = 1) {
    Name(kOobUnitName, n, name);
    U(n, kOobUnitClass, cls);
    U(n, kOobUnitSize, size);
  }
  // One byte of a unit column (width from the layout).
  void U(int n, size_t column, int value, int index = 0) {
    Set(column, OobColumnWidth(column), n, index, value);
  }
  void Armour(int n, std::initializer_list<int> steel, std::initializer_list<int> heat) {
    int f = 0;
    for (int v : steel) U(n, kOobUnitArmour, v, f++);
    f = 7;
    for (int v : heat) U(n, kOobUnitArmour, v, f++);
  }
  void Cost(int n, int cost) {
    image_[kOobUnitCost + 2 * n] = static_cast<uint8_t>(cost);
    image_[kOobUnitCost + 2 * n + 1] = static_cast<uint8_t>(cost >> 8);
  }

 private:
  void Name(size_t column, int n, const char* name) {
    std::memcpy(&image_[column + 15 * static_cast<size_t>(n)], name, std::min<size_t>(15, std::strlen(name)));
  }
  void Set(size_t column, size_t width, int n, int index, int value) {
    image_[column + width * static_cast<size_t>(n) + static_cast<size_t>(index)] = static_cast<uint8_t>(value);
  }
  std::vector<uint8_t> image_;
};

// Collects the debug text of calls made while it lives.
class DebugCapture {
 public:
  explicit DebugCapture(CostCalculator& calc) : calc_(calc) {
    calc.debugText = true;
    calc.debugFile = std::tmpfile();
  }
  ~DebugCapture() {
    if (calc_.debugFile) std::fclose(calc_.debugFile);
    calc_.debugFile = nullptr;
  }
  std::string Text() const {
    std::string all;
    std::fflush(calc_.debugFile);
    std::rewind(calc_.debugFile);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, calc_.debugFile)) > 0) all.append(buffer, n);
    return all;
  }
  bool Has(const std::string& line) const { return Text().find(line + "\n") != std::string::npos; }

 private:
  CostCalculator& calc_;
};

// A calculator holding the image with fresh scales and weapon values.
inline void Prepare(CostCalculator& calc, const std::vector<uint8_t>& image, RuleSet rules) {
  calc.image = image;
  calc.rules = rules;
  ResetScales(calc);
  FillWeaponValues(calc);
}

// The image the golden and the window tests share: one unit for each base
// routine of either rule set, infantry with special weapons, extras.
std::vector<uint8_t> SampleImage();

}  // namespace costtest
