/*
 * Checks which effect number a unit's move plays. The fixture gives every effect number from 0 to
 * 255 its own file named after that number, leaves 99 out of the list, and reads the number back
 * from the path that channel 0's player opened. The first three unit records are cleared and
 * marked as carried by no unit. Each case sets a unit's class, movement kind, speed, size and own
 * move sound, then Heard frees all channels, plays the move and parses the path.
 */
#include <cstring>
#include <string>

#include "world/units.h"
#include "tests/ui_sound/sound_support.h"

namespace {

class UnitMoveSound : public soundtest::GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    // Every effect number names its own file; only 99 has none.
    std::string list = "[soundeffects]\n";
    for (int n = 0; n < 256; ++n) {
      char name[16], line[40];
      // The number is padded to three digits, so 7 gives s007.wav.
      std::snprintf(name, sizeof name, "s%3.3d.wav", n);
      std::snprintf(line, sizeof line, "sound%3.3d=%s\n", n, name);
      if (n != 99) list += line;
      WriteSound(name, 1000);
    }
    WriteList(list);
    // After clearing, carriedBy is set to -1 for none, since 0 would name unit 0 as the carrier.
    std::memset(gUnit, 0, sizeof(UnitRecord) * 3);
    for (int u = 0; u < 3; ++u) gUnit[u].carriedBy = -1;
  }
  void TearDown() override {
    std::memset(gUnit, 0, sizeof(UnitRecord) * 3);
    GameFolder::TearDown();
  }
  // The effect number that the move made heard, -1 for none.
  int Heard(int unit) {
    // Frees every channel so that the move's sound, if any, lands on channel 0.
    ReleaseSoundChannels();
    PlayUnitMoveSound(unit);
    std::string path = SoundPlayerPath(0);
    // A path shorter than "s000.wav" means no file was opened, for example an empty path, so
    // nothing was heard.
    if (path.size() < 8) return -1;
    // For a path ending in "s034.wav" the three characters before ".wav" are "034", giving 34.
    return std::stoi(path.substr(path.size() - 7, 3));
  }
};

TEST_F(UnitMoveSound, ClassSpeedSizeAndMovementKindChooseTheSound) {
  struct Case {
    int unitClass, moveClass, speed, size, ownSound;
    int heard;
  };
  const Case cases[] = {
      {100, 1, 30, 2, 12, 12},   // its own sound comes first
      {100, 1, 30, 2, 99, 34},   // ... unless the list has no file for it
      {44, 3, 8, 5, 0, 7},      {214, 3, 9, 5, 0, 84},  {253, 0, 4, 1, 0, 7},
      {3, 3, 20, 5, 0, 17},     {150, 0, 20, 1, 0, 17}, {188, 0, 20, 1, 0, 16},
      {100, 0, 6, 1, 0, 36},    {100, 5, 6, 1, 0, 38},
      {100, 3, 20, 3, 0, 31},   {100, 3, 20, 4, 0, 33},
      {47, 7, 200, 5, 0, 83},   {60, 7, 200, 5, 0, 203}, {204, 7, 200, 5, 0, 133},
      {100, 7, 79, 5, 0, 203},  {100, 7, 80, 5, 0, 202},
      {100, 1, 6, 2, 0, 222},   {100, 2, 7, 2, 0, 34},   {100, 4, 6, 2, 0, 222},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.unitClass << " kind " << c.moveClass
                                    << " speed " << c.speed << " size " << c.size);
    UnitRecord& u = gUnit[0];
    u.unitClass = uint8_t(c.unitClass);
    u.moveClass = uint8_t(c.moveClass);
    u.speed = uint8_t(c.speed);
    u.size = uint8_t(c.size);
    u.moveSound = uint8_t(c.ownSound);
    EXPECT_EQ(Heard(0), c.heard);
  }
}

TEST_F(UnitMoveSound, AUnitCarriedByATruckSoundsLikeTheTruck) {
  UnitRecord& rifles = gUnit[1];
  rifles.unitClass = 100;
  rifles.moveClass = 0;
  rifles.speed = 6;
  UnitRecord& truck = gUnit[2];
  truck.unitClass = 120;
  truck.moveClass = 1;
  truck.speed = 40;
  // The riflemen alone sound 36; carried, they take the truck's 34, and once the truck has its own
  // sound, its 44.
  EXPECT_EQ(Heard(1), 36);
  rifles.carriedBy = 2;
  EXPECT_EQ(Heard(1), 34);
  truck.moveSound = 44;
  EXPECT_EQ(Heard(1), 44);
}

TEST_F(UnitMoveSound, SoundOffPlaysNothing) {
  gUnit[0].moveClass = 0;
  gPref[PREF_SOUND] = 0;
  EXPECT_EQ(Heard(0), -1);
  // Index -1 also plays nothing.
  EXPECT_EQ(Heard(-1), -1);
}

}  // namespace
