/*
 * Runs a campaign. CampaignLoop opens a new one through OpenCampaign unless
 * gScenario.campaignStarted says one is under way, then fights one battle per pass, with
 * gScenario.phase deciding where a pass picks up. PHASE_NEW sets up the enemy, missions, map and
 * purchases; the deploy phases deploy side 0 by menu, then side 1 by the computer; the turn phases
 * alternate both sides until CheckBattleEnd stops them; PHASE_ENDED goes straight to tidying up.
 * After each battle the result is scored and saved, the seed is derived from the kept state, and
 * either a special battle follows or the calendar advances. The loop stops once the year holds the
 * end mark or a commander is lost.
 */
#include "flow/campaign_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/computer_deploy.h"
#include "ai/computer_purchase.h"
#include "ai/computer_turn.h"
#include "ai/opening_fire.h"
#include "battle/end_of_phase.h"
#include "battle/spotting_runs.h"
#include "flow/battle_flow.h"
#include "flow/battle_score.h"
#include "flow/campaign_repair.h"
#include "flow/campaign_setup.h"
#include "flow/phase_menus.h"
#include "flow/purchase_screen.h"
#include "mapgen/generator.h"
#include "mapgen/generator_vars.h"
#include "mapgen/locations.h"
#include "mapgen/map_features.h"
#include "platform/sal.h"
#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "screens/armour_panels.h"
#include "screens/auto_save.h"
#include "screens/battle_experience.h"
#include "screens/hover_help.h"
#include "screens/line_up.h"
#include "save/user_campaign.h"
#include "screens/slot_screens.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/shell_services.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/toolkit.h"
#include "world/hex_occupancy.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/units.h"

// Set when a kind 1 special battle is drawn; CampaignLoop then shows its screen after digging in,
// before the turns.
uint8_t gSpecialBattlePending = 0;

