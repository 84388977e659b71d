// The screen walk: every battle screen opened from one registry on one small
// battle, at 640 x 480 and at 1024 x 768, each left by its own scripted exit
// and kept as a PNG artefact named after its entry. A second test reads the
// screen headers and fails for every declared screen the registry does not
// open, so a new screen cannot go unwalked.
//
// Adding a screen: one entry in Registry() (its name is the routine it
// opens; `open` queues the exit and calls the routine, most often through
// EscapeLeaves, KeysLeave or ButtonLeaves). The scan reads the headers of
// screens/ and flow/; screens of other floors join it by adding their
// folders to ScannedHeaders().
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/line_of_sight.h"
#include "flow/ally_screen.h"
#include "flow/battle_report.h"
#include "flow/battle_setup.h"
#include "flow/campaign_loop.h"
#include "flow/campaign_repair.h"
#include "flow/campaign_setup.h"
#include "flow/change_unit_screen.h"
#include "flow/formation_buy_screen.h"
#include "flow/game_flow.h"
#include "flow/long_campaign.h"
#include "flow/nation_picker.h"
#include "flow/pbem_campaigns.h"
#include "flow/user_campaign_player.h"
#include "flow/phase_menus.h"
#include "flow/player_control.h"
#include "flow/purchase_screen.h"
#include "flow/scenario_editor.h"
#include "formats/oob_texts.h"
#include "platform/display.h"
#include "platform/png_writer.h"
#include "platform/vfx.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "runtime/shell_state.h"
#include "save/recorder.h"
#include "screens/build_menu.h"
#include "screens/deploy_screen.h"
#include "screens/encyclopaedia.h"
#include "screens/encyclopaedia_pages.h"
#include "screens/fire_range_menu.h"
#include "screens/formation_details.h"
#include "screens/formation_info_screen.h"
#include "screens/help_screen.h"
#include "screens/hq_menu.h"
#include "screens/leader_editor.h"
#include "screens/map_edit_screen.h"
#include "screens/map_generator_screen.h"
#include "screens/objective_editor.h"
#include "screens/oob_entry.h"
#include "screens/opfire_filter_screen.h"
#include "screens/orders_phase.h"
#include "screens/preferences_screen.h"
#include "screens/rally_point_screen.h"
#include "screens/review_map.h"
#include "screens/season_menu.h"
#include "screens/slot_screens.h"
#include "screens/support_mission_menu.h"
#include "screens/target_screen.h"
#include "screens/unit_detail_screen.h"
#include "screens/unit_editor.h"
#include "screens/unit_info_screen.h"
#include "screens/unit_roster_screen.h"
#include "screens/way_point_screen.h"
#include "tests/support/battle_harness.h"
#include "tests/support/icon_buttons.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_env.h"
#include "ui/help_text.h"
#include "ui/map_resources.h"
#include "ui/map_view.h"
#include "ui/panes.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"
#include "world/map_objects.h"
#include "world/scenario.h"
#include "world/units.h"

