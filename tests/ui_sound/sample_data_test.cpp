// The generated data set's sound list, sounds, colour cycles and intro
// picture, used as the game uses them.
#include <cstring>
#include <string>

#include "ui/colour_cycle.h"
#include "ui/intro.h"
#include "formats/ini_profile.h"
#include "formats/winpath.h"
#include "platform/jpeg_decode.h"
#include "tests/ui_sound/sound_support.h"

namespace {

// Runs the game code against the generated sample data folder. The working directory is pointed
// there so relative lookups work, and gGameFolder is pointed there for paths joined onto the game
// folder.
class SampleData : public soundtest::GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    std::filesystem::current_path(testenv::SampleDataDir());
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", testenv::SampleDataDir().c_str());
  }
  // Joins the backslash game path onto gGameFolder, then resolves it to a real file path.
  std::string ListPath() const {
    return ResolvePath(JoinWinPath(gGameFolder, "game data\\sounds\\SOUNDS.INI"));
  }
};

TEST_F(SampleData, EveryListedSoundIsAPlayableFileInTheSoundsFolder) {
  ASSERT_TRUE(ResolvedFileExists(ListPath())) << ListPath();
  int listed = 0;
  // "NONEFOUND" is returned only for a missing key, so absent keys and empty values are skipped
  // without counting. Every listed name must resolve to a sound with a positive length.
  auto check = [&](const char* section, const char* key) {
    std::string name = IniGetString(section, key, "NONEFOUND", ListPath().c_str());
    if (name == "NONEFOUND" || name.empty()) return;
    ++listed;
    std::string path = ResolvePath("game data\\sounds\\" + name);
    EXPECT_GT(SoundWaveLengthMs(path.c_str()), 0) << key << "=" << name;
  };
  char key[16];
  // Key names are zero-padded: "%3.3d" gives sound000 through sound255, and "%2.2d" gives track00
  // through track09.
  for (int n = 0; n < 256; ++n) {
    std::snprintf(key, sizeof key, "sound%3.3d", n);
    check("soundeffects", key);
  }
  for (int n = 0; n < 10; ++n) {
    std::snprintf(key, sizeof key, "track%2.2d", n);
    check("soundtracks", key);
  }
  EXPECT_GT(listed, 10);
}

TEST_F(SampleData, MusicAndTheClickPlay) {
  PlayClickSound();
  EXPECT_EQ(PlayingCount(), 1);
  // The click already holds one channel, so starting music track 1 brings the playing count to 2.
  UpdateMusic();
  ASSERT_GE(gMusicChannel, 0);
  EXPECT_EQ(gMusicTrack, 1);
  EXPECT_EQ(PlayingCount(), 2);
}

TEST_F(SampleData, CycleFileHoldsTheDefaultCycles) {
  const ColourCycle defaults[kColourCycleCount] = {
      {240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
      {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0},
  };
  // Zeroing first means a match can only come from the file being read. Afterwards the defaults
  // are copied back for the tests that follow.
  std::memset(gColourCycles, 0, sizeof gColourCycles);
  LoadColourCycles();
  EXPECT_EQ(std::memcmp(gColourCycles, defaults, sizeof defaults), 0);
  std::memcpy(gColourCycles, defaults, sizeof defaults);
}

TEST_F(SampleData, IntroPictureDecodesAndEndsOnSpace) {
  JpegImage image;
  std::string error;
  ASSERT_TRUE(JpegDecodeFile(ResolvePath("game data\\pictures\\interface\\splash.jpg").c_str(),
                             &image, &error))
      << error;
  EXPECT_GE(image.width, 320);
  EXPECT_GE(image.height, 200);

  // The Space key is queued before the cutscene starts, so it ends the picture as soon as the
  // cutscene reads input, well under 100 ms.
  SalPostMessage(WM_KEYDOWN, VK_SPACE, 0);
  uint32_t start = SalTickCount();
  EXPECT_TRUE(PlayCutscene(nullptr, "game data\\pictures\\interface\\splash.jpg"));
  EXPECT_LT(SalTickCount() - start, 100u);
}

}  // namespace