namespace {

constexpr int kCursorArrowKind = 0;
constexpr int kCursorHourglassKind = 2;
// A year beyond any date the calendar reaches (it ends a campaign past year 120). Stored in
// gScenario.year, it marks the campaign as over.
constexpr int kCampaignOverYear = 121;
constexpr int kMaxAllowance = 65535;

// The mission values also index the tables in SupportAllowance and EnemyAllowance.
enum Mission : uint8_t { kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3 };

const char* const kResultWords[5] = {"decisive defeat", "marginal defeat", "draw", "marginal victory",
                                     "decisive victory"};

uint16_t Clamp16(int64_t value) {
  if (value < 0) return 0;
  return static_cast<uint16_t>(value > kMaxAllowance ? kMaxAllowance : value);
}

// Three portraits per row; any such table serves.
int PortraitOf(int row, int column) { return 11200 + row * 3 + column; }

void DrawSideEnemyNation(bool koreaRule) {
  // The enemy is the campaignNations entry that RollDie(3) picks; with the rule on and the date
  // inside InDateWindow(6, 50, 10, 50), nation 14 is replaced by 19 when any of entries 1..3 holds
  // 19.
  int16_t nation = gScenario.campaignNations[RollDie(3)];
  if (koreaRule && InDateWindow(6, 50, 10, 50) && nation == 14) {
    for (int e = 1; e <= 3; ++e)
      if (gScenario.campaignNations[e] == 19) nation = 19;
  }
  // An entry outside 0..99 becomes nation 0.
  gScenario.nation[1] = static_cast<uint8_t>(nation >= 0 && nation < 100 ? nation : 0);
}

void ChooseVisibility() {
  // The highest of three draws, so higher values come up more often: a 0 needs all three draws to
  // be 0.
  int best = RandomBelow(6);
  for (int i = 0; i < 2; ++i) {
    const int v = RandomBelow(6);
    if (v > best) best = v;
  }
  gVisibilityChoice = static_cast<uint8_t>(best);
}

void GenerateCampaignMap() {
  gScenario.wind = static_cast<uint8_t>(RandomBelow(6));
  AssignHomeEdges();
  ClearCampaignMap();
  gScenario.scenarioBattle = 0;
  GenerateLocationMap(gScenario.locationId);
  SetMouseCursor(kCursorArrowKind);
}

// The opening of a new campaign; false when the player left the set-up or
// the opening purchase.
bool OpenCampaign() {
  // Both sides' formations and units are emptied first, so nothing from an earlier game enters the
  // new campaign.
  ResetSideFormations(0);
  ResetSideFormations(1);
  ResetSideUnits(0);
  ResetSideUnits(1);
  gGameMode = 1;
  gCampNum = 1;
  gBattleAbandoned = 0;
  // Air control is saved and zeroed for the set-up and the opening purchase, then restored on both
  // ways out.
  const uint8_t air[2] = {gAirControl[0], gAirControl[1]};
  gAirControl[0] = gAirControl[1] = 0;
  gCamp = 1;
  gSpent = 0;
  gMineBuy = 0;
  gMoney = 0;
  gScenario.battlesFought = 0;
  gScenario.landingBattle = 0;
  gAbortFlag = 0;
  // Leaving the set-up returns before any campaign total is touched.
  if (!CampaignSetupScreen()) return false;

  gScenario.nation[0] = static_cast<uint8_t>(gScenario.campaignNations[0]);
  std::memset(gScenario.menLostTotal, 0, sizeof gScenario.menLostTotal);
  std::memset(gScenario.lossesTotal, 0, sizeof gScenario.lossesTotal);
  std::memset(gScenario.resultCount, 0, sizeof gScenario.resultCount);
  gSpecialBattle = 0;
  gPresetUrban = 0;
  gWideRiver = 0;
  gBeach = 0;
  std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
  DrawSideEnemyNation(true);
  ChooseCampaignMissions();
  // Cleared again after the missions: ChooseCampaignMissions may set a special battle, and the
  // opening battle never gets one.
  gSpecialBattle = 0;
  gSpecialBattlePending = 0;
  ChooseVisibility();
  ChooseBattleLocation();

  // The opening allowance grows 50 points for each year past 46. A start in year 50 gives
  // RandomBelow(250) + 200 + 450, unless the PREF_POINT0 preference replaces it.
  gAllowed = OpeningPoints(static_cast<uint16_t>(RandomBelow(250) + (gScenario.campaignStart[1] - 46) * 50 + 450));
  BuyCommandFormation(0);
  if (!PurchaseScreen(0)) {
    gAirControl[0] = air[0];
    gAirControl[1] = air[1];
    return false;
  }
  // campaignStarted lets CampaignLoop skip the opening when it resumes a campaign.
  gScenario.campaignStarted = 1;
  gScenario.phase = PHASE_NEW;
  gAirControl[0] = air[0];
  gAirControl[1] = air[1];
  return true;
}

// Phase PHASE_NEW: the next battle's enemy, missions, ground and forces.
// False when the player left the purchase.
bool SetUpCampaignBattle() {
  // Fifteen turns plus two draws from RandomBelow(4); PrepareCampaignBattleGround then adds the
  // map's extra turns.
  gScenario.gameLength = static_cast<uint8_t>(15 + RandomBelow(4) + RandomBelow(4));
  gPresetUrban = 0;
  gScenario.turn = 0;
  std::memset(gLocationNameOverride, 0, sizeof gLocationNameOverride);
  // For the first battle, or when a special battle follows, the enemy, missions, visibility and
  // location already chosen are kept.
  if (gScenario.battlesFought > 0 && gSpecialBattle == 0) {
    DrawSideEnemyNation(false);
    ChooseCampaignMissions();
    ChooseVisibility();
    ChooseBattleLocation();
    RepairCoreUnits();
    bool refit = true;
    // A special battle drawn with the missions is offered here. Answering 2 drops it and rebuilds
    // the screen for a refit; any other answer keeps it and skips the rebuild.
    if (gSpecialBattle != 0) {
      refit = SpecialBattleScreen(gSpecialBattle) == 2;
      if (refit) {
        gSpecialBattle = 0;
        gSpecialBattlePending = 0;
      }
    }
    if (refit) RebuildScreen();
  }
  return PrepareCampaignBattleGround();
}

void FightTurns() {
  do {
    if (gScenario.phase == PHASE_TURN_SIDE0) {
      // Turn 0 runs the opening passes first, and they set the turn to 1.
      if (gScenario.turn == 0) {
        KeepOpeningPassesResumePoint();
        gViewSide = 0;
        CampaignOpeningPasses();
      }
      // Side 0's phase fails only when the turn is above 98; the battle is then marked abandoned,
      // and CampaignLoop leaves the campaign.
      if (!CampaignSide0Phase()) {
        gBattleAbandoned = 1;
        break;
      }
    }
    // Side 1 plays in the same pass as side 0: one pass is one turn.
    if (gScenario.phase == PHASE_TURN_SIDE1) CampaignSide1Phase();
    // The turn stops counting at 99.
    if (gScenario.turn < 99) ++gScenario.turn;
  } while (CheckBattleEnd());
}

// The end mark is tested by CampaignLoop's while and by the summary's date line.
void EndCampaign() { gScenario.year = kCampaignOverYear; }

}  // namespace

