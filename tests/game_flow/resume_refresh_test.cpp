// A saved game resumed from the title is fixed up as every loaded battle
// is: the units take what their order-of-battle file now gives (at turn 0
// the armour and icons of units the editor did not change), every picture
// follows its unit's icon, and what the fix-up alone changed is no change of
// the battle the automatic slot holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/destruction.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "formats/oob.h"
#include "save/save_container.h"
#include "tests/game_flow/flow_fixture.h"
#include "ui/map_resources.h"
#include "world/icon_sprites.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace flowtest {
namespace {

namespace fs = std::filesystem;

enum : int16_t {
  kBattle = 4,
  kPurchase0 = 380,
  kSetupContinue = 199,
  kSavedGamesList = 200,
  kFirstListRow = 500,
  kListStart = 101,
  kExit = 999,
  kMenuExitGame = 5,    // the START TURN menu's
  kDeployExitGame = 7,  // the deployment menu's
  kSaveGameRow = 3,     // the START TURN menu's SAVE GAME
  kSlotZeroRow = 2,     // the save list's first row
};

constexpr uint8_t kNewArmour = 77;

// A unit's type as its order-of-battle file names it.
struct TypeOf {
  int nation = -1, entry = -1;
  bool operator==(const TypeOf&) const = default;
};
TypeOf UnitType(int u) { return {gUnit[u].nation, gUnit[u].oobEntry}; }

// The picture a unit's record gives it on the map, worked out on a copy.
std::pair<int16_t, int16_t> PictureOfTheRecord(int u) {
  const MapObject kept = gLoc[u];
  AssignUnitIcon(gUnit[u].side, u);
  SetFootUnitIcon(static_cast<int16_t>(u));
  // Read by value: the record is packed.
  const int16_t icon = gLoc[u].icon, turret = gLoc[u].turretIcon;
  const std::pair<int16_t, int16_t> picture{icon, turret};
  gLoc[u] = kept;
  return picture;
}

// The armour the unit's type gives it, worked out on a copy.
std::vector<uint8_t> ArmourOfTheType(int u) {
  const UnitRecord kept = gUnit[u];
  SetUnitArmour(static_cast<int16_t>(u));
  const std::vector<uint8_t> armour(&gUnit[u].armour[0][0], &gUnit[u].armour[0][0] + sizeof gUnit[u].armour);
  gUnit[u] = kept;
  return armour;
}

std::vector<uint8_t> ArmourOf(int u) {
  return {&gUnit[u].armour[0][0], &gUnit[u].armour[0][0] + sizeof gUnit[u].armour};
}

// The changed type and what the battle saved held of its units.
struct Changed {
  TypeOf type;
  int16_t oldIcon = 0, newIcon = 0;
  std::vector<int> units;  // of that type
  int edited = -1;         // one of them the unit editor changed, when there are two
  std::vector<std::vector<uint8_t>> savedArmour;
};

// An icon whose picture differs from that of `icon`.
int16_t OtherIcon(int16_t icon) {
  for (int16_t i = 1; i < kIconCount; ++i)
    if (gIconSprites[i][0] >= 0 && gIconSprites[i][0] != gIconSprites[icon][0]) return i;
  return 0;
}

// Whether the unit's picture would be the icon's (no foot soldier's, which
// its men give it), worked out on a copy.
bool PictureFollowsIcon(int u, int16_t icon) {
  const UnitRecord kept = gUnit[u];
  gUnit[u].icon = gUnit[u].winterIcon = gUnit[u].desertIcon = icon;
  const bool follows = PictureOfTheRecord(u).first == gIconSprites[icon][0];
  gUnit[u] = kept;
  return follows;
}

// A unit of side 0 whose picture is its icon's, a new icon for its type,
// and of its type a second unit marked as changed in the unit editor, when
// there is one.
Changed PickTypeToChange() {
  Changed c;
  for (int u = 0; u < UnitLoopBound() && c.type.nation < 0; ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse || r.side != 0 || r.icon <= 0 || r.icon >= kIconCount) continue;
    const int16_t icon = OtherIcon(r.icon);
    if (icon <= 0 || !PictureFollowsIcon(u, icon)) continue;
    c.type = UnitType(u);
    c.oldIcon = r.icon;
    c.newIcon = icon;
  }
  for (int u = 0; u < UnitLoopBound(); ++u)
    if (gUnit[u].inUse && UnitType(u) == c.type) c.units.push_back(u);
  if (c.units.size() >= 2) {
    c.edited = c.units[1];
    gUnit[c.edited].edited = 1;
  }
  for (const int u : c.units) c.savedArmour.push_back(ArmourOf(u));
  return c;
}