namespace screenwalk {
namespace {

namespace fs = std::filesystem;

constexpr int kEscape = 27;
// Nations whose order-of-battle files the sample data holds.
constexpr int kNation0 = 7;
constexpr int kNation1 = 12;

// The battle every entry opens its screen on, as the fixture builds it.
struct Battle {
  int16_t platoon = -1, company = -1, second = -1, enemyPlatoon = -1;
  int16_t companyHq = -1, hq = -1, rifles = -1, tank = -1, enemy = -1;
};

class Walk;

struct ScreenEntry {
  // The routine the entry opens, as the headers declare it.
  const char* name;
  // Queues the scripted exit (after whatever the screen needs first) and
  // runs the screen.
  std::function<void(Walk&)> open;
  // Keys fed if the script went wrong and the screen is still running, so
  // that a broken entry fails instead of hanging; Escape when empty.
  const char* giveUpKeys = "";
  // A page drawn once, with no loop of its own and no frame presented: its
  // artefact is the drawing window.
  bool drawnOnce = false;
  // The screen's return goes on to another page (the title's closing
  // page): its artefact is the frame presented as the last step ran.
  bool pictureAtExit = false;
};

// Stands between the graphics library and the harness: the frame presented
// when the script's last step runs is the screen as the player leaves it;
// it is kept for an entry whose screen goes on to another page when left.
class LastStepPicture : public DisplayBackend {
 public:
  explicit LastStepPicture(screentest::ScreenHarness* harness) : harness_(harness), kept_(GetDisplayBackend()) {
    SetDisplayBackend(this);
  }
  ~LastStepPicture() override { SetDisplayBackend(kept_); }
  LastStepPicture(const LastStepPicture&) = delete;
  LastStepPicture& operator=(const LastStepPicture&) = delete;
  void SetMode(int width, int height, bool windowed) override { harness_->SetMode(width, height, windowed); }
  void Present(const uint8_t* pixels, int width, int height, const uint8_t* palette) override {
    const bool wasDone = harness_->ScriptDone();
    harness_->Present(pixels, width, height, palette);
    if (!wasDone && harness_->ScriptDone()) {
      kept = true;
      frame_.assign(pixels, pixels + static_cast<size_t>(width) * height);
      width_ = width;
      height_ = height;
      const uint8_t* colours = palette ? palette : VfxPalette();
      palette_.assign(colours, colours + 768);
    }
  }
  // Saves the frame presented as the last step ran below the artefacts
  // folder; false when there was none or it could not be written.
  bool Save(const std::string& fileName) const {
    if (!kept) return false;
    return WriteIndexedPng((testenv::ArtefactsDir() / fileName).string(), frame_.data(), width_, height_,
                           palette_.data());
  }
  // The kept frame shows more than one colour through its palette (a page
  // put up under an unloaded palette is one black).
  bool ShowsSomething() const {
    if (!kept || frame_.empty()) return false;
    const auto rgb = [this](uint8_t index) {
      return std::array<uint8_t, 3>{palette_[3 * index], palette_[3 * index + 1], palette_[3 * index + 2]};
    };
    const auto first = rgb(frame_[0]);
    for (const uint8_t index : frame_)
      if (rgb(index) != first) return true;
    return false;
  }
  // A frame was presented as the last step ran.
  bool kept = false;

 private:
  screentest::ScreenHarness* harness_;
  DisplayBackend* kept_;
  std::vector<uint8_t> frame_;
  std::vector<uint8_t> palette_;
  int width_ = 0, height_ = 0;
};

class Walk : public battletest::BattleTest {
 public:
  screentest::ScreenHarness& Screen() { return battle->Screen(); }
  // Frames without input, so that the screen has drawn itself before the
  // exit arrives; the mouse rests over the map, away from its scrolling
  // edges and from every button.
  screentest::ScreenHarness& Idle(int frames = 4) {
    for (int i = 0; i < frames; ++i) Screen().ThenMove(gPaneRect[0][0] + 150, gPaneRect[0][1] + 150);
    return Screen();
  }
  const Battle& b() const { return battle_; }