// In game mode 3, side 0 gives orders only while the player interrupts; in every other mode it
// always does.
bool SideZeroGivesOrders() { return gGameMode != 3 || gPlayerInterrupt != 0; }

void CampaignOpeningPasses() {
  SendAirUnitsOffMap();
  PlanOpeningFireMissions(0);
  PlanOpeningFireMissions(1);
  PresentScreen();
  EndOfPhase(0);
  EndOfPhase(1);
  gScenario.turn = 1;
}

bool CampaignSide0Phase() {
  // Resumed as this phase was carried out: the orders were given then.
  const bool ordersGiven = ResumesInto(RULES_SIDE0_PHASE);
  if (SideZeroGivesOrders() && !ordersGiven) OrdersMenu(0);
  if (gScenario.turn > 98) return false;
  // The phase resumes from its start, the orders before it spent and its
  // rolls as they would have been.
  RefreshResumePoint(RULES_SIDE0_PHASE);
  ComputerTurn(0);
  EndOfPhase(0);
  gScenario.phase = PHASE_TURN_SIDE1;
  return true;
}

void CampaignSide1Phase() {
  ResumesInto(RULES_SIDE1_PHASE);
  RefreshResumePoint(RULES_SIDE1_PHASE);
  ComputerTurn(1);
  EndOfPhase(1);
  gScenario.phase = PHASE_TURN_SIDE0;
}

// Drawn points are used only while the preference is 0; StartCampaignPass zeroes it at each pass,
// after OpenCampaign has read it.
uint16_t OpeningPoints(uint16_t drawn) {
  // The preference is an unsigned word: 32768..65000 count as well.
  const uint16_t preferred = static_cast<uint16_t>(gPref[PREF_POINT0]);
  return preferred > 0 ? preferred : drawn;
}

int UserCampaignBand(int32_t score, const int16_t packedLevels[5]) {
  // Both tables live in packed records: copy them out before reading.
  int16_t levels[5];
  std::memcpy(levels, packedLevels, sizeof levels);
  if (levels[0] != 0 || levels[1] != 0 || levels[2] != 0 || levels[3] != 0) {
    int band = 0;
    while (band < 4 && score >= levels[band]) ++band;
    return band;
  }
  // Levels the author never set: the band follows the battles' results, their
  // mean level rounded (decisive defeat -2 .. decisive victory 2).
  int16_t r[5][2];
  std::memcpy(r, gScenario.resultCount, sizeof r);
  const int32_t battles = r[0][0] + r[1][0] + r[2][0] + r[3][0] + r[4][0];
  // twice is twice the sum of the result levels, so comparing it with multiples of the battles
  // rounds their mean at the halves. One decisive victory, two draws and one marginal defeat sum
  // to 1, so twice is 2 over 4 battles, which lies within -4..4 and gives band 2.
  const int32_t twice = 2 * (2 * r[4][0] + r[3][0] - r[1][0] - 2 * r[0][0]);
  // With no battles counted the band is the draw.
  if (battles <= 0) return 2;
  if (twice <= -3 * battles) return 0;
  if (twice < -battles) return 1;
  if (twice <= battles) return 2;
  if (twice < 3 * battles) return 3;
  return 4;
}

void AdvanceCampaignCalendar() {
  // dateStep is in hundredths of a month; each full 100 moves one month, December rolling into
  // January of the next year. A step of 50 moves one month every second battle.
  gScenario.dateRemainder = static_cast<int16_t>(gScenario.dateRemainder + gScenario.dateStep);
  while (gScenario.dateRemainder >= 100 && gScenario.year < kCampaignOverYear) {
    gScenario.dateRemainder = static_cast<int16_t>(gScenario.dateRemainder - 100);
    int month = gScenario.month + 1, year = gScenario.year;
    if (month > 12) {
      month = 1;
      ++year;
    }
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year);
    const int endMonth = gScenario.campaignEnd[0], endYear = gScenario.campaignEnd[1];
    // Passing the campaign's end month, or year 120, ends the campaign; the end mark then stops
    // the while loop.
    if (year > endYear || year > 120 || (year == endYear && month > endMonth)) EndCampaign();
  }
  // Reaching the set number of battles ends the campaign whatever the date.
  if (gScenario.battlesFought >= gScenario.campaignBattles) EndCampaign();
}

