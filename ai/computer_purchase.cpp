// The computer's force purchase. The pick list names formation types by
// purchase role (P0..P145); this file decides only which of those numbers
// are bought, when and how often. What a number stands for is the order of
// battle's business, and ExpandFormationType/BuyFormation refuse what the
// points or the side's unit limits cannot take.
#include "ai/computer_purchase.h"

#include <algorithm>
#include <initializer_list>

#include "ai/objectives.h"
#include "ai/pick_lists.h"
#include "battle/weapon_choice.h"
#include "world/map_data.h"
#include "world/preferences.h"
#include "world/purchase.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_creation.h"
#include "world/units.h"

namespace {

// Mission codes as stored in gScenario.mission; the helpers below pair assault with advance and
// delay with defend.
constexpr int kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3;
// Upper bound on passes of the loop in Run; PassEnds stops there even if points remain, so a pick
// list whose picks keep failing still ends.
constexpr int kMaxPasses = 600;

// Enemy nations that shape the purchase: irregular forces get fewer
// garrisons, heavy weapons and air strikes bought against them.
constexpr std::initializer_list<int> kSetA = {17, 19, 22, 26, 41, 50, 55, 58, 63, 67, 68, 70, 72, 78, 88, 90};
// Tested against the enemy in Openings: an enemy listed here gets the opening heavy buy even when
// this side neither assaults nor advances against a different mission.
constexpr std::initializer_list<int> kSetB = {17, 22, 26, 50, 58, 63, 67, 70, 72, 75, 76, 77, 88};
// Against these enemies most garrison choices are dropped, and Run adds a P8 or P1 infantry buy on
// every pass.
constexpr std::initializer_list<int> kSetC = {22, 50, 58, 67, 70, 72, 88};
// Against these enemies GarrisonGroup's P33 extra is dropped four times in five.
constexpr std::initializer_list<int> kSetD = {22, 50, 58, 67, 70, 72, 88, 17, 78, 90};
// Against these enemies the P34 group's P87 or P35 choice is mostly replaced by P34 or nothing.
constexpr std::initializer_list<int> kSetE = {22, 50, 58, 67, 70, 72, 88, 23, 86};
// Against these enemies AirGroup's special P113 pick becomes P111 or P112.
constexpr std::initializer_list<int> kSetF = {22, 56, 58, 67, 70, 72, 88};
// Against these enemies AirGroup leans further towards P112.
constexpr std::initializer_list<int> kSetG = {22, 50, 58, 67, 70, 72, 88, 17, 23, 57, 60};
// Against these enemies GarrisonGroup may run its second cycle while it has made two garrison buys
// or fewer.
constexpr std::initializer_list<int> kSetK = {4, 12, 13};
// Tested against the buying side's own nation: armies that open an attack
// with heavy formations.
constexpr std::initializer_list<int> kSetN = {1, 2, 3, 11, 14, 36, 37, 38, 39, 49, 79};

// Linear membership test; the sets are short.
bool In(std::initializer_list<int> set, int nation) { return std::find(set.begin(), set.end(), nation) != set.end(); }

// The argument is clamped to the int16_t range first, so an over-large value becomes 32767 instead
// of wrapping to a negative number.
int r(int n) { return RandomBelow(static_cast<int16_t>(std::clamp(n, -32768, 32767))); }
int d(int n) { return RollDie(static_cast<int16_t>(std::clamp(n, -32768, 32767))); }
// Unlike r and d, m passes its argument through without clamping.
int m(int n) { return RandomModulo(n); }

// One call's working values; none outlives the call.
class Purchase {
 public:
  // ComputerPurchase only builds this for side 0 or 1, so side_ and 1 - side_ both index the
  // two-entry scenario arrays.
  Purchase(int side, int nation) : side_(side), nation_(nation) {}
  // Runs SetUp, then Openings, then passes until PassEnds reports the end; each step reads
  // counters and left_ as earlier steps left them.
  void Run();

 private:
  bool DelayOrDefend() const { return mission_ == kDelay || mission_ == kDefend; }
  bool AssaultOrAdvance() const { return mission_ == kAssault || mission_ == kAdvance; }
  bool MissionsDiffer() const { return gScenario.mission[0] != gScenario.mission[1]; }
  bool BeachAssault() const { return gBeach == 1 && mission_ == kAssault; }
  bool RiverNotBeach() const { return gWideRiver != 1 && gBeach != 1; }
  // True on passes 0, 2, 4 and so on, since pass_ starts at 0.
  bool Even() const { return pass_ % 2 == 0; }

  // A type number the order of battle can hold and in service at the date.
  bool Available(int t) const {
    // Zero or negative pick-list slots and numbers of 1000 or more count as unavailable without
    // touching the order of battle.
    if (t <= 0 || t >= 1000) return false;
    // The nation's order of battle is loaded for every check; if the load fails, nothing is
    // available and each guarded buy is skipped.
    if (!LoadOobFile(gScenario.nation[side_])) return false;
    return FormationTypeAvailable(static_cast<int16_t>(t), static_cast<int16_t>(side_));
  }
  // Both counters are widened to signed 32 bits, so overspending gives a negative left_, which
  // PassEnds treats as exhausted.
  void Recount() { left_ = static_cast<int32_t>(gAllowed) - static_cast<int32_t>(gSpent); }
  // Expansion, purchase and, unless told otherwise, the points left afresh.
  void Buy(int t, bool recount = true) {
    // ExpandFormationType builds the expansion that BuyFormation then buys, so the two calls must
    // keep this order; Openings relies on that expansion still being in place afterwards.
    ExpandFormationType(t, side_);
    BuyFormation(side_, t);
    if (recount) Recount();
  }
  // Skips only zero and negative types; an unavailable type goes through to ExpandFormationType
  // and BuyFormation.
  void BuyIf(int t) {
    if (t > 0) Buy(t);
  }
  void BuyIfAvailable(int t) {
    if (Available(t)) Buy(t);
  }
  // Mines do not touch gSpent: the next recount gives the 20 points back.
  void BuyMines() {
    // Each call adds 40 to gMineBuy, so against a cap of 100 three calls from zero reach 120 and
    // stop further mine buys.
    gMineBuy = static_cast<uint16_t>(gMineBuy + 40);
    left_ -= 20;
  }