 protected:
  void SetUp() override {
    BattleTest::SetUp();
    const fs::path sample = testenv::SampleDataDir() / "game data";
    if (!fs::exists(sample / "graphics" / "newbut.shp")) GTEST_SKIP() << "sample data not generated";
    if (!gPoolReady) {
      ASSERT_TRUE(PoolCreate(64 * 1000 * 1000));
    }
    kept_ = fs::current_path();
    fs::current_path(folder_.path());
    std::snprintf(keptGameFolder_, sizeof keptGameFolder_, "%s", gGameFolder);
    std::snprintf(gGameFolder, sizeof gGameFolder, "%s", folder_.path().c_str());
    fs::create_directories("game data/text");
    fs::create_directories("saved games");
    fs::create_directories("scenarios");
    fs::create_directories("campaigns");
    fs::create_directories("maps");
    for (const char* d : {"graphics", "pictures", "oobs"}) fs::create_directory_symlink(sample / d, fs::path("game data") / d);
    gScreenShape = PoolFree(gScreenShape);  // the shape of another folder
    gScreenShapeName[0] = 0;
    keptShapes_ = {gMenuButtonShapes[0], gMenuButtonShapes[2], gActionMenuShape, gPzbutShape};
    for (const char* name : {"menubut1.shp", "menubut3.shp", "actmenu.shp", "pzbut.shp"}) {
      void* shape = LoadGraphicsFile(name);
      ASSERT_NE(shape, nullptr) << name;
      shapes_.push_back(shape);
    }
    gMenuButtonShapes[0] = shapes_[0];
    gMenuButtonShapes[2] = shapes_[1];
    gActionMenuShape = shapes_[2];
    gPzbutShape = shapes_[3];
    keptFonts_ = {gTqFont1, gTqFont4, gTqFont6, gFont1, gFont2, gDefaultFont};
    gTqFont1 = gTqFont4 = gTqFont6 = gFont1 = gFont2 = gDefaultFont = Screen().font();
    keptNames_ = {gIniNationNames[kNation0], gIniNationNames[kNation1]};
    gIniNationNames[kNation0] = "Russia";
    gIniNationNames[kNation1] = "Germany";
    gRecorderAvailable = 1;
    gCurrentRecChannel = -1;
    ready_ = true;
    Prepare();
  }
  void TearDown() override {
    if (ready_) {
      SetDisplayBackend(&Screen());
      for (int c = 0; c < kRecChannelCount; ++c) CloseRecChannel(c);
      gCurrentRecChannel = -1;
      gRecorderAvailable = 0;
      gMenuButtonShapes[0] = keptShapes_[0];
      gMenuButtonShapes[2] = keptShapes_[1];
      gActionMenuShape = keptShapes_[2];
      gPzbutShape = keptShapes_[3];
      for (void* shape : shapes_) PoolFree(shape);
      gScreenShape = PoolFree(gScreenShape);
      gScreenShapeName[0] = 0;
      gTqFont1 = keptFonts_[0];
      gTqFont4 = keptFonts_[1];
      gTqFont6 = keptFonts_[2];
      gFont1 = keptFonts_[3];
      gFont2 = keptFonts_[4];
      gDefaultFont = keptFonts_[5];
      gIniNationNames[kNation0] = keptNames_[0];
      gIniNationNames[kNation1] = keptNames_[1];
      gOobBufferNation = -1;  // the buffer holds this folder's file
      gEncyclopaediaMode = 0;
      gEditorMode = 0;
      gCampNum = 0;
      gDebugMode = 0;
      gQuitToMenu = 0;
      std::memset(gEmail.password, 0, sizeof gEmail.password);
      ClearHelpTexts();
      Screen().SetGiveUpKeys("");
      std::snprintf(gGameFolder, sizeof gGameFolder, "%s", keptGameFolder_);
      fs::current_path(kept_);
    }
    BattleTest::TearDown();
  }

  // A company of two platoons on side 0 (an HQ tank with a rifle squad, and
  // a tank), an enemy tank six hexes east; a leader for the HQ, an
  // objective between them, a help and a formation text to show.
  void Prepare() {
    battle->Reset(24, 24);
    battle->AddWeapon("Dummy", 1);
    gun_ = battle->AddWeapon("Main gun", 6);
    WeaponSlot& gun = battle->Weapon(gun_);
    gun.range = 20;
    gun.warhead = 3;
    gun.accuracy = 15;
    gun.penetration[AMMO_HE] = 10;
    gun.penetration[AMMO_AP] = 40;
    gun.kill[AMMO_HE] = 6;
    for (int i = 0; i < kObjectiveCount; ++i) {
      gScenario.objectiveX[i] = gScenario.objectiveY[i] = kObjectiveUnset;
      gScenario.objectiveOwner[i] = 2;
    }
    gScenario.objectiveX[0] = gScenario.objectiveY[0] = 12;
    gScenario.nation[0] = kNation0;
    gScenario.nation[1] = kNation1;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.homeEdge[0] = 0;
    gScenario.homeEdge[1] = 1;
    gScenario.mission[1] = 3;
    gScenario.turn = 1;
    gScenario.gameLength = 10;
    gScenario.visibility = 20;
    gGameMode = 2;
    gEditorMode = 0;
    gCampNum = 0;
    gCurrentSide = 0;
    Battle& w = battle_;
    w.company = battle->AddFormation(0);
    w.platoon = battle->AddFormation(0);
    w.second = battle->AddFormation(0);
    w.enemyPlatoon = battle->AddFormation(1);
    w.companyHq = Unit(0, battletest::kClassTank, 6, 10, w.company, 0, "Company HQ");
    w.hq = Unit(0, battletest::kClassTank, 8, 12, w.platoon, 0, "Able HQ");
    w.rifles = Unit(0, battletest::kClassRifles, 8, 15, w.platoon, 1, "Able rifles");
    w.tank = Unit(0, battletest::kClassTank, 9, 8, w.second, 0, "Baker tank");
    w.enemy = Unit(1, battletest::kClassTank, 14, 12, w.enemyPlatoon, 0, "Enemy tank");
    gForm[w.company].kind = 1;
    gForm[w.company].hqUnit = w.companyHq;
    gForm[w.platoon].hqUnit = w.hq;
    gForm[w.platoon].superiorHq = w.companyHq;
    gForm[w.second].hqUnit = w.tank;
    gForm[w.second].superiorHq = w.companyHq;
    gForm[w.enemyPlatoon].hqUnit = w.enemy;
    LeaderRecord& l = gLeader[w.hq];
    std::memset(&l, 0, sizeof l);
    std::snprintf(l.name, sizeof l.name, "%s", "Lt. Able");
    l.unit = w.hq;
    l.inUse = 1;
    l.rank = 3;
    l.rally = 5;
    gUnit[w.hq].leader = w.hq;
    WriteText("game data/text/help001.txt", "HELP ONE*SECOND LINE*");
    WriteText("game data/text/ft007001.txt", "FORMATION TEXT*");
    SetZoomLevel(0);
    gViewLeft = gViewTop = 0;
    ClearHelpTexts();
  }
  int16_t Unit(int side, uint8_t cls, int x, int y, int16_t formation, uint8_t member, const char* name) {
    const int16_t u = battle->AddUnit(side, cls, x, y, formation);
    std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "%s", name);
    gUnit[u].member = member;
    gUnit[u].passenger = -1;
    gUnit[u].carriedBy = -1;
    gUnit[u].speed = 20;
    if (cls == battletest::kClassTank) {
      battle->GiveWeapon(u, 0, gun_, 10, 10);
      gUnit[u].weaponActive[0] = 1;
      gUnit[u].rateOfFire = 10;
    }
    return u;
  }
  void WriteText(const std::string& path, const std::string& text) const {
    std::ofstream(folder_.path() / path, std::ios::binary) << text;
  }
  // The standard screen swapped for 1024 x 768; the harness's next reset
  // puts the standard screen back.
  static void LargeScreen() {
    gRequestedWidth = 1024;
    gRequestedHeight = 768;
    LayoutScreenPanes(0);
    CreateScreenPanes();
    DefinePane(0, gLayoutRect[0][0], gLayoutRect[0][1], gLayoutRect[0][2], gLayoutRect[0][3]);
    SetZoomLevel(gZoom);
  }