void ResetCampaignPresets() {
  gPresetBeach = 0;
  gPresetUrban = 0;
  gBeach = 0;
  gWideRiver = 0;
  gRandomRiver = 0;
  std::memset(gLocationNameOverride, 0, 30);
}

void ClearCampaignMap() { ClearMapTerrain(); }

// The battle cycle's pieces that the long campaign runs too.

bool PrepareCampaignBattleGround() {
  AllocateAirControl();
  SetMouseCursor(kCursorHourglassKind);
  // The map's extra turns are added to the length drawn in SetUpCampaignBattle.
  gScenario.gameLength = static_cast<uint8_t>(gScenario.gameLength + ExtraTurnsForMap(gScenario.locationId));
  GenerateCampaignMap();
  gMineBuy = 0;
  if (!CampaignBattlePurchase(false)) return false;
  // CampaignBattlePurchase zeroes gMineBuy before the enemy buys, so it holds side 1's mines here.
  gMineBuy2[1] = static_cast<int16_t>(gMineBuy);
  SetMouseCursor(kCursorHourglassKind);
  LineUpSides(-1);
  RebuildHexUnitCount(-1);
  SetMouseCursor(kCursorArrowKind);
  // The pass then continues in DeployCampaignSides, which runs this phase first.
  gScenario.phase = PHASE_DEPLOY_SIDE1;
  return true;
}

void StartCampaignPass() {
  SalServeMessages();
  MarkMiniMapDirty();
  gPref[PREF_POINT0] = 0;
  gPref[PREF_POINT1] = 0;
}

// Each step moves the phase on, so a pass resumed in PHASE_DEPLOY_SIDE0 skips side 0's deployment.
// A turn above 98 after a deployment returns false and leaves the phase as it was, so a resumed
// pass repeats that deployment.
bool DeployCampaignSides() {
  if (gScenario.phase == PHASE_DEPLOY_SIDE1) {
    gScenario.turn = 0;
    gScenario.deployMark = 0;
    gCurrentSide = 0;
    DeployMenu(0);
    if (gScenario.turn > 98) return false;
    gScenario.phase = PHASE_DEPLOY_SIDE0;
  }
  if (gScenario.phase == PHASE_DEPLOY_SIDE0) {
    gScenario.turn = 0;
    gScenario.deployMark = 0;
    DeployComputerSide(1);
    if (gScenario.turn > 98) return false;
    gScenario.phase = PHASE_TURN_SIDE0;
  }
  return true;
}

void SeedBetweenBattles() {
  // FNV-1a over the header and what the kept units carry out of the battle;
  // nothing here changes between the save at the battle's end and this call.
  uint32_t hash = 2166136261u;
  const auto mix = [&hash](const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  };
  const ScenarioHeader header = gScenario;
  mix(&header, sizeof header);
  for (int u = 0; u < UnitLoopBound(); ++u) {
    const UnitRecord& r = gUnit[u];
    if (!r.inUse) continue;
    // The unit's slot goes in as two bytes, so units in different slots with the same fields hash
    // differently.
    const uint8_t bytes[] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), r.side, r.men,
                             r.experience, r.morale, r.status, r.coreUnit};
    mix(bytes, sizeof bytes);
    const int16_t damage = r.damage;
    const uint16_t entry = r.oobEntry;
    mix(&damage, sizeof damage);
    mix(&entry, sizeof entry);
  }
  // The seed depends only on the kept state, so a campaign reloaded from the save at a battle's
  // end draws the same rolls afterwards.
  RandomSeed(hash);
}

void TidyUpCampaignBattle() {
  // Seeding comes first, before the tidy-up, experience and repairs change the units it hashes.
  SeedBetweenBattles();
  gScenario.phase = PHASE_NEW;
  EndBattleTidyUp();
  ClearBattlefield();
  ApplyBattleExperience();
  RepairCoreUnits();
  ++gScenario.battlesFought;
}
void FightCampaignTurns() { FightTurns(); }

