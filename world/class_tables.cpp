#include "world/class_tables.h"

#include <array>
#include <initializer_list>

namespace {

using Table = std::array<uint8_t, 256>;

constexpr void Set(Table& t, std::initializer_list<int> classes, uint8_t value) {
  for (int c : classes) t[c] = value;
}

constexpr void SetRange(Table& t, int first, int last, uint8_t value) {
  for (int c = first; c <= last; ++c) t[c] = value;
}

constexpr uint8_t kMoveFoot = 0, kMoveWheeled = 1, kMoveArmouredWheeled = 2, kMoveTracked = 3,
                  kMoveBoat = 4, kMoveAssaultBoat = 5, kMoveAmphibious = 6, kMoveAir = 7,
                  kMoveError = 8;

constexpr Table BuildMoveKinds() {
  Table t{};
  Set(t, {26, 27, 28, 48, 49, 56, 109, 136, 172, 181, 187, 188}, kMoveWheeled);
  Set(t, {11, 23, 30, 52, 108, 126, 167, 183, 217, 219, 220, 237, 238, 239}, kMoveArmouredWheeled);
  SetRange(t, 12, 15, kMoveTracked);
  Set(t, {17, 18, 19, 21, 22, 24, 25, 32, 57, 59, 159, 175, 180, 245, 251}, kMoveTracked);
  SetRange(t, 36, 39, kMoveTracked);
  SetRange(t, 102, 107, kMoveTracked);
  SetRange(t, 120, 125, kMoveTracked);
  SetRange(t, 127, 135, kMoveTracked);
  SetRange(t, 137, 139, kMoveTracked);
  Set(t, {41, 43, 46, 197, 198, 199}, kMoveBoat);
  Set(t, {42}, kMoveAssaultBoat);
  Set(t, {33, 34, 35}, kMoveAmphibious);
  Set(t, {44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253}, kMoveAir);
  Set(t, {216}, kMoveError);
  return t;
}

// Categories by the class's movement kind first, then the classes whose
// role sets them apart from that.
constexpr Table BuildCategories(const Table& move) {
  Table t{};
  for (int c = 0; c < 256; ++c) {
    switch (move[c]) {
      case kMoveFoot:
        t[c] = 4;
        break;
      case kMoveWheeled:
        t[c] = 6;
        break;
      case kMoveBoat:
      case kMoveAssaultBoat:
        t[c] = 7;
        break;
      case kMoveError:
        t[c] = 0;
        break;
      default:
        t[c] = 1;
        break;
    }
  }
  // Armoured carriers.
  Set(t, {23,  24,  25,  32,  34,  120, 121, 122, 123, 124, 125, 126,
          127, 136, 138, 167, 217, 219, 220, 237, 238, 239, 251},
      2);
  // Towed guns and mortars. They move on foot, but the rules take them for
  // guns: they move only with another unit on their hex, never charge or
  // close-assault, bail out their crew and answer to an artillery leader.
  // The self-propelled mortars and rocket launchers drive on their own
  // tracks and stay combat vehicles, as the other self-propelled guns do.
  Set(t, {5,   6,   7,   8,   9,   16,  151, 152, 153, 154, 157,
          158, 173, 184, 196, 200, 201, 202, 236, 252, 255},
      3);
  // Support teams, observers and headquarters.
  Set(t, {45,  54,  55,  63,  142, 146, 149, 176, 177, 193, 194, 206,
          207, 208, 209, 212, 213, 229, 235, 242, 243, 244, 249, 254},
      5);
  // Off-map fire support, fortifications and naval craft.
  Set(t, {0, 10, 31, 155, 156, 210, 211, 41, 42, 43, 46, 197, 198, 199}, 7);
  // Soft wheeled classes that are infantry on the move (motorcycles,
  // bicycles, cavalry).
  Set(t, {49, 172, 187, 188}, 4);
  return t;
}

}  // namespace

constinit const std::array<uint8_t, 256> gClassMoveKind = BuildMoveKinds();
constinit const std::array<uint8_t, 256> gClassCategory = BuildCategories(BuildMoveKinds());

bool ClassIsAircraft(uint8_t c) { return gClassMoveKind[c] == kMoveAir; }

bool ClassIsFixedWing(uint8_t c) { return ClassIn(c, {44, 50, 60, 61, 62, 214, 215, 223, 253}); }

bool ClassIsStrikeAircraft(uint8_t c) { return ClassIn(c, {44, 214, 223, 62, 253, 215}); }

bool ClassIsEngineer(uint8_t c) {
  return ClassIn(c, {20, 36, 37, 140, 141, 145, 166, 170, 171, 174, 195, 250});
}

bool ClassIsSki(uint8_t c) { return c >= 162 && c <= 169; }

bool ClassIsMotorcycle(uint8_t c) { return ClassIn(c, {49, 109, 187, 188}); }

bool ClassIsCommando(uint8_t c) {
  return (c >= 83 && c <= 88) || (c >= 246 && c <= 250) || ClassIn(c, {111, 114, 145, 146, 147});
}
