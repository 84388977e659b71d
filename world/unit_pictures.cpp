/*
 * Picks picture frames for a nation's flag as of the battle date. NationPicture checks the nation
 * number and chooses by kind between ButtonFrame and FlagFrame, the latter also offset into the
 * map icons. Both switches give most nations a fixed frame or a formula. Nations whose flag
 * changed go through ByDate, which tries its windows in order, or Since, a single window open to
 * the end of year 120. No date is passed in: each window is tested by InDateWindow alone.
 */
#include "world/unit_pictures.h"

#include <initializer_list>

#include "world/random.h"

namespace {

// A flag a nation flew between two months, both ends included; years
// counted from 1900.
struct DatedFrame {
  int16_t fromMonth, fromYear, toMonth, toYear;
  int16_t frame;
};

// The frame of the first window holding the battle's date, else the
// nation's other flag.
int16_t ByDate(std::initializer_list<DatedFrame> windows, int16_t otherwise) {
  // Windows are tried in order and the first match wins, so an earlier window takes any overlap.
  for (const DatedFrame& w : windows) {
    if (InDateWindow(w.fromMonth, w.fromYear, w.toMonth, w.toYear)) return w.frame;
  }
  return otherwise;
}

// Present-day flags are dated up to the end of 2020.
int16_t Since(int16_t month, int16_t year, int16_t frame, int16_t otherwise) {
  // Since(8, 91, 49, 11) gives 49 from August 1991 through December 2020, and 11 before or after.
  return ByDate({{month, year, 12, 120, frame}}, otherwise);
}

// The flag's frame in the side flag shape (and, offset, the map icons).
int16_t FlagFrame(int nation) {
  // Nations below 93 without a case use their own number as frame, so 5 gives 5; 100, the
  // shared-nation flag, has its own case.
  switch (nation) {
    case 0: return 43;
    case 1: return 3;
    case 3: return 1;
    case 11: return Since(8, 91, 49, 11);
    case 26:
      // The seven windows follow one another without gaps; a date before 1974 or after January
      // 2002 gets 95.
      return ByDate({{1, 74, 12, 77, 96},
                     {1, 78, 12, 79, 97},
                     {1, 80, 12, 86, 98},
                     {1, 87, 12, 91, 99},
                     {1, 92, 12, 94, 100},
                     {1, 95, 12, 96, 101},
                     {1, 97, 1, 102, 102}},
                    95);
    case 30: return Since(2, 65, 30, 104);
    case 33: return Since(1, 81, 52, 33);
    case 39: return Since(12, 89, 112, 39);
    case 40: return Since(1, 77, 69, 40);
    case 41: return Since(4, 92, 110, 41);
    case 44: return 0;
    case 45: return 44;
    case 46: return 45;
    case 47: return 113;
    case 48: return 47;
    case 49: return 48;
    case 50: return 114;
    case 51: return 50;
    case 52: return Since(1, 95, 76, 51);
    case 57: return Since(2, 98, 57, 106);
    case 62: return 115;
    case 67: return Since(5, 70, 117, 116);
    case 69: return Since(12, 63, 119, 118);
    case 70: return 71;
    case 71: return 72;
    case 72: return 73;
    case 73: return 74;
    case 74: return Since(5, 50, 121, 120);
    case 75: return 82;
    case 76: return 77;
    case 77: return Since(4, 90, 83, 78);
    case 78: return 79;
    case 79: return 80;
    case 80: return 81;
    case 81: return 84;
    case 82: return 85;
    case 83: return 86;
    case 84: return 88;
    case 85: return 89;
    case 86:
      // The windows split 1965 and 1979 by month; a date before 1953 or after 1979 gets 90.
      return ByDate({{1, 53, 12, 63, 91}, {1, 64, 4, 65, 92}, {5, 65, 4, 79, 93}, {5, 79, 12, 79, 94}},
                    90);
    case 87: return 103;
    case 88: return 107;
    case 89: return 108;
    case 90: return 109;
    case 91: return 122;
    case 92: return 123;
    case 100: return 105;
    default:
      if (nation >= 93) return 43;  // 93..99: no flag of their own
      return static_cast<int16_t>(nation);
  }
}

// The frame of the nation's button in the screens' interface button shape.
int16_t ButtonFrame(int nation) {
  // Buttons are five frames apart: nations 1..43 without a case take 13 + 5 × nation, so 2 gives
  // 23.
  switch (nation) {
    // The fallback frame matches the formula, 13 + 5 × 11 = 68; from August 1991 the button moves
    // to 320.
    case 11: return Since(8, 91, 320, 68);
    case 26:
      return ByDate({{1, 74, 12, 77, 557},
                     {1, 78, 12, 79, 562},
                     {1, 80, 12, 86, 567},
                     {1, 87, 12, 91, 572},
                     {1, 92, 12, 94, 577},
                     {1, 95, 12, 96, 582},
                     {1, 97, 1, 102, 587}},
                    552);
    // Here it is the reverse: 163 is the formula's 13 + 5 × 30 and is used from February 1965,
    // while earlier dates take 602.
    case 30: return Since(2, 65, 163, 602);
    case 33: return Since(1, 81, 335, 178);
    case 39: return Since(12, 89, 637, 208);
    case 40: return Since(1, 77, 420, 213);
    case 41: return Since(4, 92, 632, 218);
    case 44: return 13;
    case 45: return 295;
    case 46: return 300;
    case 47: return 642;
    case 48: return 310;
    case 49: return 315;
    case 50: return 647;
    case 51: return 325;
    case 52: return Since(1, 95, 455, 330);
    case 53: return 340;
    case 54: return 345;
    case 55: return 350;
    case 56: return 355;
    case 57: return Since(2, 98, 360, 607);
    case 58: return 365;
    case 59: return 370;
    case 60: return 375;
    case 61: return 380;
    case 62: return 652;
    case 63: return 390;
    case 64: return 395;
    case 65: return 400;
    case 66: return 405;
    case 67: return Since(5, 70, 662, 657);
    case 68: return 415;
    case 69: return Since(12, 63, 672, 667);
    case 70: return 597;
    case 71: return 435;
    case 72: return 440;
    case 73: return 445;
    case 74: return Since(5, 50, 682, 677);
    case 75: return 460;
    case 76: return 465;
    case 77: return Since(4, 90, 491, 470);
    case 78: return 476;
    case 79: return 481;
    case 80: return 486;
    case 81: return 496;
    case 82: return 501;
    case 83: return 506;
    case 84: return 516;
    case 85: return 521;
    case 86:
      return ByDate(
          {{1, 53, 12, 63, 532}, {1, 64, 4, 65, 537}, {5, 65, 4, 79, 542}, {5, 79, 12, 79, 547}},
          527);
    case 87: return 592;
    case 88: return 617;
    case 89: return 622;
    case 90: return 627;
    case 91: return 687;
    case 92: return 692;
    default:
      if (nation >= 1 && nation <= 43) return static_cast<int16_t>(13 + 5 * nation);
      return 228;  // 0 and 93..100: the blank button
  }
}

}  // namespace

// Kind 2 adds kUnitFlagIcons to the flag frame, so nation 0 gives 9700 + 43 = 9743; kinds 1 and 3
// return the frame itself.
int16_t NationPicture(int nation, int kind) {
  // Outside the nation numbers and the shared-nation 100 there is no flag to
  // look up; the tables would otherwise hand back a frame of another picture.
  if (nation < 0 || nation > kSharedNationFlag) return -1;
  switch (kind) {
    case 1: return ButtonFrame(nation);
    case 2: return static_cast<int16_t>(kUnitFlagIcons + FlagFrame(nation));
    case 3: return FlagFrame(nation);
    default: return -1;
  }
}