void ChooseCampaignMissions() {
  gSpecialBattlePending = 0;
  // Side 0's force value; each of 35000, above 40000 and above 50000 pushes the roll up by 10.
  const int32_t v = ForceValue(0);
  gWideRiver = 0;
  gPresetWideRiver = 0;
  const int year = gScenario.year;
  const int s0 = gScenario.nation[0], s1 = gScenario.nation[1];
  const auto in = [](int n, std::initializer_list<int> list) {
    for (int x : list)
      if (x == n) return true;
    return false;
  };
  // b is a bias from the pairing of the two nations and the year; the first rule that matches
  // wins.
  int b = 0;
  if ((s0 == 11 && in(s1, {70, 22})) || (s0 == 7 && s1 == 45 && year == 82) ||
      (in(s0, {12, 13, 15}) && in(s1, {72, 50, 58})) || (s0 == 6 && s1 == 50))
    b = 55;
  else if (year == 91 && s1 == 17 && RollDie(10) > 1)
    b = 45;
  else if (in(s0, {12, 13, 15}) && s1 == 23)
    b = 45;
  else if (s0 == 45 && s1 == 7 && year == 82)
    b = -50;
  else if (in(s0, {23, 26}))
    b = -30;
  else if (in(s0, {72, 50, 58, 70, 8, 22, 81, 56}))
    b = -40;
  else if (in(s0, {52, 86}))
    b = 35;
  else if (in(s1, {22, 70, 8, 81, 56, 50, 58, 72, 53, 47, 26}))
    b = 20;
  else if (InDateWindow(10, 50, 12, 50) && s1 == 14)
    b = -10;

  int r = RandomBelow(100) + b;
  if (v >= 35000) r += 10;
  if (v > 40000) r += 10;
  if (v > 50000) r += 10;
  // The first battle's floor of 33 lands at least in both sides advancing.
  if (gScenario.battlesFought == 0 && r < 33) r = 33;

  const auto missions = [](uint8_t m0, uint8_t m1) {
    gScenario.mission[0] = m0;
    gScenario.mission[1] = m1;
  };
  // Above 85 is assault against defend, 66..85 advance against delay, 31..65 both advance, 16..30
  // delay against advance, and below 16 defend against assault.
  if (r > 85) {
    missions(kAssault, kDefend);
    // Each bracket may also set a special battle, only when none is set yet. Kind 1 is also marked
    // pending; the wide river comes only in campaigns 1 and 4.
    if (RollDie(100) <= 30 && gSpecialBattle == 0) {
      gSpecialBattle = 2;
    } else if (RollDie(100) <= 9 && (gCampNum == 1 || gCampNum == 4)) {
      gWideRiver = 1;
      gRandomRiver = 0;
    }
  } else if (r >= 66) {
    missions(kAdvance, kDelay);
    if (RollDie(100) <= 20 && gSpecialBattle == 0) gSpecialBattle = 2;
  } else if (r >= 31) {
    missions(kAdvance, kAdvance);
    if (RollDie(100) <= 10 && gSpecialBattle == 0) {
      gSpecialBattle = 2;
    } else if (RollDie(100) <= 10 && gSpecialBattle == 0) {
      gSpecialBattle = 1;
      gSpecialBattlePending = 1;
    }
  } else {
    if (r >= 16)
      missions(kDelay, kAdvance);
    else
      missions(kDefend, kAssault);
    if (RollDie(100) <= 20 && gSpecialBattle == 0) {
      gSpecialBattle = 1;
      gSpecialBattlePending = 1;
    }
  }
  // A beach preset cancels any special battle and the wide river.
  if (gPresetBeach == 1) {
    gSpecialBattle = 0;
    gSpecialBattlePending = 0;
    gWideRiver = 0;
  }
}

