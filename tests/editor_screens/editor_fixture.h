// The scenario editor's screens headless on the battle menus' fixture map:
// a tank of each side with leaders, a formation with an HQ, the harness's
// font for every font the screens print in, and an order of battle of our
// own in the loaded-file buffer.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "tests/battle_menus/menu_fixture.h"
#include "world/leader_names.h"
#include "world/units.h"

namespace editortest {

constexpr int kNation = 5;
constexpr int kEnemyNation = 7;
constexpr int kEnter = 13, kEscape = 27, kBackspace = 8;

// One weapon of the fixture's order of battle.
struct OobWeapon {
  int entry;
  const char* name;
  int weaponClass;
  int warhead;
};

class EditorFixture : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    if (IsSkipped()) return;
    keptFonts_[0] = gTqFont1;
    keptFonts_[1] = gFont1;
    gTqFont1 = gFont1 = harness->font();
    std::memset(gLeader, 0, sizeof gLeader);
    std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    std::memset(gTypeSlots, 0, sizeof gTypeSlots);
    std::memcpy(keptRanks_, gRankTitles, sizeof keptRanks_);
    gScenario.nation[0] = kNation;
    gScenario.nation[1] = kEnemyNation;
    std::snprintf(gRankTitles[kNation][3], 9, "%s", "Capt");
    std::snprintf(gRankTitles[kNation][4], 9, "%s", "Major");
    std::memset(gUnit, 0, sizeof gUnit);
    gUnitCount = 0;
    ClearMapObjects();
    std::memset(gForm, 0, sizeof gForm);
    hq_ = Unit(0, maptest::kTankClass, 20, 20, 1, 0);
    tank_ = Unit(0, maptest::kTankClass, 21, 20, 1, 1);
    enemy_ = Unit(1, maptest::kTankClass, 40, 40, 200, 0);
    Formation(1, 0, hq_);
    Formation(200, 1, enemy_);
    for (int u : {hq_, tank_, enemy_}) {
      gUnit[u].leader = static_cast<int16_t>(u);
      gUnit[u].typeSlot = 3;
      for (int s = 0; s < 4; ++s) gUnit[u].weaponSlot[s] = -1;
      LeaderRecord& l = gLeader[u];
      std::snprintf(l.name, sizeof l.name, "Leader %d", u);
      l.nation = kNation;
      l.rank = 3;
      l.rally = 50;
      l.infantryCommand = 40;
      l.artilleryCommand = 30;
      l.armourCommand = 60;
      l.inUse = 1;
    }
    UnitRecord& t = gUnit[tank_];
    std::snprintf(t.name, sizeof t.name, "%s", "Old Tank");
    t.speed = 12;
    t.swim = 2;
    t.men = 4;
    t.experience = 70;
    t.morale = 65;
    t.cost = 120;
    t.size = 3;
  }
  void TearDown() override {
    if (harness) {
      gTqFont1 = keptFonts_[0];
      gFont1 = keptFonts_[1];
      std::memcpy(gRankTitles, keptRanks_, sizeof keptRanks_);
      gOobBufferNation = -1;
      std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    }
    MenuFixture::TearDown();
  }

  // The weapons as the loaded order of battle of the side's nation.
  static void LoadWeapons(const std::vector<OobWeapon>& weapons, int nation = kNation) {
    static OobFileData data;
    data = OobFileData{};
    for (const OobWeapon& w : weapons) {
      OobWeaponRecord& r = data.weapons[w.entry];
      std::snprintf(r.name, sizeof r.name, "%s", w.name);
      r.weaponClass = static_cast<uint8_t>(w.weaponClass);
      r.warhead = static_cast<uint8_t>(w.warhead);
    }
    const std::vector<uint8_t> image = WriteOobImage(data);
    ASSERT_EQ(image.size(), kOobFileSize);
    std::memcpy(gOobBuffer, image.data(), kOobFileSize);
    gOobBufferNation = static_cast<int16_t>(nation);
  }

  // The screen's first frames, then the button clicked and the frame its
  // prompt needs to open.
  void Start() {
    Pause();
    Pause();
  }
  void Choose(int id) {
    harness->ThenClickButton(id);
    Pause();
  }
  // An answer to a value prompt: the offered value rubbed out first.
  void Answer(const std::string& text) {
    for (int i = 0; i < 6; ++i) harness->ThenKey(kBackspace);
    harness->ThenType(text).ThenKey(kEnter);
    Pause();
  }
  void Escape() {
    harness->ThenKey(kEscape);
    Pause();
  }
  // Several answers; "ESC" for Escape.
  void Answers(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) {
      if (a == "ESC")
        Escape();
      else
        Answer(a);
    }
  }
  void ExpectScriptRan() const {
    EXPECT_FALSE(harness->GaveUp());
    for (const std::string& e : harness->Errors()) ADD_FAILURE() << e;
    EXPECT_TRUE(harness->ScriptDone());
  }
  int CountPrinted(const std::string& prefix) const {
    int n = 0;
    for (const auto& p : harness->Printed()) n += p.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  int hq_ = -1, tank_ = -1, enemy_ = -1;

 private:
  const void* keptFonts_[2] = {};
  char keptRanks_[kRankNations][kRankCount][9] = {};
};

}  // namespace editortest
