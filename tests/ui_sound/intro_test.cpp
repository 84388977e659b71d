/*
 * Tests the JPEG decoder and the cutscene player built on it. The decoder tests feed a small
 * embedded picture, altered in several ways, through JpegDecodeMemory and JpegDecodeFile. On every
 * failure they expect an error text naming the file or giving libjpeg's reason, and an empty
 * image. The IntroPicture tests write that picture as the splash screen and play it with
 * PlayCutscene under a scripted input layer. They time the play with SalTickCount and read the
 * window title through a timer callback while the picture is shown.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ui/intro.h"
#include "platform/jpeg_decode.h"
#include "platform/jpeg_window.h"
#include "tests/support/stopped_change.h"
#include "tests/ui_sound/sound_support.h"

namespace {

// A 16 by 8 picture: the left half red, the right half blue.
const uint8_t kSmallJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02,
    0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04,
    0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06,
    0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0b, 0x08, 0x09, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x06, 0x08,
    0x0b, 0x0c, 0x0b, 0x0a, 0x0c, 0x09, 0x0a, 0x0a, 0x0a, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x02, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0a, 0x07, 0x06, 0x07, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0xff, 0xc0,
    0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4,
    0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x07, 0x08, 0xff, 0xc4, 0x00, 0x18, 0x11, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x45, 0x84, 0xc4, 0xff,
    0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x96, 0xd3, 0x98,
    0x19, 0x92, 0xf9, 0xda, 0xba, 0x0a, 0x41, 0xd6, 0x81, 0xb5, 0x98, 0xff, 0xd9,
};

// Returns the bytes as a std::string, so tests can cut, flip or insert bytes before decoding.
std::string SmallJpeg() { return std::string(reinterpret_cast<const char*>(kSmallJpeg), sizeof kSmallJpeg); }

TEST(JpegDecode, DecodesToRgbRows) {
  JpegImage image;
  std::string error;
  ASSERT_TRUE(JpegDecodeMemory(kSmallJpeg, sizeof kSmallJpeg, &image, &error)) << error;
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 8);
  ASSERT_EQ(image.rgb.size(), 16u * 8u * 3u);
  // Both samples come from row 4. Column 2 is inside the red half and column 13 inside the blue
  // half; for example, (4*16+2)*3 = 198 is the red sample's byte offset. The bounds are loose
  // because JPEG decoding is lossy.
  const uint8_t* left = &image.rgb[(4 * 16 + 2) * 3];
  const uint8_t* right = &image.rgb[(4 * 16 + 13) * 3];
  EXPECT_GT(left[0], 180);
  EXPECT_LT(left[2], 80);
  EXPECT_GT(right[2], 160);
  EXPECT_LT(right[0], 60);
}

TEST(JpegDecode, RefusesWhatIsNoPicture) {
  testenv::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 120 bytes stop inside the headers, before any picture data.
  std::string cut = SmallJpeg().substr(0, 120);
  const Case cases[] = {{"text.jpg", "not a picture"}, {"cut.jpg", cut}, {"empty.jpg", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegImage image;
    std::string error;
    EXPECT_FALSE(JpegDecodeFile(dir.Write(c.name, c.bytes).c_str(), &image, &error));
    // The error text must name the file, so a caller can report which picture failed.
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_TRUE(image.rgb.empty());
  }
  JpegImage image;
  std::string error;
  EXPECT_FALSE(JpegDecodeFile((dir.path() / "missing.jpg").c_str(), &image, &error));
  EXPECT_NE(error.find("missing.jpg"), std::string::npos);
  // A pipe under a picture's name (the intro's, the launcher's) is no
  // picture either: refused at once, not waited on for ever.
  const std::filesystem::path pipe = dir.path() / "pipe.jpg";
  // Opening a FIFO for reading blocks until a writer appears, and none ever does here. WithinLimit
  // runs the decode so that a decoder which opened and waited would fail the test instead of
  // hanging it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  stopped::WithinLimit([&] {
    EXPECT_FALSE(JpegDecodeFile(pipe.c_str(), &image, &error));
    return std::string();
  });
  EXPECT_NE(error.find("pipe.jpg"), std::string::npos) << error;
}

TEST(JpegDecode, RefusesPicturesTooLargeToAllocate) {
  // The frame header's height and width sit after the SOF0 marker's length
  // and precision bytes.
  std::string bytes = SmallJpeg();
  size_t sof = bytes.find("\xff\xc0", 0, 2);
  ASSERT_NE(sof, std::string::npos);
  // The width bytes that follow stay at 16, which is why the error reads "16 by 16384".
  bytes[sof + 5] = char(0x40);  // 16384 rows
  bytes[sof + 6] = char(0x00);
  JpegImage image;
  std::string error;
  EXPECT_FALSE(JpegDecodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                &image, &error));
  EXPECT_NE(error.find("16 by 16384"), std::string::npos) << error;
}

// Damaged pictures libjpeg would otherwise finish with grey filler.
std::string CutShortJpeg() { return SmallJpeg().substr(0, sizeof kSmallJpeg - 8); }

TEST(JpegDecode, RefusesADamagedPictureWithItsReason) {
  std::string flipped = SmallJpeg();
  // Inverts the 14 bytes just before the two-byte end marker, damaging the coded data but keeping
  // the marker.
  for (size_t i = flipped.size() - 16; i < flipped.size() - 2; ++i) flipped[i] = char(~flipped[i]);
  std::string extra = SmallJpeg();
  extra.insert(extra.size() - 2, "\x12\x34\x56");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"cut inside the picture data", CutShortJpeg(), "Premature end of JPEG file"},
      {"end marker missing", SmallJpeg().substr(0, sizeof kSmallJpeg - 2), "Premature end of JPEG file"},
      {"bad picture data", flipped, "Corrupt JPEG data: bad Huffman code"},
      {"bytes before the end marker", extra, "Corrupt JPEG data: 2 extraneous bytes before marker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegImage image;
    std::string error;
    EXPECT_FALSE(JpegDecodeMemory(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                                  &image, &error));
    // The reasons are libjpeg's own warning texts. A decode that would only warn and fill in the
    // rest must still fail and pass the warning on.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(image.rgb.empty());
    // A failed decode also leaves the width at zero, not only the pixel buffer empty.
    EXPECT_EQ(image.width, 0);
  }
}

class IntroPicture : public soundtest::GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    // The picture is written under a forward-slash path, while Play names it with backslashes.
    // PlayCutscene must therefore resolve the game's backslash paths into this folder.
    dir_.Write("game data/pictures/interface/splash.jpg", SmallJpeg());
  }
  bool Play() { return PlayCutscene(nullptr, "game data\\pictures\\interface\\splash.jpg"); }
};

std::string gTitleSeen;

// Timer callback that records the window title while the cutscene is running. If no title is shown
// it records "(none)", so a missing title can be told apart from an empty one.
void NoteShownTitle(int, uint32_t, uintptr_t, uint32_t) {
  const char* title = ShownPictureTitle();
  gTitleSeen = title ? title : "(none)";
}

TEST_F(IntroPicture, ScriptedSpaceEndsItBeforeItsTimeButAClickDoesNot) {
  // The click at 500 ms must not end the picture; only the Space at 1500 ms does. The title is
  // sampled at 1000 ms, between the two events.
  StartLayer("500 click 10 10\n1500 key Space\n");
  gTitleSeen.clear();
  SalSetTimer(gMainWindow, 77, 1000, NoteShownTitle);
  uint32_t start = SalTickCount();
  ASSERT_TRUE(Play());
  SalKillTimer(gMainWindow, 77);
  uint32_t took = SalTickCount() - start;
  EXPECT_GE(took, 1500u);
  EXPECT_LT(took, 1600u);
  EXPECT_EQ(gCutscenePlaying, 0);
  EXPECT_EQ(gTitleSeen, "Cutscene Player: game data\\pictures\\interface\\splash.jpg");
  // Once the cutscene returns, no picture title remains.
  EXPECT_EQ(ShownPictureTitle(), nullptr);
}

TEST_F(IntroPicture, EnterAndEscapeSkipItToo) {
  for (const char* key : {"Enter", "Escape"}) {
    SCOPED_TRACE(key);
    StartLayer(std::string("200 key ") + key + "\n");
    uint32_t start = SalTickCount();
    ASSERT_TRUE(Play());
    EXPECT_LT(SalTickCount() - start, 300u);
  }
}

TEST_F(IntroPicture, WithoutSkipKeyItEndsAtItsTimeLimit) {
  // Neither a click nor key "a" is a skip key, so the picture runs to a time limit of about 10000
  // ms.
  StartLayer("500 click 10 10\n700 key a\n");
  uint32_t start = SalTickCount();
  ASSERT_TRUE(Play());
  uint32_t took = SalTickCount() - start;
  EXPECT_GT(took, 9999u);
  EXPECT_LT(took, 10100u);
  EXPECT_EQ(ShownPictureTitle(), nullptr);
}

TEST_F(IntroPicture, NothingIsShownWithoutMediaOrPicture) {
  // With gComStarted at 0, Play returns false at once and the tick count does not move.
  gComStarted = 0;
  uint32_t start = SalTickCount();
  EXPECT_FALSE(Play());
  EXPECT_EQ(SalTickCount(), start);

  gComStarted = 1;
  EXPECT_FALSE(PlayCutscene(nullptr, "game data\\pictures\\interface\\missing.jpg"));
  // A missing file and a file that does not decode both return false without spending any time.
  dir_.Write("game data/pictures/interface/splash.jpg", "broken");
  EXPECT_FALSE(Play());
  EXPECT_EQ(SalTickCount(), start);
  EXPECT_EQ(ShownPictureTitle(), nullptr);
}

TEST_F(IntroPicture, ACutShortPictureIsNotShownAndItsReasonIsPrinted) {
  dir_.Write("game data/pictures/interface/splash.jpg", CutShortJpeg());
  const uint32_t start = SalTickCount();
  // The failure reason goes to stderr, so it is captured here and searched for the file name and
  // libjpeg's text.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Play());
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("splash.jpg"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Premature end of JPEG file"), std::string::npos) << printed;
  EXPECT_EQ(SalTickCount(), start);
  EXPECT_EQ(ShownPictureTitle(), nullptr);
}

}  // namespace