// With difficulty 0, v 20000 and side 0 advancing against a delay, a is 2000, then 4000 after the
// tenths, plus RandomBelow(150).
uint16_t SupportAllowance(int32_t v) {
  const int d = gScenario.difficulty;
  const int m = d == -1 ? 1750 : d == -2 ? 2000 : d == -3 ? 2500 : 1500;
  // Tenths by side 0's mission: assault 2.5 times, advance 2, delay 0.5, defend 0.4. They are
  // skipped when both sides advance.
  static const int kSupportTenths[4] = {25, 20, 5, 4};
  const int m0 = gScenario.mission[0] & 3, m1 = gScenario.mission[1] & 3;
  const bool attacks = m0 == kAssault || m0 == kAdvance;
  int64_t a = v / 10;
  if (a < 200) a = 200;
  a += 2 * gScenario.resultCount[4][0] + gScenario.resultCount[3][0];
  if (gSpecialBattle == 1 || gSpecialBattle == 2) a /= 2;
  if (!(m0 == kAdvance && m1 == kAdvance)) a = a * kSupportTenths[m0] / 10;
  if (attacks) {
    if (gBeach)
      a += 3000;
    else if (gWideRiver)
      a += 1500;
  }
  if (m0 == kAssault) a += 3000 + RandomBelow(1000);
  // When the enemy delays or defends, support is at least m, which the difficulties below 0 raise.
  if ((m1 == kDelay || m1 == kDefend) && a < m) a = m;
  if (d < 0 && d >= -3) a += 100 * -d;
  a += RandomBelow(150);
  const int least = attacks ? m / 2 : m / 3;
  if (a < least) a = least;
  // A defender above 26000, or a delayer above 32500, before or after the support, gets no support
  // at all.
  if ((m0 == kDefend && (v > 26000 || v + a > 26000)) || (m0 == kDelay && (v > 32500 || v + a > 32500))) a = 0;
  // A user campaign's node bounds it (or, negative, sets it).
  const int node = gScenario.campaignNode;
  if (gCampNum == 3 && node >= 0 && node < kUserCampaignNodes) {
    const int64_t s = UserCampaign().nodeSupportPoints[node];
    const int64_t size = s < 0 ? -s : s;
    // A positive node value caps the support at it, a negative one sets the support to its size,
    // and zero leaves the support as it is.
    if (s != 0 && size < a)
      a = size;
    else if (s < 0)
      a = size;
  }
  return Clamp16(a);
}

uint16_t EnemyAllowance(int32_t w) {
  static const int kEnemyTenths[4] = {27, 20, 5, 4};
  const int m0 = gScenario.mission[0] & 3, m1 = gScenario.mission[1] & 3;
  // With both sides advancing the enemy gets w itself; otherwise tenths by its mission, so a
  // delaying enemy against w 20000 gets 10000.
  int64_t e = (m0 == kAdvance && m1 == kAdvance) ? w : static_cast<int64_t>(w) * kEnemyTenths[m1] / 10;
  if (e < 150) e = 150;
  if (m1 == kDefend) e += 50;
  if (m1 == kAssault || m1 == kAdvance) {
    if (gBeach)
      e += 100;
    else if (gWideRiver)
      e += 50;
  }
  return Clamp16(e);
}

bool CampaignBattlePurchase(bool sideZeroOnly) {
  // Side 1 is emptied first, so each battle's enemy is bought anew.
  ResetSideFormations(1);
  ResetSideUnits(1);
  const int32_t v = ForceValue(0);
  gCurrentSide = 0;
  gSpent = 0;
  gCamp = 2;
  gAllowed = SupportAllowance(v);
  gMineBuy = 0;
  const bool bought = PurchaseScreen(0);
  gMineBuy2[0] = static_cast<int16_t>(gMineBuy);
  // When the player leaves the purchase, or only side 0 buys, no enemy is bought and gCamp returns
  // to 1.
  if (!bought || sideZeroOnly) {
    gCamp = 1;
    return bought;
  }
  // ForceValue(0) is read again after side 0's purchase.
  gAllowed = EnemyAllowance(ForceValue(0));
  gSpent = 0;
  if (gPref[PREF_POINT1] > 0) gAllowed = static_cast<uint16_t>(gPref[PREF_POINT1]);
  gMineBuy = 0;
  // The enemy is bought for this battle alone, as the support was: bought
  // as campaign core it would be kept, remounted and outlive the battle.
  ComputerBuysForSide(1);
  gCamp = 1;
  return true;
}

bool ChooseSpecialBattle() {
  // A special battle just fought is cleared and never followed by another, so the calendar then
  // advances.
  if (gSpecialBattle > 0) {
    gSpecialBattle = 0;
    gScenario.specialBattle = 0;
    return false;
  }
  const int d = gScenario.difficulty;
  if (d <= 0) {
    gSpecialBattle = 0;
    gScenario.specialBattle = 0;
    return false;
  }
  // Only a difficulty above 0 draws one: 12 in 100 at 1, 15 at 2, 10 above.
  const int chance = 10 + (d == 1 ? 2 : d == 2 ? 5 : 0);
  if (RandomBelow(100) >= chance) return false;
  gSpecialBattle = RandomBelow(100) < 40 ? 1 : 2;
  gScenario.specialBattle = static_cast<uint8_t>(gSpecialBattle);
  // Declining returns false, so CampaignLoop advances the calendar; accepting returns true and the
  // date stays.
  if (SpecialBattleScreen(gSpecialBattle) == 2) {
    gSpecialBattle = 0;
    gScenario.specialBattle = 0;
    return false;
  }
  if (gSpecialBattle == 1) {
    gScenario.mission[0] = kDelay;
    gScenario.mission[1] = kAdvance;
  } else {
    gScenario.mission[0] = kAdvance;
    gScenario.mission[1] = kDelay;
  }
  return true;
}