 private:
  testenv::TempDir folder_;
  fs::path kept_;
  char keptGameFolder_[sizeof gGameFolder] = {};
  std::array<const void*, 4> keptShapes_{};
  std::vector<void*> shapes_;
  std::array<const void*, 6> keptFonts_{};
  std::array<std::string, 2> keptNames_;
  bool ready_ = false;
  Battle battle_;
  int16_t gun_ = -1;
};

// A screen that returns on Escape once it has drawn itself.
std::function<void(Walk&)> EscapeLeaves(std::function<void(Walk&)> run) {
  return [run](Walk& w) {
    w.Idle().ThenKey(kEscape);
    run(w);
  };
}
// A screen that returns on a key of its own (and perhaps a confirmation).
std::function<void(Walk&)> KeysLeave(std::string keys, std::function<void(Walk&)> run) {
  return [keys, run](Walk& w) {
    for (char k : keys) w.Idle().ThenKey(k);
    run(w);
  };
}
// A screen that only its exit button leaves.
std::function<void(Walk&)> ButtonLeaves(int id, std::function<void(Walk&)> run) {
  return [id, run](Walk& w) {
    w.Idle().ThenClickButton(id);
    run(w);
  };
}
// A page drawn once, with no loop and no input of its own (mark its entry
// drawnOnce): its artefact is the drawing window as the page left it.
std::function<void(Walk&)> DrawnOnce(std::function<void(Walk&)> draw) {
  return [draw](Walk& w) { draw(w); };
}

// The title menu as the game shows it, left by its script. The title puts
// up the game's palette, which the test never loaded (all black): the
// harness's palette stands in for it meanwhile.
void RunTitle() {
  uint8_t keptPalette[sizeof gPalette];
  std::memcpy(keptPalette, gPalette, sizeof gPalette);
  std::memcpy(gPalette, VfxPalette(), sizeof gPalette);
  MainMenu();
  ClearActiveMenus();  // the game ends after its title menu
  std::memcpy(gPalette, keptPalette, sizeof gPalette);
}

// The first entry of side 0's order-of-battle file, loaded, whose class the
// test accepts; 0 when there is none.
int16_t FirstOobEntry(bool (*wanted)(int unitClass)) {
  if (!LoadOobFile(kNation0)) return 0;
  for (int16_t e = 1; e < kOobUnitEntries; ++e) {
    const OobEntry entry{e};
    if (!entry.Name().empty() && wanted(entry.Class())) return e;
  }
  return 0;
}
bool FixedWing(int unitClass) { return ClassIsFixedWing(static_cast<uint8_t>(unitClass)); }
bool GroundUnit(int unitClass) { return unitClass != 0 && !FixedWing(unitClass); }

const std::vector<ScreenEntry>& Registry() {
  static const std::vector<ScreenEntry> entries = {
      // The orders phase and what its buttons open.
      {"OrdersPhase", KeysLeave("qy", [](Walk&) { OrdersPhase(0); }), "qy"},
      {"DrawOrdersScreen", DrawnOnce([](Walk& w) { DrawOrdersScreen(0, w.b().hq); }), "", true},
      {"RedrawBattleScreen", DrawnOnce([](Walk&) {
         gCurrentSide = 0;
         RedrawBattleScreen();
       }), "", true},
      {"TargetScreen", KeysLeave("q",
                                 [](Walk& w) {
                                   // The list holds only the enemies the unit sees.
                                   UpdateSpotting(w.b().hq, SPOT_REFRESH, 1);
                                   TargetScreen(w.b().hq, ORDER_NONE);
                                 }),
       "q"},
      // Left after idle frames with the mouse on the map: the hover line
      // presents the frame after the buttons were polled, and the key that
      // comes in then must still leave.
      {"WayPointScreen", KeysLeave("q", [](Walk& w) { WayPointScreen(w.b().platoon); }), "q"},
      {"RallyPointScreen",
       EscapeLeaves([](Walk& w) {
         int16_t unit = w.b().rifles;
         RallyPointScreen(&unit);
       })},
      {"OpFireFilterScreen", EscapeLeaves([](Walk& w) { OpFireFilterScreen(w.b().hq); })},
      {"FireRangeMenu", EscapeLeaves([](Walk& w) { FireRangeMenu(w.b().hq); })},
      {"BattlePreferencesScreen", EscapeLeaves([](Walk&) { BattlePreferencesScreen(); })},
      {"PreferencesScreen", EscapeLeaves([](Walk&) { PreferencesScreen(1, 0); })},
      {"HelpScreen", ButtonLeaves(999, [](Walk&) { HelpScreen(1); })},
      {"TextHelpScreen",
       EscapeLeaves([](Walk&) { TextHelpScreen("A TOOL'S HELP", "One line.*Another line."); })},
      // Deployment and its menus.
      {"DeployScreen",
       KeysLeave("q",
                 [](Walk&) {
                   gScenario.turn = 0;
                   DeployScreen(0);
                 }),
       "q"},
      {"GetNewHqScreen", EscapeLeaves([](Walk& w) { GetNewHqScreen(w.b().rifles); })},
      {"SupportMissionMenu", EscapeLeaves([](Walk& w) { SupportMissionMenu(w.b().hq, 1); })},
      {"BuildMenu", KeysLeave("q", [](Walk&) { BuildMenu(); }), "q"},
      // Formations and units.
      {"HqMenu", EscapeLeaves([](Walk& w) { HqMenu(w.b().platoon); })},
      {"CompanyStructureScreen", EscapeLeaves([](Walk& w) { CompanyStructureScreen(w.b().platoon, 0); })},
      {"CrossAttachScreen",
       EscapeLeaves([](Walk& w) { CrossAttachScreen(w.b().second, w.b().tank, w.b().company, 0); })},
      {"UnitDetailScreen", EscapeLeaves([](Walk& w) { UnitDetailScreen(w.b().hq); })},
      {"UnitDataScreen", EscapeLeaves([](Walk& w) { UnitDataScreen(w.b().hq); })},
      {"AircraftUnitPage",
       EscapeLeaves([](Walk& w) {
         gUnit[w.b().tank].unitClass = battletest::kClassLightAircraft;
         AircraftUnitPage(w.b().tank);
       })},
      {"UnitRosterScreen", EscapeLeaves([](Walk&) { UnitRosterScreen(0, 1); })},
      {"ReviewMapScreen", KeysLeave("q", [](Walk&) { ReviewMapScreen(); }), "q"},
      // Information.
      {"FormationInfoScreen", ButtonLeaves(999, [](Walk&) { FormationInfoScreen(kNation0, 1); })},
      {"ShowUnitInfoScreen", EscapeLeaves([](Walk&) { ShowUnitInfoScreen(1, kNation0); })},
      {"EncyclopaediaScreen", ButtonLeaves(199, [](Walk&) { EncyclopaediaScreen(); })},
      {"EncyclopaediaSortScreen", EscapeLeaves([](Walk&) { EncyclopaediaSortScreen(); })},
      {"EncyclopaediaUnitPage", DrawnOnce([](Walk&) {
         const int16_t entry = FirstOobEntry(GroundUnit);
         ASSERT_NE(entry, 0) << "no ground unit in the sample file";
         gEncyclopaediaMode = 1;  // the full page, as beside the list
         EncyclopaediaUnitPage(entry, -1, 0);
       }),
       "", true},
      {"AircraftTypePage", DrawnOnce([](Walk&) {
         const int16_t entry = FirstOobEntry(FixedWing);
         ASSERT_NE(entry, 0) << "no aircraft in the sample file";
         AircraftTypePage(entry);
       }),
       "", true},
      // Editors.
      {"LeaderEditorScreen", ButtonLeaves(25, [](Walk& w) { LeaderEditorScreen(static_cast<uint16_t>(w.b().hq)); })},
      {"UnitEditorScreen", EscapeLeaves([](Walk& w) { UnitEditorScreen(w.b().hq); })},
      {"ObjectiveEditorScreen", EscapeLeaves([](Walk&) { ObjectiveEditorScreen(); })},
      {"MapEditScreen",
       [](Walk& w) {
         // Quit, then y once its question stands.
         w.Idle().ThenClickButton(26);
         w.Idle(8).ThenKey('y');
         MapEditScreen();
       },
       "y"},
      {"MapGeneratorScreen", KeysLeave("q", [](Walk&) { MapGeneratorScreen(); }), "q"},
      {"SeasonMenu", ButtonLeaves(3, [](Walk&) { SeasonMenu(); })},
      // The slots of saved games, maps and scenarios.
      {"SaveGameScreen", ButtonLeaves(kEscapeId, [](Walk&) { SaveGameScreen(0); })},
      // Its question before leaving answered yes at once.
      {"HandOverSaveScreen",
       ButtonLeaves(kEscapeId, [](Walk&) { HandOverSaveScreen(2, [](const char*) { return true; }); })},
      {"TurnFileHandOverScreen",
       ButtonLeaves(kEscapeId, [](Walk&) { TurnFileHandOverScreen([](const char*) { return true; }); })},
      {"SaveMapScreen", ButtonLeaves(kEscapeId, [](Walk&) { SaveMapScreen(); })},
      {"SaveScenarioScreen", ButtonLeaves(kEscapeId, [](Walk&) { SaveScenarioScreen(); })},
      {"TournamentSaveScreen", ButtonLeaves(kEscapeId, [](Walk&) { TournamentSaveScreen(); })},
      {"LoadMapScreen", ButtonLeaves(kEscapeId, [](Walk&) { LoadMapScreen(); })},
      {"ScenarioListScreen",
       ButtonLeaves(kEscapeId,
                    [](Walk&) {
                      int slot = -1;
                      ScenarioListScreen(&slot);
                    })},
      // Fills the menu the title polls: walked on the title, switched to the
      // saved games' list, then left by EXIT.
      {"LoadListScreen",
       [](Walk& w) {
         w.Idle().ThenClickButton(200);
         w.Idle().ThenClickButton(999);
         RunTitle();
         EXPECT_TRUE(w.Screen().PrintedContains("LOAD GAME LIST"));
       },
       "", false, true},
      // The end of the battle.
      {"BattleReport", EscapeLeaves([](Walk&) { BattleReport(); })},
      // The title, the battle's set-up and the menus between its phases.
      {"MainMenu", ButtonLeaves(999, [](Walk&) { RunTitle(); }), "", false, true},
      {"ClosingDownScreen", EscapeLeaves([](Walk&) { ClosingDownScreen(); })},
      {"BattleSetupScreen", ButtonLeaves(198, [](Walk&) { BattleSetupScreen(); })},
      {"OrdersMenu", ButtonLeaves(4, [](Walk&) {
         gScenario.turn = 1;
         OrdersMenu(0);
       })},
      {"DeployMenu", ButtonLeaves(6, [](Walk&) { DeployMenu(0); })},
      {"SetPlayerControlScreen", ButtonLeaves(199, [](Walk&) { SetPlayerControlScreen(-1); })},
      {"SetP2PasswordScreen",
       [](Walk& w) {
         // Escape, then y once the question to give up stands.
         w.Idle().ThenKey(kEscape);
         w.Idle(8).ThenKey('y');
         const uint16_t kept = gGameMode;
         SetP2PasswordScreen(0);
         gGameMode = kept;
         gQuitToMenu = 0;
       },
       "y"},
      {"PbemSecurityScreen", ButtonLeaves(2, [](Walk&) {
         const uint16_t kept = gGameMode;
         gGameMode = 2;
         PbemSecurityScreen(0);
         gGameMode = kept;
       })},
      {"ScenarioEditorSetup", ButtonLeaves(198, [](Walk&) { ScenarioEditorSetup(); })},
      // Generated campaigns.
      {"CampaignSetupScreen", ButtonLeaves(198, [](Walk&) { CampaignSetupScreen(); })},
      {"CampaignSummaryScreen", ButtonLeaves(1, [](Walk&) { CampaignSummaryScreen(0); })},
      {"SpecialBattleScreen", ButtonLeaves(1, [](Walk&) { SpecialBattleScreen(1); })},
      {"RebuildScreen", ButtonLeaves(102, [](Walk&) { RebuildScreen(); })},
      {"UserCampaignBriefingScreen",
       ButtonLeaves(kEscapeId, [](Walk&) {
         fs::create_directories("campaigns");
         std::ofstream("campaigns/U001i000.txt") << "Hold the crossroads.\n";
         UserCampaignBriefingScreen(1, 0, 5, "Start", true);
       })},
      // Turn-file campaigns.
      {"PbemCampaignsMenu", EscapeLeaves([](Walk&) { PbemCampaignsMenu(); })},
      {"PbemSlotInfoScreen", EscapeLeaves([](Walk&) { PbemSlotInfoScreen(0, 0); })},
      {"PbemCampaignSetup", ButtonLeaves(198, [](Walk&) { PbemCampaignSetup(-1, -1); })},
      // The long campaign: its set-up opens with the list, which EXIT leaves.
      {"LongCampaignListScreen", ButtonLeaves(198, [](Walk&) { LongCampaignListScreen(); })},
      {"LongCampaignSetupScreen", ButtonLeaves(198, [](Walk&) { LongCampaignSetupScreen(); })},
      // Forces and nations.
      {"PurchaseScreen", ButtonLeaves(999, [](Walk&) { PurchaseScreen(0); })},
      {"FormationBuyScreen", ButtonLeaves(4, [](Walk&) { FormationBuyScreen(0, 1); })},
      {"AllyScreen", ButtonLeaves(198, [](Walk&) { AllyScreen(0); })},
      {"PickNationScreen", ButtonLeaves(198, [](Walk&) { PickNationScreen(0); })},
      {"ChangeUnitScreen", ButtonLeaves(2099, [](Walk& w) { ChangeUnitScreen(w.b().tank); })},
  };
  return entries;
}

struct WalkCase {
  size_t entry;
  bool large;
};

class ScreenWalkTest : public Walk, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ScreenWalkTest, OpensAndLeaves) {
  const ScreenEntry& entry = Registry()[GetParam().entry];
  const bool large = GetParam().large;
  if (large) LargeScreen();
  const std::string size = large ? "1024x768" : "640x480";
  Screen().SetGiveUpKeys(entry.giveUpKeys);
  LastStepPicture picture(&Screen());
  screentest::BlankIconWatch icons;
  entry.open(*this);
  EXPECT_TRUE(icons.Blank().empty()) << entry.name << " shows picture buttons with no picture: "
                                     << ::testing::PrintToString(icons.Blank());
  EXPECT_TRUE(Screen().Errors().empty()) << Screen().Errors().front();
  EXPECT_FALSE(Screen().GaveUp()) << entry.name << " did not return on its scripted exit";
  EXPECT_TRUE(Screen().ScriptDone());
  if (!entry.drawnOnce) {
    EXPECT_TRUE(picture.kept) << "no frame was presented as the exit ran";
  }
  EXPECT_EQ(gActiveMenus, nullptr) << entry.name << " left a menu open";
  EXPECT_FALSE(Screen().Printed().empty()) << entry.name << " printed nothing";
  fs::create_directories(testenv::ArtefactsDir() / "screen_walk");
  const std::string file = "screen_walk/" + std::string(entry.name) + "_" + size + ".png";
  if (entry.pictureAtExit) {
    EXPECT_TRUE(picture.ShowsSomething()) << entry.name << " was left on a blank screen";
    EXPECT_TRUE(picture.Save(file)) << file;
  } else {
    EXPECT_FALSE(Screen().SaveFrame(file).empty());
  }
}

