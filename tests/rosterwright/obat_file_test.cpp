// The editor's file routines: load into the records, refuse what is not an
// order-of-battle file without touching the loaded one, save back.
#include "rosterwright/obat_file.h"

#include <cstring>

#include "formats/oob.h"
#include "rosterwright/editor_state.h"
#include "tests/rosterwright/editor_fixture.h"

namespace rwtest {
namespace {

// Points the editor's oobs folder at this test's temporary folder before each test, so the load
// and save routines find the files that PutSample writes.
class ObatFile : public EditorTest {
 protected:
  void SetUp() override { gOobsDir = Oobs().string(); }
};

TEST_F(ObatFile, LoadsAGeneratedFileAndSavesItBackUnchanged) {
  const fs::path path = PutSample(7);
  ASSERT_TRUE(ObatFileExists(7));
  // A successful check leaves the file name it looked for in gObatFileName.
  EXPECT_EQ(gObatFileName, "obat007.obf");
  EXPECT_FALSE(ObatFileExists(8));
  // LoadObat returns 0 on success and 1 on refusal, as the next test shows.
  ASSERT_EQ(LoadObat(7), 0);
  EXPECT_EQ(gObatImageSize, kOobFileSize);
  EXPECT_EQ(gObatFolder, Oobs().string());
  EXPECT_TRUE(gObatLoaded);
  EXPECT_NE(gOobUnits[1].name[0], '\0');

  gCurrentNation = 7;
  std::string error;
  ASSERT_EQ(SaveObat(7, gObatFolder, &error), 0) << error;
  // The saved file matches the sample byte for byte, so the load-then-save round trip loses
  // nothing.
  EXPECT_EQ(testenv::FileBytes(path), SampleOob(7));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ObatFile, RefusesMissingShortAndLongFilesAndKeepsTheLoadedOne) {
  PutSample(7);
  ASSERT_EQ(LoadObat(7), 0);
  const std::string unitName = gOobUnits[1].name;
  const std::vector<uint8_t> image = gObatImage;

  // The short file is cut below the expected size and the long one is padded above it with 0x41
  // bytes, so each is refused for its length alone.
  std::vector<uint8_t> shortFile = SampleOob(11);
  shortFile.resize(190000);
  std::vector<uint8_t> longFile = SampleOob(11);
  longFile.resize(200500, 0x41);
  WriteBytes(Oobs() / "obat003.obf", shortFile);
  WriteBytes(Oobs() / "obat004.obf", longFile);
  struct Case {
    int number;
    const char* message;
  };
  const Case cases[] = {
      {42, "Unable to find obat042.obf"},
      {3, "obat003.obf is 190,000 bytes; expected 191,080"},
      {4, "obat004.obf is 200,500 bytes; expected 191,080"},
  };
  // Each refusal must show exactly one message box and leave the loaded records, image and size as
  // they were.
  for (const Case& c : cases) {
    desktop_.ClearCalls();
    EXPECT_EQ(LoadObat(c.number), 1);
    ASSERT_EQ(desktop_.calls().size(), 1u);
    EXPECT_EQ(desktop_.calls()[0].caption, "File Load Error");
    EXPECT_EQ(desktop_.calls()[0].text, c.message);
    EXPECT_EQ(gOobUnits[1].name, unitName);
    EXPECT_EQ(gObatImage, image);
    EXPECT_EQ(gObatImageSize, kOobFileSize);
  }
}

TEST_F(ObatFile, SaveAsKeepsTheWholeNameAndAFailedWriteIsReported) {
  PutSample(12);
  ASSERT_EQ(LoadObat(12), 0);
  gCurrentNation = 12;
  std::string error;
  ASSERT_EQ(SaveObatAs("obat012backup.obf", Oobs().string(), &error), 0) << error;
  EXPECT_EQ(gObatFileName, "obat012backup.obf");
  EXPECT_EQ(testenv::FileBytes(Oobs() / "obat012backup.obf"), SampleOob(12));

  // A folder that does not exist makes the save return 1 with an error naming the nation's own
  // file, not the save-as name set just before.
  EXPECT_EQ(SaveObat(12, (Game() / "no such folder").string(), &error), 1);
  EXPECT_NE(error.find("obat012.obf"), std::string::npos) << error;
}

}  // namespace
}  // namespace rwtest