int SpecialBattleScreen(int number) {
  // Any other number clears the special battle and returns 1 without a screen.
  if (!((number >= 1 && number <= 9) || number == 99)) {
    gSpecialBattle = 0;
    gSpecialBattlePending = 0;
    return 1;
  }
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  ClearActiveMenus();
  ClearHelpTexts();
  gCurrentPane = 5;
  void* lcd = LoadGraphicsFile("BIGLCD2.Shp");
  if (lcd && gPane[5]) DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
  char path[48];
  // Number 2 reads scenarios\spec02.txt.
  std::snprintf(path, sizeof path, "scenarios\\spec%.2d.txt", number);
  ShowTextFile(path, 120 + dx, 90 + dy, 520 + dx, 340 + dy, 0, 0);
  SetTitleBarPane(dx + 66, dy + 4, dx + 572, dy + 20);
  Menu menu;
  OpenMenu(&menu, 124, 378, -1, "");
  ActivateMenu(&menu);
  SetMessageInk(118);
  PrintAt(260, 50, "SPECIAL BATTLE");
  // Every variant is told on the screen itself, whatever the text file
  // holds (the sample data has none): with no file, a counter-attack or a
  // lost commander showed an empty panel.
  SetMessageInk(14);
  if (number == 2) {
    PrintAt(124, 346, "Attack: fight the enemy now, on the same ground, without refit.");
    PrintAt(124, 358, "Don't attack: refit your forces first, then fight the next battle.");
    AddShapeButtonText(&menu, 1, 270, 390, gMenuButtonShapes[0], 5, "%s", "Attack");
    SetHelpText(1, "Attack now without refit");
    AddShapeButtonText(&menu, 2, 270, 420, gMenuButtonShapes[0], 5, "%s", "Don't attack");
    SetHelpText(2, "Refit your forces");
  } else {
    if (number == 1) {
      PrintAt(124, 346, "Counter-attack: the enemy strikes back at once, on the same ground.");
      PrintAt(124, 358, "Hold it off with the forces you have: there is no refit first.");
    } else if (number == 99) {
      PrintAt(124, 346, "Your commander has been lost: the campaign ends here.");
    } else {
      PrintAt(124, 346, "The next battle is fought at once, on the same ground, without refit.");
    }
    AddShapeButtonText(&menu, 1, 270, 420, gMenuButtonShapes[0], 5, "%s", "Continue");
    SetHelpText(1, number == 99 ? "See the campaign's final record" : "Fight the next battle");
  }
  SetMessageInk(10);
  PumpAndPresentPane(5);
  int16_t id;
  do {
    id = WaitShowingHelp();
  } while (id != 1 && id != 2);
  CloseMenu(&menu);
  ClearActiveMenus();
  PoolFree(lcd);
  TileBackground(0);
  return id;
}