std::vector<WalkCase> AllCases() {
  std::vector<WalkCase> cases;
  for (size_t i = 0; i < Registry().size(); ++i)
    for (bool large : {false, true}) cases.push_back({i, large});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Registry, ScreenWalkTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                           return std::string(Registry()[info.param.entry].name) +
                                  (info.param.large ? "_1024x768" : "_640x480");
                         });

// --- Discovery: the screens the source declares ---

// The headers read for screen entry routines. Later screens of the set-up
// and campaign floors go here (flow/*.h) once the registry opens them.
std::vector<fs::path> ScannedHeaders() {
  const fs::path root = HEXMARCH_SOURCE_ROOT;
  std::vector<fs::path> headers;
  for (const char* folder : {"screens", "flow"})
    for (const auto& e : fs::directory_iterator(root / folder))
      if (e.path().extension() == ".h") headers.push_back(e.path());
  std::sort(headers.begin(), headers.end());
  return headers;
}

// Screens whose names do not end in Screen or Menu: a new one of those is
// added here as well as to the registry.
constexpr const char* kAlsoScreens[] = {"OrdersPhase", "BattleReport", "AircraftUnitPage", "EncyclopaediaUnitPage",
                                        "AircraftTypePage", "ScenarioEditorSetup", "PbemCampaignSetup"};

