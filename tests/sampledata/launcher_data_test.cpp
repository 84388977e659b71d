// What the data set gives the launcher: its page pictures, the editor's
// settings file with the nation and class names, and the order-of-battle
// sets its set manager installs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "formats/ini_profile.h"
#include "formats/oob.h"
#include "platform/jpeg_decode.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Every path in these tests is built under the sample data folder that the test support code
// gives.
fs::path Data() { return testenv::SampleDataDir(); }
fs::path Oobs() { return Data() / "game data" / "oobs"; }

// Lists the names of all entries in the folder, sorted, so comparisons with an expected vector do
// not depend on the order the directory iterator yields them.
std::vector<std::string> SetFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LauncherData, FourPagePicturesDecode) {
  for (const char* name : {"MCPPic.jpg", "MCPPic1.jpg", "MCPPic2.jpg", "MCPPic3.jpg"}) {
    JpegImage image;
    std::string error;
    const fs::path path = Data() / "game data" / "pictures" / "interface" / name;
    // A failed decode stops the test here, since the size checks below would mean nothing for an
    // image that did not decode.
    ASSERT_TRUE(JpegDecodeFile(path.string().c_str(), &image, &error)) << name << ": " << error;
    EXPECT_GE(image.width, 600) << name;
    EXPECT_GE(image.height, 400) << name;
  }
}

TEST(LauncherData, EditorSettingsNameEveryNationAndClass) {
  const std::string ini = (Data() / "rosterwright" / "RWHXM.ini").string();
  EXPECT_EQ(IniGetInt("Rosterwright", "TransparentColour", -1, ini.c_str()), 240);
  EXPECT_EQ(IniGetInt("Rosterwright", "Hints", -1, ini.c_str()), 1);
  std::set<std::string> names;
  // A missing key reads as the empty default and fails the check; the set then catches repeats,
  // because 99 distinct names leave it at size 99.
  for (int n = 1; n <= 99; ++n) {
    const std::string name =
        IniGetString("NationNames", ("obat" + std::to_string(n)).c_str(), "", ini.c_str());
    EXPECT_FALSE(name.empty()) << n;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 99u) << "nation names repeat";
  EXPECT_EQ(IniGetString("NationNames", "obat7", "", ini.c_str()), "Westmark");
  EXPECT_EQ(IniGetString("NationNames", "obat44", "", ini.c_str()), "Hallstein");
  // Every class number from 0 to 255 must carry a name.
  for (int c = 0; c < 256; ++c)
    EXPECT_FALSE(
        IniGetString("UnitClassNames", ("UnitClass" + std::to_string(c)).c_str(), "", ini.c_str())
            .empty())
        << c;
  EXPECT_EQ(IniGetString("UnitClassNames", "UnitClass12", "", ini.c_str()), "Light Tank");
}

TEST(LauncherData, DefaultSetIsTheShippedFilesAndCustomSetsRead) {
  // Every nation number a file can carry, 1 to 99, has its file: the
  // screens offer 1 to 92, the editors and the cost calculator's batch all.
  std::vector<std::string> shipped;
  for (int n = 1; n <= 99; ++n) shipped.push_back(OobFileName(n));
  // The comparison is element by element, so the folder must hold exactly these 99 names in this
  // order, with no extra entries.
  ASSERT_EQ(SetFiles(Oobs() / "default oobs"), shipped);
  for (const std::string& name : shipped)
    EXPECT_TRUE(testenv::FileBytes(Oobs() / "default oobs" / name) == testenv::FileBytes(Oobs() / name)) << name;

  const std::vector<std::string> featured = {"obat007.obf", "obat011.obf", "obat012.obf", "obat044.obf"};
  EXPECT_EQ(SetFiles(Oobs() / "custom oobs" / "Costly Armour"), featured);
  EXPECT_EQ(SetFiles(Oobs() / "custom oobs" / "Two Nations"),
            std::vector<std::string>({"obat007.obf", "obat011.obf"}));
  for (const char* set : {"Costly Armour", "Two Nations"}) {
    for (const std::string& name : SetFiles(Oobs() / "custom oobs" / set)) {
      auto custom = std::make_unique<OobFileData>();
      auto game = std::make_unique<OobFileData>();
      std::string error;
      // Each file of a custom set is read beside the game's file of the same name, and the two are
      // compared.
      ASSERT_TRUE(ReadOobFile((Oobs() / "custom oobs" / set / name).string(), custom.get(), &error))
          << error;
      ASSERT_TRUE(ReadOobFile((Oobs() / name).string(), game.get(), &error)) << error;
      EXPECT_STRNE(custom->comment, game->comment) << set << " " << name;
      int dearer = 0;
      // Entry 0 is skipped. No cost may fall, and changed costs are counted: a unit going from 100
      // to 120 adds one to the count.
      for (int u = 1; u < kOobUnitEntries; ++u) {
        const int before = game->units[u].cost;
        const int after = custom->units[u].cost;
        if (after != before) ++dearer;
        EXPECT_GE(after, before);
      }
      // The armour set must raise at least one cost in each of its files, while the other set must
      // change no cost at all.
      if (std::string(set) == "Costly Armour")
        EXPECT_GT(dearer, 0) << name;
      else
        EXPECT_EQ(dearer, 0) << name;
    }
  }
}

}  // namespace