void CampaignSummaryScreen(int final) {
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  ClearActiveMenus();
  ClearHelpTexts();
  // Decisive victories score 3, marginal ones 2 and draws 1: two decisive, one marginal and one
  // draw score 9.
  int32_t score = 3 * gScenario.resultCount[4][0] + 2 * gScenario.resultCount[3][0] + gScenario.resultCount[2][0];
  const CampaignHeader& user = UserCampaign();
  // A user campaign adds its money divided by victoryLevels[4], with the divisor capped at 9999.
  if (gCampNum == 3 && user.victoryLevels[4] > 0) {
    const int divisor = user.victoryLevels[4] > 9999 ? 9999 : user.victoryLevels[4];
    score += gMoney / divisor;
  }
  gCurrentPane = 5;
  void* lcd = LoadGraphicsFile("biglcd2.shp");
  if (lcd && gPane[5]) DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
  SetMessageInk(14);
  if (final) {
    PrintAt(250, 95, "THE CAMPAIGN IS FINISHED !!");
    PrintAt(259, 105, "Here is your final score:");
  } else {
    PrintAt(268, 95, "CAMPAIGN SUMMARY\n");
    // Once the calendar has run out the year holds the end mark, not a date.
    if (gScenario.year >= kCampaignOverYear) {
    } else if (gScenario.year < 100) {
      PrintAt(288, 105, "Date: %d/19%.2d\n", gScenario.month, gScenario.year);
    } else {
      PrintAt(288, 105, "Date: %d/20%.2d\n", gScenario.month, gScenario.year - 100);
    }
  }
  SetMessageInk(13);
  static const char* const kLabels[6] = {"Decisive Defeats",   "Marginal Defeats",   "Drawn Battles",
                                         "Marginal Victories", "Decisive Victories", "Battles Fought"};
  for (int i = 0; i < 6; ++i) {
    const int figure = i < 5 ? gScenario.resultCount[i][0] : gScenario.battlesFought;
    PrintAt(230, 144 + 10 * i, "%s", kLabels[i]);
    PrintAt(400, 144 + 10 * i, "%d", figure);
  }
  PrintAt(230, 245, "Campaign Score");
  PrintAt(350, 245, "%d", static_cast<int>(score));
  PrintAt(230, 255, "Last Result:");
  const int level = gScenario.result[0];
  // The last result is clamped to -2..2 before it indexes the words.
  PrintAt(330, 255, "%s", kResultWords[(level < -2 ? -2 : level > 2 ? 2 : level) + 2]);
  if (final && gCampNum == 3) {
    static const char* const kBands[5] = {"- Decisively beaten", "- Marginally beaten", "- A draw",
                                          "- Marginal win", "- Decisive victory"};
    PrintAt(230, 265, "Campaign Result");
    PrintAt(340, 265, "%s", kBands[UserCampaignBand(score, user.victoryLevels)]);
  }

  Menu menu;
  OpenMenu(&menu, 124, 378, -1, "");
  ActivateMenu(&menu);
  AddShapeButtonText(&menu, 1, 270, 400, gMenuButtonShapes[0], 5, "%s", "CONTINUE");
  SetHelpText(1, "Press this button to continue");
  for (int column = 0; column < 2; ++column) {
    // Each column shows the three portraits of one row drawn with RandomBelow(93).
    const int row = RandomBelow(93);
    const int x = (column == 0 ? 50 : 430) + dx;
    for (int i = 0; i < 3; ++i) ShowPortraitAt(PortraitOf(row, i), x, 95 + 100 * i + dy);
  }
  PumpAndPresentPane(5);
  while (WaitForButton() != 1) {
  }
  CloseMenu(&menu);
  ClearActiveMenus();
  PoolFree(lcd);
  TileBackground(0);
}

void CampaignLoop() {
  const BattleRunning running;
  // A battle left before (this campaign's or another's) is not this one.
  gBattleAbandoned = 0;
  // A campaign already started skips the opening; leaving the opening leaves the loop.
  if (!gScenario.campaignStarted && !OpenCampaign()) return;
  gCampNum = 1;
  gCamp = 1;
  do {
    StartCampaignPass();
    // Leaving the purchase returns with the phase still PHASE_NEW.
    if (gScenario.phase == PHASE_NEW && !SetUpCampaignBattle()) return;
    if (!DeployCampaignSides()) return;
    // A pass resumed at PHASE_ENDED goes straight to tidying up.
    if (gScenario.phase != PHASE_ENDED) {
      DigInAtStart(0);
      DigInAtStart(1);
      if (gSpecialBattlePending) SpecialBattleScreen(gSpecialBattle);
      FightTurns();
      // Only a battle abandoned past turn 98 leaves the loop; any other battle is scored.
      if (gScenario.turn > 98 && gBattleAbandoned) return;
      ScoreBattle();
      // A lost commander shows screen 99, sets the end mark and skips the tidy-up, going straight
      // to the final summary.
      if (CommanderLost(0)) {
        SpecialBattleScreen(99);
        EndCampaign();
        break;
      }
      ClearActiveMenus();
      // The phase is set before the resume point is kept and the game saved, so a reload resumes
      // at the tidy-up.
      gScenario.phase = PHASE_ENDED;
      KeepResumePoint();
      SaveGameScreen(0);
    }
    TidyUpCampaignBattle();
    // The calendar advances only when no special battle follows.
    if (!ChooseSpecialBattle()) AdvanceCampaignCalendar();
    CampaignSummaryScreen(0);
  } while (gScenario.year < kCampaignOverYear);
  CampaignSummaryScreen(1);
}