// Routines the scan finds that open no screen of their own, each with why.
struct Exclusion {
  const char* name;
  const char* why;
};
constexpr Exclusion kExclusions[] = {
    {"ReopenMenu", "reopens a toolkit menu keeping the pending input; not a screen"},
    {"RunNationFlagScreen", "the loop AllyScreen and PickNationScreen share; walked through them"},
};

// Declarations at the start of a line: a return type, then the name.
std::set<std::string> DeclaredScreens(const fs::path& header) {
  static const std::regex declaration(R"(^(?:inline\s+)?[A-Za-z_][\w:<>]*\s*\*?\s+\*?([A-Za-z_]\w*)\s*\()");
  std::set<std::string> names;
  std::ifstream in(header);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, declaration)) continue;
    const std::string name = m[1];
    const auto endsWith = [&](const char* tail) {
      const size_t n = std::strlen(tail);
      return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
    };
    const bool listed = std::any_of(std::begin(kAlsoScreens), std::end(kAlsoScreens),
                                    [&](const char* s) { return name == s; });
    if (endsWith("Screen") || endsWith("Menu") || listed) names.insert(name);
  }
  return names;
}

TEST(ScreenRegistry, EveryDeclaredScreenHasAnEntry) {
  std::set<std::string> declared;
  for (const fs::path& header : ScannedHeaders()) {
    ASSERT_TRUE(fs::exists(header)) << header;
    for (const std::string& name : DeclaredScreens(header)) declared.insert(name);
  }
  // The scan finds what it must: a screen of each kind of name.
  for (const char* known : {"DeployScreen", "HqMenu", "BattleReport", "ReopenMenu"})
    EXPECT_EQ(declared.count(known), 1u) << "the scan missed " << known;

  std::set<std::string> covered;
  for (const ScreenEntry& e : Registry()) covered.insert(e.name);
  for (const Exclusion& x : kExclusions) covered.insert(x.name);
  std::string missing;
  for (const std::string& name : declared)
    if (!covered.count(name)) missing += " " + name;
  EXPECT_EQ(missing, "") << "screens with no entry in the screen walk's registry";
}

TEST(ScreenRegistry, EntriesAndExclusionsNameDeclaredRoutinesOnce) {
  std::set<std::string> declared;
  for (const fs::path& header : ScannedHeaders())
    for (const std::string& name : DeclaredScreens(header)) declared.insert(name);
  std::set<std::string> seen;
  for (const ScreenEntry& e : Registry()) {
    EXPECT_TRUE(seen.insert(e.name).second) << "two entries named " << e.name;
    EXPECT_EQ(declared.count(e.name), 1u) << e.name << " is declared by no scanned header";
  }
  for (const Exclusion& x : kExclusions) {
    EXPECT_TRUE(seen.insert(x.name).second) << x.name << " both walked and excluded";
    EXPECT_EQ(declared.count(x.name), 1u) << "stale exclusion " << x.name;
  }
}

}  // namespace
}  // namespace screenwalk