// The order-of-battle file of the type's nation, as a tool would save it
// with the type's three icons and its armour changed: in this folder's own
// copy of the sample's orders of battle (the rest shared).
void ChangeTheTypesFile(const Changed& c) {
  const fs::path oobs = "game data/oobs";
  const fs::path sample = fs::read_symlink(oobs);
  fs::remove(oobs);
  fs::create_directory(oobs);
  for (const auto& entry : fs::directory_iterator(sample))
    fs::create_symlink(entry.path(), oobs / entry.path().filename());
  const fs::path file = oobs / OobFileName(c.type.nation);
  fs::remove(file);
  fs::copy_file(sample / OobFileName(c.type.nation), file);
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  const auto put = [&](size_t column, int index, uint8_t value) {
    f.seekp(static_cast<std::streamoff>(column + c.type.entry * OobColumnWidth(column) + index));
    f.put(static_cast<char>(value));
  };
  for (const size_t column : {kOobUnitIcon, kOobUnitWinterIcon, kOobUnitDesertIcon}) {
    put(column, 0, static_cast<uint8_t>(c.newIcon & 0xFF));
    put(column, 1, static_cast<uint8_t>(c.newIcon >> 8));
  }
  for (int i = 0; i < 14; ++i) put(kOobUnitArmour, i, kNewArmour);
  ASSERT_TRUE(f.good());
  gOobBufferNation = -1;
}

struct RefreshCase {
  const char* what;
  bool atTheDeployment;  // turn 0, else the first START TURN menu of turn 1
};

const RefreshCase kRefreshes[] = {
    {"a battle saved at its deployment, turn 0", true},
    {"a battle saved at turn 1", false},
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.what; }

class AResumedBattle : public FlowTest, public ::testing::WithParamInterface<RefreshCase> {};