  void InfantryPick(bool fallback);
  void SecondPick(bool full);
  int BeachLandingType();
  void RiverCrossing();

  void SetUp();
  void Openings();
  void PassStep1To5();
  void CoreLoop();
  void GarrisonGroup();
  void HeavyGroup();
  void AirGroup();
  void ArmourGroup();
  void P81Group();
  void SupportGroup();
  void AttackGroup();
  bool PassEnds();

  int side_, nation_;
  int mission_ = 0, enemy_ = 0, year_ = 0;
  int16_t p_[kPickListParameters] = {};
  int32_t left_ = 0;
  int kilo_ = 0, mineCap_ = 0, unitCap_ = 500, tankHeavy_ = 0, airQuota_ = 1, height_ = 0;
  bool small_ = false;
  int t_ = 0;
  int pass_ = 0, coreBuys_ = 0, garrisonBuys_ = 0, heavyBuys_ = 0, preferredBuys_ = 0, armourBuys_ = 0,
      supportBuys_ = 0, airBuys_ = 0, attackBuys_ = 0, p19Buys_ = 0, p22Buys_ = 0, p34Buys_ = 0, p81Buys_ = 0,
      p115Buys_ = 0, p117Buys_ = 0, p140Buys_ = 0, beachBuys_ = 0;
};

// Three tiers: P1 if available, then P2 with chance P4 percent when at least P3 points remain,
// then P5 with chance P7 percent when at least P6 remain; a later tier that fires overrides an
// earlier one.
void Purchase::InfantryPick(bool fallback) {
  const int16_t* p = p_;
  if (Available(p[1])) t_ = p[1];
  if (left_ >= p[3] && r(100) < p[4] && p[2] > 0 && Available(p[2])) t_ = p[2];
  if (left_ >= p[6] && r(100) < p[7] && p[5] > 0 && Available(p[5])) t_ = p[5];
  // Any nonzero value already in t_, including one from an earlier step, counts as chosen and
  // blocks the fallback.
  if (!fallback || t_ != 0) return;
  for (int i : {1, 2, 5}) {
    if (Available(p[i])) {
      t_ = p[i];
      return;
    }
  }
}

// full false runs only the fallback, and only when nothing is chosen yet.
void Purchase::SecondPick(bool full) {
  const int16_t* p = p_;
  // The same three-tier scheme as InfantryPick over slots 9 to 15: P9, then P10 gated by P11 and
  // P12, then P13 gated by P14 and P15.
  if (full) {
    if (Available(p[9])) t_ = p[9];
    if (left_ >= p[11] && r(100) < p[12] && p[10] > 0 && Available(p[10])) t_ = p[10];
    if (left_ >= p[14] && r(100) < p[15] && p[13] > 0 && Available(p[13])) t_ = p[13];
  }
  if (t_ != 0) return;
  for (int i : {9, 10, 13}) {
    if (Available(p[i])) {
      t_ = p[i];
      return;
    }
  }
}

// Without P57 the landing falls back to P90, or to 0 when P90 is empty; with P58 below 1 it is P57
// itself; otherwise P57 plus r(P58), spreading the choice over type numbers from P57 upwards.
int Purchase::BeachLandingType() {
  const int16_t* p = p_;
  if (p[57] == 0) return p[90] > 0 ? p[90] : 0;
  if (p[58] < 1) return p[57];
  return p[57] + r(p[58]);
}

void Purchase::RiverCrossing() {
  t_ = p_[88];
  // The alternative P89 needs more than 1500 points and d(3) above 1.
  if (left_ > 1500 && d(3) > 1 && p_[89] > 0) t_ = p_[89];
  // No recount: left_ stays as it was until the next Buy or PassEnds refreshes it.
  Buy(t_, false);
}

void Purchase::SetUp() {
  mission_ = gScenario.mission[side_];
  enemy_ = gScenario.nation[1 - side_];
  year_ = gScenario.year;
  height_ = gMaxY;
  // The command formation is bought before the pick list is read and before gSpent is zeroed,
  // which is what makes it free.
  BuyCommandFormation(side_);
  const int16_t list = ReadPickListChoice(static_cast<int16_t>(nation_), static_cast<int16_t>(enemy_));
  ReadPickListParameters(static_cast<int16_t>(nation_), list, p_);
  kilo_ = gAllowed / 1000;
  // Example: 3500 allowed points on a map 130 rows high give 100 + 30 + 10 + 10 = 150.
  mineCap_ = 100 + 10 * kilo_ + (height_ > 80 ? 10 : 0) + (height_ > 120 ? 10 : 0) + (height_ > 160 ? 10 : 0);
  // The command formation is free: whatever it cost is forgotten here.
  gSpent = 0;
  Recount();
  tankHeavy_ = gPref[PREF_AITKHVY] & 0xFF;
  const int air = gAirControl[side_];
  // Air control 3 allows 2 garrison rounds, 2 allows 3, below 2 allows 4, and any other value 1;
  // GarrisonGroup compares garrisonBuys_ with this quota.
  airQuota_ = air == 3 ? 2 : air == 2 ? 3 : air < 2 ? 4 : 1;
  // On maps under 60 rows the mine cap is cut to 80 about half the time.
  if (height_ < 60 && mineCap_ > 80 && r(99) > 50) mineCap_ = 80;
  // P53 is HeavyGroup's percent chance for its preferred types. Example: a defender with
  // tankHeavy_ 1 and P53 of 50 gets 60, then 75, then the cap of 70.
  int16_t& p53 = p_[53];
  if (mission_ == kAdvance) p53 = MissionsDiffer() ? 0 : static_cast<int16_t>(p53 / 2);
  if (mission_ == kAssault) p53 = 0;
  if (mission_ == kDefend) p53 = static_cast<int16_t>(p53 + 10);
  if (tankHeavy_ == 1 && p53 > 0) p53 = static_cast<int16_t>(p53 + 15);
  if (p53 > 70) p53 = 70;
  unitCap_ = 500;
  // Assaults over a wide river are held to 400 units and beach assaults to 350; PassEnds stops
  // buying at this count.
  if (mission_ == kAssault && (gBeach == 1 || gWideRiver == 1)) unitCap_ = gWideRiver == 1 ? 400 : 350;
  // A beach always makes the force small; otherwise it is small when gAllowed is below 400 +
  // r(250), so with 500 allowed it is small when r(250) exceeds 100.
  small_ = gBeach == 1 || static_cast<int>(gAllowed) < r(250) + 400;
  // P74 is ArmourGroup's chance for its top tier; small forces that are not tank-heavy get half of
  // it, at most 30.
  if (small_ && !tankHeavy_) p_[74] = static_cast<int16_t>(std::min(p_[74] / 2, 30));
}

void Purchase::Openings() {
  const int16_t* p = p_;
  // First infantry, as garrison.
  gGarrisonBuy = 1;
  if (Available(p[8])) {
    t_ = p[8];
    // With 1500 points or more, attackers swap P8 for an InfantryPick choice only when r(99)
    // exceeds 80, other missions when it exceeds 50; without fallback, t_ stays P8 unless a tier
    // fires.
    if (left_ >= 1500 && (AssaultOrAdvance() ? r(99) > 80 : r(99) > 50)) InfantryPick(false);
    Buy(t_);
  }
  gGarrisonBuy = 0;

  if (p[90] > 0 && left_ > 900 && Available(p[90])) {
    Buy(p[90]);
    // Large defending or delaying forces get a second P90.
    if (left_ > 6000 && DelayOrDefend()) {
      BuyFormation(side_, p[90]);  // the expansion in gBuyList is still P90's
      Recount();
    }
  }

  // Becomes likelier as left_ grows beyond 600 points.
  if ((p[27] > 0 || p[28] > 0) && r(1400) + 600 < left_) {
    gGarrisonBuy = 1;
    t_ = 0;
    if (p[28] > 0 && Available(p[28])) t_ = p[28];
    // Assigned after P28, so P27 wins when both are available.
    if (p[27] > 0 && Available(p[27])) t_ = p[27];
    // Against a kSetA enemy with fewer than 6000 points, the garrison usually becomes plain P8.
    if (In(kSetA, enemy_) && r(99) > 10 && left_ < 6000) t_ = p[8];
    BuyIfAvailable(t_);
    gGarrisonBuy = 0;
  }

  if (left_ > 10000 && r(99) > 45 && p[64] > 0) {
    // ExpandFormationType returns the cost, and the purchase goes ahead only if 8000 points would
    // still remain; BuyFormation is called directly because the expansion already exists.
    const int32_t cost = ExpandFormationType(p[64], side_);
    if (left_ - cost > 8000) {
      BuyFormation(side_, p[64]);
      Recount();
    }
  }

  if ((mission_ == kAssault || (mission_ == kAdvance && MissionsDiffer()) || In(kSetB, enemy_)) && left_ > 4500) {
    t_ = 0;
    if (p[37] > 0 && r(250) + 600 < left_) t_ = p[37];
    // A beach assault replaces the heavy choice with the landing type.
    if (BeachAssault()) t_ = BeachLandingType();
    BuyIf(t_);
    // Counted even when t_ stays 0 and nothing is bought.
    ++heavyBuys_;
  }
}

// Mines, the assault extra, the defence block and the first armour pick.
void Purchase::PassStep1To5() {
  const int16_t* p = p_;
  // Defenders buy mines half the time while under mineCap_; past 60, only three times in ten.
  if (left_ > 60 && mission_ == kDefend && gMineBuy < mineCap_ && r(99) < 50) {
    if (gMineBuy <= 60 || r(99) < 30) BuyMines();
  }
  if (left_ > 150 && mission_ == kAssault && (r(99) > 33 || coreBuys_ < 2) && p[18] > 0) {
    gGarrisonBuy = 0;
    Buy(p[18]);
    gGarrisonBuy = 1;  // left set for the steps that follow until one clears it
  }
  if (mission_ == kDefend) {
    if (gWideRiver == 1 ||
        (gBeach == 1 && height_ > 55 && gMineBuy <= 100 && left_ >= 2500 && r(99) < 60)) {
      BuyMines();
    }
    if (gMineBuy < 80 && left_ > 50) BuyMines();
    t_ = 0;
    gGarrisonBuy = 1;
    // With 250 points or fewer only P8 is tried; t_ was cleared just before, so if no tier fires
    // nothing is bought.
    if (left_ <= 250) {
      if (Available(p[8])) t_ = p[8];
    } else {
      InfantryPick(false);
    }
    BuyIfAvailable(t_);
    gGarrisonBuy = 0;
    const struct {
      int leftAbove, heightAbove, chance;
    } more[] = {{999, 79, 70}, {999, 119, 70}, {4999, 98, 50}, {9999, 79, 50}};
    for (const auto& c : more) {
      if (gMineBuy < mineCap_ && left_ > c.leftAbove && height_ > c.heightAbove && r(99) < c.chance) BuyMines();
    }
  }
  // The first armour pick, made only before any core buy, when points exceed roughly P60 plus
  // r(200) and 1500, or 3000 in any case.
  if (coreBuys_ == 0 && ((r(200) + p[60] <= left_ && left_ > 1500) || left_ > 3000)) {
    t_ = 0;
    if (p[59] > 0 && Available(p[59])) {
      t_ = p[59];
    }
    if (left_ >= p[62] && p[61] > 0 && Available(p[61]) && r(99) < p[63]) t_ = p[61];
    // The P64 chain needs more than 1500 + P65 + r(P65) points and r(99) above 70; P66 and then
    // P69 may override it.
    if (p[64] > 0 && Available(p[64]) && r(p[65]) + p[65] + 1500 < left_ && r(99) > 70) {
      t_ = p[64];
      if (p[66] > 0 && Available(p[66]) && left_ >= p[67] && r(99) > 50) t_ = p[66];
      if (p[69] > 0 && Available(p[69]) && left_ >= p[70] && r(99) > 50) t_ = p[69];
    }
    BuyIfAvailable(t_);
  }
}

void Purchase::CoreLoop() {
  const int16_t* p = p_;
  // Runs on the first pass, when coreBuys_ exceeds P0, or otherwise 60 percent of the time.
  if (!(coreBuys_ == 0 || r(100) < 60 || coreBuys_ > p[0])) return;
  for (;;) {
    // t_ is not cleared here, so a type left by an earlier step stands when no branch sets one.
    if ((DelayOrDefend() && coreBuys_ < 3) || left_ < 350 || coreBuys_ == 0) {
      gGarrisonBuy = 1;
      if (left_ > 350 && Available(p[1])) {
        InfantryPick(true);
      } else if (Available(p[8])) {
        t_ = p[8];
      }
      gGarrisonBuy = 0;
    } else if (r(500) + 250 < left_ && !small_) {
      if (Available(p[16])) t_ = p[16];
      if (r(400) + p[9] < left_) {
        const bool full = tankHeavy_ == 0 || (tankHeavy_ == 1 && r(99) > 33);
        SecondPick(full);
      }
    } else {
      if (r(99) > 33) gGarrisonBuy = 1;
      if (left_ > 150) {
        InfantryPick(true);
      } else if (Available(p[8])) {
        t_ = p[8];
      }
      gGarrisonBuy = 0;
    }
    // The loop stops as soon as no available type is chosen.
    if (t_ < 1 || !Available(t_)) break;
    Buy(t_);
    ++coreBuys_;
    // Tank-heavy sides follow early core buys with an armour pick from the same P59 to P70 tiers.
    if (tankHeavy_ && r(500) + p[65] < left_ && d(3) > 1 && coreBuys_ < 3) {
      t_ = 0;
      if (p[59] > 0 && Available(p[59])) t_ = p[59];
      if (left_ >= p[62] && p[61] > 0 && Available(p[61]) && r(99) < p[63]) t_ = p[61];
      if (p[64] > 0 && Available(p[64]) && r(250) + p[65] <= left_) {
        t_ = p[64];
        if (p[66] > 0 && Available(p[66]) && left_ >= p[67] && r(99) < 55) t_ = p[66];
        if (p[69] > 0 && Available(p[69]) && left_ >= p[70] && r(99) < 20) t_ = p[69];
      }
      BuyIfAvailable(t_);
    }
    // A repeat is only possible right after the first core buy, so each call buys at most two core
    // formations.
    const bool again = (coreBuys_ == 1 && left_ > 7000 && r(99) > 70) ||
                       (coreBuys_ == 1 && left_ > 1000 && DelayOrDefend());
    if (!again) break;
  }

  // Air-control pair.
  if (gAirControl[side_] > 2 && p22Buys_ < p[26] && left_ >= p[24] && r(100) < p[25] && coreBuys_ < 4 &&
      p[22] > 0 && Available(p[22])) {
    for (int cycle = 0; cycle < 2; ++cycle) {
      t_ = p[22];
      // P23 replaces P22 once left_ exceeds three times P24.
      if (3 * p[24] < left_ && p[23] > 0 && Available(p[23])) t_ = p[23];
      if (DelayOrDefend() && r(99) > 33) t_ = 0;
      if (t_ < 1) break;
      Buy(t_);
      ++p22Buys_;
      // Each P22 buy in a force that is not small brings an escort: P1 with more than 500 points
      // left, else P8.
      if (t_ != p[23] && !small_) {
        const int escort = left_ > 500 ? p[1] : p[8];
        if (escort > 0) Buy(escort);
      }
      // A second cycle only for attacking on a beach or wide river with at least 3001 points and
      // r(99) of 34 or more.
      if (!(cycle == 0 && AssaultOrAdvance() && !RiverNotBeach() && left_ >= 3001 && r(99) >= 34)) break;
    }
  }

  t_ = 0;
  if (mission_ == kAssault && coreBuys_ < 6 && left_ > 300) t_ = p[18];
  if (mission_ == kDefend && coreBuys_ > 2 && left_ > 1000) t_ = p[17];
  if (mission_ == kDefend && left_ < 1000 && t_ == 0) t_ = p[8];
  BuyIfAvailable(t_);
  // Counted even when nothing is bought, which feeds the P140 and air-pair limits.
  ++coreBuys_;
}

void Purchase::GarrisonGroup() {
  const int16_t* p = p_;
  // Only on even passes, and only while under airQuota_ or with a 15 percent chance.
  if (!((garrisonBuys_ < airQuota_ || r(100) < 15) && Even())) return;
  t_ = 0;
  bool endedWithoutChoice = false;
  // Once two garrison buys exist, further cycles need air control below 2 and an enemy outside
  // kSetA.
  if ((gAirControl[side_] < 2 || garrisonBuys_ < 2) && (!In(kSetA, enemy_) || garrisonBuys_ < 2)) {
    for (int cycle = 0; cycle < 2; ++cycle) {
      gGarrisonBuy = 1;
      if (p[27] > 0 && r(300) + 200 < left_) {
        t_ = p[27];
        if (left_ > 500 && p[28] > 0 && r(99) < 45) t_ = p[28];
      }
      if ((p[29] > 0 || p[31] > 0) && left_ > 500 && r(99) > 40) {
        if (p[29] > 0) {
          t_ = p[29];
          if (left_ > 2500 && p[30] > 0 && r(99) < 40 && armourBuys_ > 2) {
            // Before year 81, or with 4000 points or more, P30 is bought; otherwise P29 stays.
            t_ = (year_ < 81 || left_ >= 4000) ? p[30] : p[29];
          }
        }
        if (cycle == 0 && p[31] > 0 && left_ > 1500 && (r(99) < 50 || garrisonBuys_ == 0)) {
          t_ = p[31];
          // P32 also needs left_ below the cost that ExpandFormationType reports for P31.
          if (left_ > 5000 && p[32] > 0 && r(99) < 40 && armourBuys_ > 2 && left_ < ExpandFormationType(p[31], side_) &&
              r(99) > 66) {
            t_ = p[32];
          }
        }
      }
      if (t_ == 0) {
        if (left_ > 350 && p[27] > 0) t_ = p[27];
        if (t_ == 0 && left_ > 250 && p[28] > 0) t_ = p[28];
      }
      // The second cycle always takes P27 when the list has one.
      if (cycle == 1 && p[27] > 0) t_ = p[27];
      // Against these enemies most choices are dropped, except P29 or P30 while garrisonBuys_ is
      // at most 1.
      if (In(kSetC, enemy_) || (enemy_ == 17 && year_ > 100)) {
        if (r(99) > 20 && ((t_ != p[29] && t_ != p[30]) || garrisonBuys_ > 1)) t_ = 0;
      }
      if (t_ > 0 && t_ != p[27] && p[27] > 0 && enemy_ == 17 && year_ > 100) t_ = p[27];
      if (t_ < 1) {
        endedWithoutChoice = true;  // gGarrisonBuy stays 1
        break;
      }
      Buy(t_);
      ++garrisonBuys_;
      // Against a kSetA enemy only one garrison is bought per call.
      if (In(kSetA, enemy_)) {
        t_ = 0;
        gGarrisonBuy = 0;
        break;
      }
      // A second cycle needs 5000 + r(5000) points before pass 6, or for kSetK enemies 2500 +
      // r(5000) with two garrison buys or fewer.
      const bool again = cycle == 0 && ((r(5000) + 5000 < left_ && pass_ < 6) ||
                                        (left_ > r(5000) + 2500 && In(kSetK, enemy_) && garrisonBuys_ <= 2));
      if (!again) {
        gGarrisonBuy = 0;
        break;
      }
    }
  }
  // A P33 extra a quarter of the time once any garrison exists and 2000 + r(1000) points remain; a
  // beach assault buys the last garrison choice again instead.
  if (garrisonBuys_ > 0 && r(1000) + 2000 < left_ && p[33] > 0 && r(99) > 75) {
    gGarrisonBuy = endedWithoutChoice ? 1 : 0;
    if (BeachAssault()) {
      if (t_ > 0) {
        Buy(t_);
        ++garrisonBuys_;
      }
    } else {
      t_ = p[33];
      if (In(kSetD, enemy_) && r(99) < 80) t_ = 0;
      if (t_ > 0) {
        Buy(t_);
        ++garrisonBuys_;
      }
    }
    gGarrisonBuy = 0;
  }
}

void Purchase::HeavyGroup() {
  const int16_t* p = p_;
  // Assault and defend always want heavy formations; other missions need a P36 percent chance or
  // an early buy with over 1000 + r(500) points.
  const bool wanted = mission_ == kAssault || mission_ == kDefend || r(100) < p[36] ||
                      (heavyBuys_ < 2 && r(500) + 1000 < left_);
  if (!wanted) return;
  const bool allowed = (MissionsDiffer() && (tankHeavy_ == 0 || mission_ == kAssault) && mission_ != kDelay &&
                        left_ >= 750) ||
                       heavyBuys_ <= 2 || r(99) <= 50;
  if (!allowed) return;
  const auto pushOn = [&] { return mission_ == kAssault; };
  for (int cycle = 0; cycle < 2; ++cycle) {
    t_ = 0;
    // Tiers P37, P40, P43 and P46 each need more points and luck than the one before, and a later
    // tier overrides earlier ones; each may upgrade to its second type, always for assaults and by
    // a die roll otherwise.
    if (p[37] > 0 && r(250) + 600 < left_) {
      t_ = p[37];
      if ((pushOn() || d(3) == 1) && left_ > p[39] && p[38] > 0 && r(99) < 40 && heavyBuys_ > 2) t_ = p[38];
    }
    if (p[40] > 0 && r(500) + 1000 < left_ && r(99) < 40) {
      t_ = p[40];
      if ((pushOn() || d(4) == 1) && left_ > p[42] && p[41] > 0 && r(99) < 40) t_ = p[41];
    }
    if (p[43] > 0 && r(500) + 1300 < left_ && r(99) < 20 && mission_ != kAdvance && heavyBuys_ > 3) {
      t_ = p[43];
      if ((pushOn() || d(4) == 1) && left_ > p[45] && p[44] > 0 && r(99) < 40) t_ = p[44];
    }
    if (p[46] > 0 && r(500) + 1800 < left_ && r(99) < 30 && heavyBuys_ > 1) {
      t_ = p[46];
      if ((pushOn() || d(4) == 1) && left_ > p[48] && p[47] > 0 && r(99) < 40) t_ = p[47];
    }
    if (p[54] > 0 && left_ > p[55] && r(100) < p[56] && preferredBuys_ < 4) t_ = p[54];
    // The preferred types P49, P51 and P54 override everything above, limited by preferredBuys_.
    if ((p[49] > 0 || p[51] > 0) && p[53] > 0 && preferredBuys_ < 3 && r(100) < p[53]) {
      if (p[49] > 0 && left_ > p[50]) t_ = p[49];
      if (p[51] > 0 && left_ > p[52]) t_ = p[51];
      if (t_ == p[51] && p[49] > 0 && left_ > p[50] && r(99) < 40) t_ = p[49];
    }
    const bool preferred = t_ > 0 && (t_ == p[49] || t_ == p[51] || t_ == p[54]);
    // Tank-heavy sides drop a third of non-preferred heavy picks on maps without wide river or
    // beach.
    if (tankHeavy_ && r(99) > 66 && !preferred && RiverNotBeach()) t_ = 0;
    if (BeachAssault()) t_ = BeachLandingType();
    BuyIf(t_);
    ++heavyBuys_;
    // Only a real purchase of a preferred type counts against its limit.
    if (t_ > 0 && (t_ == p[54] || t_ == p[49] || t_ == p[51])) ++preferredBuys_;
    // A companion P108, or P109 on a d(4) of 1, after the first heavy step always and later with a
    // P110 chance, while fewer than four heavy steps have run.
    if (heavyBuys_ > 0 && heavyBuys_ < 4 && r(200) + 200 < left_ && (r(100) < p[110] || heavyBuys_ == 1)) {
      t_ = p[108];
      if (p[109] > 0 && d(4) == 1) t_ = p[109];
      BuyIf(t_);
    }
    // A second cycle only for assaults with over 1600 + r(1600) points.
    if (!(cycle == 0 && mission_ == kAssault && r(1600) + 1600 < left_ && d(66) > 33 && heavyBuys_ < 4)) break;
  }
}

void Purchase::AirGroup() {
  const int16_t* p = p_;
  // No air buys at all when the side's air control is 0.
  for (int cycle = 0; cycle < 2 && gAirControl[side_] != 0 && r(500) + 750 < left_; ++cycle) {
    t_ = 0;
    // The special P113 pick, once per call, needs no earlier air buy, air control above 3 and a
    // large budget.
    if (cycle == 0 && airBuys_ == 0 && p[113] > 0 && r(99) < 33 && r(3000) + 1750 < left_ &&
        gAirControl[side_] > 3) {
      t_ = p[113];
      if (In(kSetF, enemy_)) {
        t_ = p[111];
        if (p[112] > 0 && r(99) > 25) t_ = p[112];
      }
    } else if (p[111] < 1 || left_ <= r(1000) + 2000) {
      if (p[112] > 0 && r(1000) + 1750 < left_) t_ = p[112];
    } else {
      t_ = p[111];
      if (r(100) < p[114] && airBuys_ > 0 && p[112] > 0) {
        t_ = p[112];
      } else if (airBuys_ % 3 == 0 && p[112] > 0 && r(99) > 20 && airBuys_ > 0 && year_ > 65) {
        t_ = p[112];
      }
      // Low visibility after year 70 also favours P112.
      if (t_ != p[112] && p[112] > 0 && year_ > 70 && gScenario.visibility <= r(10) + 10 && r(99) > 40) t_ = p[112];
      if (In(kSetG, enemy_)) {
        if (p[112] > 0 && year_ > 67 && r(99) > 66) t_ = p[112];
        if (enemy_ == 17 && year_ > 100 && m(99) > 40) t_ = p[112];
      }
    }
    if (t_ > 0) {
      Buy(t_);
      ++airBuys_;
      // Each air buy counts as three garrison buys, closing GarrisonGroup's quota sooner.
      garrisonBuys_ += 3;
    }
    // A rare large strike with air control above 4, visibility above 39 and 6000 + r(2500) points:
    // one lead type plus three P111, after which the group ends.
    if (cycle == 0 && gAirControl[side_] > 4 && r(2500) + 6000 <= left_ && gScenario.visibility > 39 && r(99) < 26) {
      if (p[113] >= 1) {
        t_ = p[113];
        if (In(kSetF, enemy_)) t_ = (p[112] > 0 && r(99) > 25) ? p[112] : p[111];
      } else {
        t_ = p[111];
      }
      Buy(t_);
      for (int k = 0; k < 3; ++k) Buy(p[111]);
      airBuys_ += 4;
      garrisonBuys_ += 12;
      break;
    }
    // A second cycle with at least 1501 points and r(99) of 34 or more, or with at least 2501.
    if (!((left_ >= 1501 && r(99) >= 34) || left_ >= 2501)) break;
  }
}

void Purchase::ArmourGroup() {
  const int16_t* p = p_;
  // Skipped while points stay under P60 plus r(200).
  if (r(200) + p[60] > left_) return;
  bool repeated = false;
  for (;;) {
    // Also stops without P64, or below P65 points unless more than 6000 remain.
    if (p[64] < 1 || (left_ < p[65] && left_ <= 6000)) break;
    t_ = p[64];
    if (p[66] > 0 && left_ >= p[67] && r(99) < p[68]) t_ = p[66];
    if (p[69] > 0 && left_ >= p[70] && r(99) < p[71]) t_ = p[69];
    // The top tiers P72, P75 and P78 need more than 2500 points and a P74 percent chance.
    if (p[72] > 0 && left_ >= p[73] && r(100) < p[74] && left_ > 2500) {
      t_ = p[72];
      if (p[75] > 0 && left_ >= p[76] && r(99) < p[77]) t_ = p[75];
      if (p[78] > 0 && left_ >= p[79] && r(99) < p[80]) t_ = p[78];
    }
    if (t_ < 1) break;
    Buy(t_);
    ++armourBuys_;
    // Each armour buy on an unfrozen wide river during an attack also buys a crossing.
    if (gWideRiver == 1 && AssaultOrAdvance() && !IsRiverFrozen()) RiverCrossing();
    // Tank-heavy sides repeat once; with repeated set, every path ends after the second buy, so
    // each call buys at most two armour formations.
    if (tankHeavy_ && left_ > p[65] && d(3) > 1 && !repeated) {
      repeated = true;
      continue;
    }
    if (p[64] < 1 || (left_ < 2 * p[65] + 1250 && left_ <= 3750) || armourBuys_ >= 4 || armourBuys_ <= 1 ||
        r(99) <= 33 || repeated) {
      break;
    }
    repeated = true;
  }
}

void Purchase::P81Group() {
  const int16_t* p = p_;
  // The cap is kilo_ + 1 + r(6) buys, on every third pass or early for tank-heavy sides, and
  // r(750) must be below left_.
  if (!(p81Buys_ < r(6) + kilo_ + 1 && (pass_ % 3 == 0 || (tankHeavy_ && p81Buys_ < 2 && r(99) > 66)) &&
        r(750) < left_)) {
    return;
  }
  for (int cycle = 0; cycle < 2; ++cycle) {
    if (DelayOrDefend()) gGarrisonBuy = 1;
    // Forces that are not small, or small ones on a d(3) of 1, with 1500 points take P81, P82 or
    // the defensive P84; others take P35 or P87.
    if ((!small_ || d(3) == 1) && left_ >= 1500) {
      t_ = p[81];
      if (p[82] > 0 && r(99) < p[83]) t_ = p[82];
      if (p81Buys_ < 2 && left_ >= p[85] && p[84] > 0 && r(99) < p[86] && DelayOrDefend()) t_ = p[84];
    } else {
      t_ = p[35];
      if (d(3) > 2 && left_ > 200 && p[87] > 0) t_ = p[87];
    }
    // P34 is tried only when nothing else was chosen.
    if (t_ == 0 && p[34] > 0 && left_ > 250 && r(99) > 50) t_ = p[34];
    BuyIf(t_);
    ++p81Buys_;
    if (!(cycle == 0 && tankHeavy_ && left_ > r(2000) + 1000 && d(3) == 1)) break;
  }
  // Cleared once after both cycles, since defenders set it in each cycle.
  gGarrisonBuy = 0;
}

void Purchase::SupportGroup() {
  const int16_t* p = p_;
  // Runs only on every third pass, with more than 75 points; r(12) must exceed supportBuys_, so
  // each buy makes the next less likely, and assaults skip about half.
  if (r(12) <= supportBuys_ || (mission_ == kAssault && r(100) <= 50) || pass_ % 3 != 0 || left_ <= 75) return;
  t_ = p[90];
  // Small, poor or early forces take the cheaper P92, P98 and P91, P93, P99 picks; otherwise the
  // P100, P94 and P98 chains are tried in order.
  if (small_ || left_ < 500 || r(99) > 50 || supportBuys_ < 2) {
    if (left_ > 200 && d(2) == 1 && p[92] > 0) t_ = p[92];
    if (left_ > 600 && r(99) > 75 && p[98] > 0) t_ = p[98];
    if (left_ > 800 && d(4) == 1 && supportBuys_ < 3) {
      if (p[91] > 0 && r(99) > 40) t_ = p[91];
      if (p[93] > 0 && r(99) > 60) t_ = p[93];
      if (p[99] > 0 && r(99) > 70) t_ = p[99];
    }
  } else if (p[100] > 0 && left_ >= p[101] && r(99) > 60) {
    t_ = p[100];
    if (p[102] > 0 && r(100) < p[103]) t_ = p[102];
  } else if (p[94] > 0 && left_ > 500) {
    t_ = p[94];
    if (p[96] > 0 && d(3) == 1) t_ = p[96];
    if (left_ > 1000 && supportBuys_ < 2 && d(3) == 1 && p[95] > 0) {
      t_ = p[95];
      if (p[97] > 0 && d(2) == 1) t_ = p[97];
    }
  } else if (p[98] > 0 && left_ > 400 && d(3) == 1) {
    t_ = p[98];
    if (left_ > 1500 && p[99] > 0 && d(3) == 1 && heavyBuys_ < 4) t_ = p[99];
  }
  if (tankHeavy_ && r(99) > 66 && RiverNotBeach()) t_ = 0;
  BuyIf(t_);
  ++supportBuys_;
}

void Purchase::AttackGroup() {
  const int16_t* p = p_;
  // Only for assault or advance without wide river or beach, on even passes, up to P139 buys.
  if (!(AssaultOrAdvance() && RiverNotBeach() && attackBuys_ < p[139] && Even())) return;
  t_ = 0;
  if (small_) {
    // Small forces buy P133 as garrison, or P134 with the flag cleared.
    gGarrisonBuy = 1;
    t_ = p[133];
    if (left_ > 500 && p[134] > 0 && r(99) > 60) {
      gGarrisonBuy = 0;
      t_ = p[134];
    }
  } else if (left_ >= p[129]) {
    t_ = p[127];
    if (r(99) > 66 && p[128] > 0) t_ = p[128];
    if (left_ >= p[132] && attackBuys_ < 2 && p[130] > 0) {
      t_ = p[130];
      if (r(99) < 66) t_ = p[131];
    }
    // P135 replaces the pick when air control exceeds P137 and is at least P138.
    if (p[135] > 0 && left_ >= p[136] && gAirControl[side_] > p[137] && r(99) > 50 &&
        gAirControl[side_] >= p[138]) {
      t_ = p[135];
    }
  }
  BuyIf(t_);
  ++attackBuys_;
  gGarrisonBuy = 0;
}

bool Purchase::PassEnds() {
  // One point is charged per pass, saturating at 65535, so even a pass that buys nothing lowers
  // left_: with 120 points left and no buys, 120 passes end the loop.
  gSpent = static_cast<uint16_t>(gSpent < 65535 ? gSpent + 1 : 65535);
  // This recount also gives back the 20 points each BuyMines took from left_.
  Recount();
  ++pass_;
  // Ends on spent points, the unit cap from SetUp, the global unit limit or kMaxPasses.
  return left_ <= 0 || RecountUnits(side_) >= unitCap_ || gUnitCount >= kMaxUnits || pass_ >= kMaxPasses;
}

void Purchase::Run() {
  SetUp();
  Openings();
  const int16_t* p = p_;
  do {
    PassStep1To5();
    CoreLoop();

    // Defenders and delayers add P140, or P141, up to half their core buys.
    if (DelayOrDefend() && p140Buys_ < coreBuys_ / 2 && left_ > 300 && r(99) > 33) {
      t_ = p[140];
      if (p[141] > 0 && left_ > 750 && r(99) > 66) t_ = p[141];
      BuyIf(t_);
      ++p140Buys_;
    }

    GarrisonGroup();

    // An extra P29 on even passes when air control is below 2 and fewer than three garrisons
    // exist.
    if (p[29] > 0 && garrisonBuys_ < 3 && left_ > 2000 && gAirControl[side_] < 2 && Even() && r(99) > 50) {
      Buy(p[29]);
      ++garrisonBuys_;
    }

    // The P117 group, up to P126 buys: P118, P119 and P120 override in turn with the chances P123,
    // P124 and P125, and small forces favour P120.
    if (r(350) < left_ && (Even() || armourBuys_ == 0) && left_ >= p[121] &&
        (r(100) < p[122] || p117Buys_ < 2 || tankHeavy_) && p[117] > 0 && p117Buys_ < p[126]) {
      t_ = p[117];
      if (small_ && r(99) > 40 && p[120] > 0) {
        t_ = p[120];
      } else {
        if (p[118] > 0 && r(100) < p[123]) t_ = p[118];
        if (p[119] > 0 && r(100) < p[124]) t_ = p[119];
        if (p[120] > 0 && r(100) < p[125]) t_ = p[120];
      }
      BuyIf(t_);
      ++p117Buys_;
    }

    // At most kilo_ + 3 buys of P34, P35 or P87, with a random cap below that.
    if (p34Buys_ < r(kilo_ + 3) && p34Buys_ < kilo_ + 4 && (Even() || small_ || tankHeavy_)) {
      t_ = 0;
      gGarrisonBuy = 1;
      if (p[34] > 0) t_ = p[34];
      if (p[35] > 0 && r(100) + 100 < left_) t_ = p[35];
      if (p[35] > 0 && r(100) < year_ && r(400) + 100 < left_) t_ = p[35];
      if (p[87] > 0 || (p[35] > 0 && r(200) + 400 < left_)) {
        if (r(99) > 20) t_ = p[35];
        if (p[87] > 0 && left_ > 250 && d(3) == 1) t_ = p[87];
      }
      if ((In(kSetE, enemy_) || (enemy_ == 17 && year_ > 103)) && (t_ == p[87] || t_ == p[35]) && r(99) > 20) {
        t_ = 0;
        if (p[34] > 0 && r(99) > 40) t_ = p[34];
      }
      // These enemies, and enemy 17 after year 100, never get this group's type.
      if (enemy_ == 22 || enemy_ == 72 || (enemy_ == 17 && year_ > 100)) t_ = 0;
      BuyIf(t_);
      ++p34Buys_;
      gGarrisonBuy = 0;
    }

    // A garrison extra only on the first two passes.
    if ((p[27] > 0 || p[28] > 0) && r(1000) + 500 < left_ && pass_ < 2) {
      gGarrisonBuy = 1;
      t_ = 0;
      if (p[28] > 0) t_ = p[28];
      if (p[27] > 0) t_ = p[27];
      if (In(kSetC, enemy_) || enemy_ == 17) {
        if (r(99) > 20 || enemy_ == 22 || enemy_ == 72) t_ = 0;
        if (enemy_ == 17 && year_ > 100 && m(500) + 2250 < left_ && p[16] > 0 && AssaultOrAdvance()) {
          gGarrisonBuy = 0;
          t_ = p[16];
        }
      }
      BuyIf(t_);
      gGarrisonBuy = 0;
    }

    HeavyGroup();
    AirGroup();

    // Infantry filler for poor forces with few core buys, and on every pass against kSetC enemies.
    if ((left_ > 100 && coreBuys_ < 3 && r(99) > 20 && left_ < 2000) || In(kSetC, enemy_)) {
      gGarrisonBuy = 1;
      t_ = p[8];
      if (left_ > 500 && r(99) > 50) t_ = p[1];
      if (tankHeavy_) t_ = p[8];
      Buy(t_);
      gGarrisonBuy = 0;
    }

    ArmourGroup();

    // Beach assaults add P143 or P144, up to four.
    if (BeachAssault() && left_ > 2500 && Even() && beachBuys_ < 4) {
      t_ = p[143];
      if (p[144] > 0 && r(99) > 50) t_ = p[144];
      BuyIf(t_);
      ++beachBuys_;
    }

    P81Group();

    if (gWideRiver == 1 && AssaultOrAdvance() && armourBuys_ > 2 && left_ > 300 && !small_ && !IsRiverFrozen()) {
      RiverCrossing();
    }

    // Assaults add P19 or P20 up to P21 times, plus a rare P145.
    if (mission_ == kAssault && (!small_ || gBeach == 1) && p19Buys_ < p[21]) {
      t_ = 0;
      if (r(250) + 750 < left_) {
        if (p[19] > 0) t_ = p[19];
        if (p[20] > 0 && r(99) < 50) t_ = p[20];
      }
      if (t_ > 0) {
        Buy(t_);
        ++p19Buys_;
      }
      if (p[145] > 0 && r(99) < 20 && Even() && left_ > 1000) Buy(p[145]);
    }

    SupportGroup();

    // Guarantees at least one support buy of P90.
    if (supportBuys_ < 1 && left_ > 250 && p[90] > 0) {
      Buy(p[90]);
      ++supportBuys_;
    }

    // Below 500 points each pass adds a P8 garrison.
    if (left_ < 500) {
      gGarrisonBuy = 1;
      Buy(p[8]);
      gGarrisonBuy = 0;
    }

    // The rare P115 or P116 buy needs a small force or 125 points or fewer, on every third pass.
    if (r(99) < 15 && (mission_ == kDefend || r(99) > 70) && (small_ || left_ <= 125) && pass_ % 3 == 0) {
      t_ = p[115];
      if (p[116] > 0 && d(2) == 1) t_ = p[116];
      if (tankHeavy_ && r(99) > 40) t_ = 0;
      BuyIf(t_);
      ++p115Buys_;
    }

    // Checked against the buying side's own nation, not the enemy.
    if (In(kSetN, nation_) && gBeach == 0 && heavyBuys_ < 6 &&
        (mission_ == kAssault || (mission_ == kAdvance && MissionsDiffer())) && left_ > 4500) {
      t_ = 0;
      if (p[37] > 0 && r(250) + 600 < left_) t_ = p[37];
      BuyIf(t_);
      ++heavyBuys_;
    }

    AttackGroup();

    if (gWideRiver == 1 && AssaultOrAdvance() && !IsRiverFrozen() && r(100) + 300 < left_) RiverCrossing();

    // End-of-budget filler; the later checks override, so with more than 40 points P8 wins three
    // times in four.
    if (left_ <= r(250) + 200) {
      t_ = p[142];
      if (p[133] > 0 && r(99) > 50) t_ = p[133];
      if (p[34] > 0 && (r(99) > 66 || tankHeavy_) && left_ > 10) t_ = p[34];
      if (left_ > 40 && r(99) > 25) t_ = p[8];
      BuyIf(t_);
    }
  } while (!PassEnds());
}

}  // namespace

// Type 1 is the command formation; SetUp calls this before zeroing gSpent.
void BuyCommandFormation(int side) {
  ExpandFormationType(1, side);
  BuyFormation(side, 1);
}

void ComputerPurchase(int16_t side, int16_t nation) {
  // Any side other than 0 or 1 buys nothing.
  if (side != 0 && side != 1) return;
  Purchase(side, nation).Run();
}