// SAVE GAME into another slot, EXIT GAME, a unit type's icons and armour
// changed in its order-of-battle file, and the saved game resumed from the
// title: every unit of the type takes the new icon and its picture follows
// it; at turn 0 the units take the type's new armour (but for the unit the
// editor changed, which keeps its own), later they keep the armour they had.
TEST_P(AResumedBattle, TakesItsTypesIconsAndArmourAsEveryLoadGivesThem) {
  const RefreshCase& c = GetParam();
  constexpr int kSlot = 3;
  const char* menu = c.atTheDeployment ? "QUIT DEPLOY" : "START TURN";
  const int16_t exitGame = c.atTheDeployment ? kDeployExitGame : kMenuExitGame;
  Changed changed;
  bool checked = false;
  if (c.atTheDeployment)
    Click(kBattle).Click(kPurchase0).Click(kSetupContinue);
  else
    StartBattleAgainstTheComputer();
  WaitForCaption(menu).Do([&] {
    changed = PickTypeToChange();
    ASSERT_GE(changed.type.nation, 0) << "a unit whose picture is its icon's";
    ASSERT_GT(changed.newIcon, 0);
    int32_t list[kChunkListLength];
    ChunkListForKind(SAVE_GAME, list);
    ASSERT_TRUE(SaveContainer(SAVE_GAME, kSlot, 0, list)) << gContainerError;
  });
  Click(exitGame).Press('y');
  // The automatic slot's earlier point of the battle goes, so that no box
  // says it was kept aside.
  WaitFor(kExit).Do([&] {
    ChangeTheTypesFile(changed);
    char path[kSavePathSize];
    fs::remove(SavePath(path, SAVE_GAME, 0, 0));
  });
  Click(kSavedGamesList).Click(kFirstListRow + kSlot).Click(kListStart).Click(kSetupContinue);
  WaitForCaption(menu).Do([&] {
    checked = true;
    EXPECT_EQ(int(gScenario.turn), c.atTheDeployment ? 0 : 1);
    for (size_t i = 0; i < changed.units.size(); ++i) {
      const int u = changed.units[i];
      SCOPED_TRACE("unit " + std::to_string(u));
      // The editor's change keeps the unit's armour; its icons are kept
      // only by a scenario's load.
      const bool keepsItsOwn = c.atTheDeployment && u == changed.edited;
      const int16_t icon = gUnit[u].icon, onMap = gLoc[u].icon, turret = gLoc[u].turretIcon;
      EXPECT_EQ(icon, changed.newIcon);
      EXPECT_EQ(std::make_pair(onMap, turret), PictureOfTheRecord(u))
          << "the picture follows the icon";
      if (c.atTheDeployment && !keepsItsOwn) {
        EXPECT_EQ(ArmourOf(u), ArmourOfTheType(u)) << "the type's armour";
        EXPECT_NE(ArmourOf(u), changed.savedArmour[i]);
      } else {
        EXPECT_EQ(ArmourOf(u), changed.savedArmour[i]) << "the armour it had";
      }
    }
  });
  Click(exitGame).Press('y');
  Click(kExit, true);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  EXPECT_TRUE(checked);
  EXPECT_GE(changed.units.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Refresh, AResumedBattle, ::testing::ValuesIn(kRefreshes));

// The same change between a save by hand into slot 000 and its resume: the
// battle resumed takes the new icon (the fix-up ran), and closed or left at
// once, the slot keeps the player's save, his title with it; nothing is
// kept aside as another battle.
TEST_F(FlowTest, ABattleResumedFromSlotZeroAndLeftAtOnceKeepsTheSaveAsMadeWhateverTheFixUpChanged) {
  constexpr char kTyped[] = "My own battle";
  Changed changed;
  std::string saved, closedOnResume, afterResume;
  int16_t iconOnResume = 0;
  StartBattleAgainstTheComputer();
  WaitForCaption("START TURN").Do([&] {
    changed = PickTypeToChange();
    ASSERT_GE(changed.type.nation, 0) << "a unit whose picture is its icon's";
  });
  Click(kSaveGameRow).Click(kSlotZeroRow).Type(kTyped);
  WaitForCaption("START TURN").Do([&] { saved = AutomaticSlotBytes(); });
  Click(kMenuExitGame).Press('y');
  WaitFor(kExit).Do([&] { ChangeTheTypesFile(changed); });
  Click(kSavedGamesList).Click(kFirstListRow).Click(kListStart).Click(kSetupContinue);
  WaitForCaption("START TURN").Do([&] {
    iconOnResume = gUnit[changed.units.at(0)].icon;
    KeepWorkOnClose();
    closedOnResume = AutomaticSlotBytes();
  });
  Click(kMenuExitGame).Press('y');
  WaitFor(kExit).Do([&] { afterResume = AutomaticSlotBytes(); }).Click(kExit);
  RunPlan();
  MainMenu();
  EXPECT_TRUE(plan_.empty());
  ASSERT_EQ(saved.rfind(kTyped, 0), 0u) << "the slot took the save under the typed title";
  EXPECT_EQ(iconOnResume, changed.newIcon) << "the fix-up ran on the resume";
  EXPECT_TRUE(closedOnResume == saved) << "resumed and closed at once";
  EXPECT_TRUE(afterResume == saved) << "resumed and left at once";
  char kept[kSavePathSize];
  EXPECT_FALSE(fs::exists(SavePath(kept, SAVE_GAME, 1, 0))) << "nothing kept aside";
}

}  // namespace
}  // namespace flowtest
