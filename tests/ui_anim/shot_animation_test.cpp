/*
 * Tests for shot animations. BuildShotAnimation turns a firer and a target, given as hexes or by
 * negative numbers as units, into pane pixels and a frame list per projectile in gAnim.
 * AnimateShot plays the flight and then the impact explosion, and PlayExplosion lays out bursts
 * that are either played at once or left queued. ShotTest resets the world globals, draws plain
 * ground and keeps a copy of the window. Each test then compares the frames that harness_
 * presented against that copy. RecordedShotTest also opens record channel 0, so a test can check
 * what a shot writes to it.
 */
#include "ui/shot_animation.h"

#include <chrono>
#include <cstdlib>

#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "world/random.h"
#include "world/units.h"
#include "save/recorder.h"
#include "world/map_data.h"
#include "tests/ui_anim/anim_support.h"

namespace {

using animtest::GameFolderTest;
using animtest::Presented;

// At the natural zoom a hex cell is 52 pixels wide (the column step and the
// outline's right side), rows are 44 apart and odd rows sit 26 to the right.
constexpr int kHalfHex = 26;

struct Pixel {
  int x, y;
};

// Each test starts from a 40 by 30 map, view at its top-left corner, layout 1, no units, no weapon
// slots in use and no pending impact sound, so shots land at fixed pixels.
class ShotTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // When the base fixture skipped the test, none of the game globals it would set up exist, so
    // nothing more is touched.
    if (IsSkipped()) return;
    gMaxX = 40;
    gMaxY = 30;
    gViewLeft = gViewTop = 0;
    gViewLayout = 1;
    gImpactSound = 0;
    gUnitCount = 0;
    std::memset(gWeaponSlots, 0, sizeof gWeaponSlots);
    // Drawing the ground comes before the window copy and before Forget. This keeps background_
    // free of animation and keeps the ground drawing out of the presented frames.
    DrawGround();
    background_ = Window();
    harness_.Forget();
  }

  // Open ground with the hex outlines of the view.
  static void DrawGround() {
    // Wipes map pane 0 to colour 96, then draws the hex outline of set 4 in colour 92 around each
    // of the 11 by 10 visible cells.
    VfxWipePane(gPane[0], 96);
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 11; ++col) {
        int px, py;
        ViewCellToPixel(col, row, &px, &py);
        for (const auto& s : gHexOutline[4])
          VfxDrawLine(gPane[0], px + s[0], py + s[1], px + s[2], py + s[3], 0, 92);
      }
  }

  // Fills weapon slot `slot` and returns its index, which BuildShotAnimation and AnimateShot take
  // as their weapon argument; -1 means no weapon.
  static int16_t Weapon(int slot, int weaponClass, int warhead, int heKill) {
    WeaponSlot& w = gWeaponSlots[slot];
    w.inUse = 1;
    w.weaponClass = static_cast<uint8_t>(weaponClass);
    w.warhead = static_cast<uint8_t>(warhead);
    w.kill[AMMO_HE] = static_cast<uint8_t>(heKill);
    return static_cast<int16_t>(slot);
  }

  // Sets where a unit sits and its place in its hex's stack. BuildShotAnimation reads these when a
  // shot names units instead of hexes.
  static void PlaceUnit(int unit, int x, int y, int stackPosition, int stackCount) {
    MapObject& o = gLoc[unit];
    o.x = static_cast<int16_t>(x);
    o.y = static_cast<int16_t>(y);
    o.stackPosition = static_cast<uint8_t>(stackPosition);
    o.stackCount = static_cast<uint8_t>(stackCount);
  }

  // Reports the largest number of animation slots active in any presented frame, which counts the
  // simultaneous bursts of an explosion.
  int MostSlotsActive() const {
    int most = 0;
    for (const Presented& p : const_cast<ShotTest*>(this)->harness_.frames()) most = std::max(most, p.activeSlots);
    return most;
  }

  // The whole window as it was just after the ground was drawn. Changed() against it counts the
  // pixels an animation altered.
  std::vector<uint8_t> background_;
};

// Hex (1, 2) and hex (7, 5): centres 78, 114 and 416, 246 of the map pane.
constexpr Pixel kFirer{78, 114};
// Centre of hex (c, r) is (52c + 26 + 26 for an odd row, 44r + 26). For (7, 5) that is 364 + 26 +
// 26 = 416 and 220 + 26 = 246.
constexpr Pixel kTarget{416, 246};

TEST_F(ShotTest, HexCentresAndUnitsInTheirStacks) {
  int16_t x = 0, y = 0;
  EXPECT_EQ(BuildShotAnimation(1, 2, 7, 5, 1, 1500, -1, &x, &y), kShotInFlight);
  EXPECT_EQ(x, kTarget.x);
  EXPECT_EQ(y, kTarget.y);
  EXPECT_EQ(gAnim[0].originX, kFirer.x);
  EXPECT_EQ(gAnim[0].originY, kFirer.y);
  StopAllAnimations();

  // Unit 1 second of three on hex (2, 2), unit 2 first of two on hex (6, 4).
  gUnitCount = 3;
  // The y of a unit is the hex top plus 53 * (position + 1) / (count + 1). Unit 1 is second of
  // three: 88 + 53 * 2 / 4 = 114. Unit 2 is first of two: 176 + 53 / 3 = 193.
  PlaceUnit(1, 2, 2, 1, 3);
  PlaceUnit(2, 6, 4, 0, 2);
  // With a negative first pair, -1 names unit 1 as the firer and -2 names unit 2 as the target;
  // the hex arguments are ignored.
  EXPECT_EQ(BuildShotAnimation(-1, -2, 0, 0, 1, 1500, -1, &x, &y), kShotInFlight);
  EXPECT_EQ(x, 312 + kHalfHex);
  EXPECT_EQ(y, 176 + 53 / 3) << "a third of the way down the hex";
  EXPECT_EQ(gAnim[0].originX, 104 + kHalfHex);
  EXPECT_EQ(gAnim[0].originY, 88 + 53 * 2 / 4);
  StopAllAnimations();

  // Repeats an inexact shot, fifth argument 0, 200 times. Every landing point must stay within 26
  // pixels of the exact one, and at least one must differ from it.
  bool moved = false;
  for (int i = 0; i < 200; ++i) {
    int16_t sx = 0, sy = 0;
    BuildShotAnimation(-1, -2, 0, 0, 0, 1500, -1, &sx, &sy);
    EXPECT_LE(std::abs(sx - x), kHalfHex);
    EXPECT_LE(std::abs(sy - y), kHalfHex);
    moved = moved || sx != x || sy != y;
    StopAllAnimations();
  }
  EXPECT_TRUE(moved) << "a shot that is not exact lands somewhere within half a hex";

  struct Refused {
    int16_t fromX, fromY, toX, toY;
  };
  // Cases that name a unit beyond gUnitCount, either as firer (-3) or as target (-900), or a hex
  // column or row outside the 40 by 30 map.
  for (const Refused& r : {Refused{-3, -1, 0, 0}, Refused{-1, -900, 0, 0}, Refused{1, 2, 40, 5},
                           Refused{1, 30, 7, 5}, Refused{1, 2, -2, 5}}) {
    SCOPED_TRACE(r.fromX * 1000 + r.fromY);
    EXPECT_EQ(BuildShotAnimation(r.fromX, r.fromY, r.toX, r.toY, 1, 1500, -1, &x, &y), kShotNothing);
  }
  EXPECT_FALSE(AnimationsActive());
  // A shot at its own hex returns kShotNoFlight and starts no animation; AnimateShot still
  // explodes it, as ExplosionSounds shows.
  EXPECT_EQ(BuildShotAnimation(4, 4, 4, 4, 1, 1500, -1, &x, &y), kShotNoFlight);
  EXPECT_FALSE(AnimationsActive());
}

// The step is the pixels per frame and the duration is the ticks per frame. The kind is chosen by
// the effect or by the weapon class: a machine-gun effect always gives three tracers, even for a
// class-6 gun.
TEST_F(ShotTest, ProjectilesFlyFromTheFirerAtTheirKindsPace) {
  struct Case {
    const char* name;
    int16_t effect;
    int weaponClass;  // 0: no weapon
    int16_t sprite;
    int step, duration, projectiles;
  };
  const Case cases[] = {
      {"shell", 1500, 0, kShellSprite, 30, 5, 1},
      {"tracer", kEffectMachineGun, 0, kTracerSprite, 45, 2, 3},
      {"missile", 1500, 13, kMissileSprite, 7, 5, 1},
      {"sam", 1500, 12, kMissileSprite, 14, 5, 1},
      {"pgm", 1500, 17, kMissileSprite, 10, 5, 1},
      {"gun_with_mg_effect", kEffectMachineGun, 6, kTracerSprite, 45, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reuses slot 1, so a case with a weapon overwrites the one before it.
    const int16_t weapon = c.weaponClass ? Weapon(1, c.weaponClass, 3, 3) : -1;
    int16_t x, y;
    ASSERT_EQ(BuildShotAnimation(1, 2, 7, 5, 1, c.effect, weapon, &x, &y), kShotInFlight);
    ASSERT_EQ(gAnimActiveCount, c.projectiles);
    // The line is x-major, one pixel a point: frame i is i steps from the firer.
    const int frames = (kTarget.x - kFirer.x - 1) / c.step + 1;
    // From (78, 114) to (416, 246) with a shell's step of 30, the frame count is (338 - 1) / 30 +
    // 1 = 12, so dx runs 0, 30, ... 330.
    for (int s = 0; s < c.projectiles; ++s) {
      const AnimFrame* f = gAnim[s].frames;
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(gAnim[s].framesOwned, 1);
      int count = 1;
      // The frame list is chained by `next` indices and ends at the first negative one; the last
      // frame draws nothing, so the projectile disappears at the target.
      for (int i = 0; f[i].next >= 0; i = f[i].next) ++count;
      ASSERT_EQ(count, frames);
      for (int i = 0; i + 1 < frames; ++i) {
        EXPECT_EQ(int{f[i].shapeFrame}, c.sprite);
        EXPECT_EQ(int{f[i].dx}, i * c.step);
        EXPECT_EQ(int{f[i].duration}, c.duration);
        // atan(132 / 338) is about 21.3 degrees, so the rotation field is near 210.
        EXPECT_NEAR(int{f[i].rotation}, 210, 15) << "the bearing in tenths of a degree";
      }
      EXPECT_EQ(int{f[frames - 1].shapeFrame}, kAnimNoDraw);
    }
    // Forget drops the frames presented while building, and the clock reset starts the run at tick
    // zero, so shown[i] is the ith tick of the flight.
    harness_.Forget();
    ResetAnimationClock();
    RunAnimations();
    auto& shown = harness_.frames();
    if (c.projectiles == 1) {
      ASSERT_EQ(static_cast<int>(shown.size()), frames + 1) << "the only animation advances every tick";
    } else {
      // Only the timeline's first entry moves on at every tick: the three
      // tracers string out into a burst.
      ASSERT_GT(static_cast<int>(shown.size()), frames + 1);
      // At the fourth presented frame the first tracer is on frame 2 while the two behind it are
      // still on frame 1.
      const AnimSlot* at = shown[3].slots;
      EXPECT_EQ(at[0].current, 2);
      EXPECT_EQ(at[1].current, 1);
      EXPECT_EQ(at[2].current, 1);
      EXPECT_FALSE(AnimationsActive());
    }
    // At the third tick a lone projectile is two steps out; the tracers,
    // which wait their frame time, one step.
    int cx, cy;
    // Changed gives the position of the altered pixels in window coordinates. That is why the y
    // check subtracts the pane's top, gPaneRect[0][1], before comparing with map pixels.
    ASSERT_GT(Changed(background_, shown[2].pixels, &cx, &cy), 0);
    const double steps = c.projectiles == 1 ? 2.0 : 1.0;
    // The fraction of the x run covered, applied to the y run: for a shell two steps out, 60 / 338
    // of 132 is about 23 pixels below the firer.
    const double along = steps * c.step / (kTarget.x - kFirer.x);
    EXPECT_NEAR(cx, kFirer.x + steps * c.step, 8);
    EXPECT_NEAR(cy - gPaneRect[0][1], kFirer.y + along * (kTarget.y - kFirer.y), 8);
    SaveFrame(shown[2], std::string("shot_") + c.name + ".png");
    EXPECT_EQ(Changed(background_, shown.back().pixels), 0) << "the flight leaves the map as it was";
  }
}

// With class 6 and warhead 2, an HE kill of 6 gives four bursts scattered within half a hex and 5
// gives one burst. A missile class, a smaller warhead or no weapon also give a single burst at the
// centre.
TEST_F(ShotTest, HeavyShellsBurstFourTimesWithinAHex) {
  struct Case {
    const char* name;
    int weaponClass, warhead, heKill;
    int bursts;
  };
  const Case cases[] = {
      {"four", 6, 2, 6, 4},          {"one", 6, 2, 5, 1},      {"atgm_one", 13, 3, 9, 1},
      {"small_warhead_one", 6, 1, 9, 1}, {"no_weapon_one", 0, 0, 0, 1},
  };
  // Hex (5, 5): an odd row, centre 312, 246.
  const Pixel impact{312, 246};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case fills slot 2; AnimateShot at a single hex skips the flight and only explodes.
    const int16_t weapon = c.weaponClass ? Weapon(2, c.weaponClass, c.warhead, c.heKill) : -1;
    harness_.Forget();
    AnimateShot(5, 5, 5, 5, 1, 1500, weapon);
    auto& shown = harness_.frames();
    ASSERT_GT(shown.size(), 5u);
    EXPECT_EQ(MostSlotsActive(), c.bursts);
    for (int s = 0; s < c.bursts; ++s) {
      const AnimSlot& a = shown[0].slots[s];
      if (c.bursts == 1) {
        EXPECT_EQ(a.originX, impact.x);
        EXPECT_EQ(a.originY, impact.y);
      } else {
        EXPECT_LE(std::abs(a.originX - impact.x), kHalfHex);
        EXPECT_LE(std::abs(a.originY - impact.y), kHalfHex);
      }
    }
    EXPECT_GT(Changed(background_, shown[4].pixels), 0);
    if (c.bursts == 4 || std::string(c.name) == "one")
      SaveFrame(shown[4], std::string("explosion_") + c.name + ".png");
    EXPECT_EQ(Changed(background_, shown.back().pixels), 0);
    EXPECT_FALSE(AnimationsActive());
  }
}

// The shot runs on the virtual tick count, so a flight plus four bursts takes well over 20 ticks
// yet under two seconds of wall time.
TEST_F(ShotTest, ShotsTakeNoRealTimeOnTheVirtualClock) {
  const uint32_t clock = SalTickCount();
  const auto start = std::chrono::steady_clock::now();
  AnimateShot(1, 2, 7, 5, 1, 1500, Weapon(3, 6, 2, 6));
  const auto real = std::chrono::steady_clock::now() - start;
  const size_t ticks = harness_.frames().size();
  EXPECT_GT(ticks, 20u) << "flight and four bursts";
  // Each presented frame but two must have advanced the virtual clock by at least 20 ticks.
  EXPECT_GE(SalTickCount() - clock, (ticks - 2) * 20u);
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(real).count(), 2000);
}

class RecordedShotTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    // A 4096-byte record channel 0; shots taken while it is open are written to gRecBuffer[0].
    ASSERT_TRUE(OpenRecChannel(4096, 0, 1));
  }
  void TearDown() override {
    CloseRecChannel(0);
    gReplaying = 0;
    ShotTest::TearDown();
  }
};

TEST_F(RecordedShotTest, AShotIsRecordedOnceWithItsImpactSound) {
  gUnitCount = 3;
  PlaceUnit(1, 2, 2, 0, 1);
  PlaceUnit(2, 6, 4, 0, 1);
  gImpactSound = 23;
  // A machine-gun shot by unit 1 at unit 2 with weapon 7, while impact sound 23 is pending.
  AnimateShot(-1, -2, 0, 0, 0, kEffectMachineGun, 7);
  ASSERT_EQ(+gRecChannel[0].writePos, 19);
  // The whole 19-byte record is compared byte for byte, so any change to its layout shows here.
  const uint8_t expected[19] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0x19, 0x06, 7, 0, 23, 0};
  EXPECT_EQ(std::memcmp(gRecBuffer[0], expected, sizeof expected), 0);

  InstallShotReplayHook();  // as the game's start-up does
  ASSERT_NE(gShotReplayHook, nullptr) << "a replay shows recorded shots";
  harness_.Forget();
  gReplaying = 1;
  // The hook plays a shot while gReplaying is set; the unchanged write position shows that
  // replayed shots add nothing to the channel.
  gShotReplayHook(4, 4, 6, 4, 1, 1500, -1);
  EXPECT_FALSE(harness_.frames().empty());
  EXPECT_EQ(+gRecChannel[0].writePos, 19) << "a replayed shot is not recorded again";
}

// With the preference at 0, every entry point returns before drawing, sounding, recording,
// allocating, touching the random state or writing its output pixel.
TEST_F(RecordedShotTest, WithTheAnimationPreferenceOffNothingHappens) {
  WriteSounds();
  gPref[PREF_ANIMATION] = 0;
  const uint32_t random = gRandomState;
  const int blocks = PoolUsedBlockCount();
  int16_t x = -7, y = -7;
  EXPECT_EQ(BuildShotAnimation(1, 2, 7, 5, 0, 1500, -1, &x, &y), kShotNothing);
  AnimateShot(1, 2, 7, 5, 0, 1500, -1);
  AnimateShot(4, 4, 4, 4, 0, kEffectMachineGun, -1);
  PlayExplosion(200, 200, 1500, 4, 1, 1);
  PlayExplosion(200, 200, 1500, 4, 1, 0);
  EXPECT_TRUE(harness_.frames().empty()) << "nothing drawn";
  EXPECT_EQ(gRandomState, random) << "nothing drawn from the generator";
  EXPECT_FALSE(AnimationsActive());
  EXPECT_EQ(PoolUsedBlockCount(), blocks);
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_EQ(gImpactSound, 0);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(+gRecChannel[0].writePos, 0) << "nothing recorded";
}

// With gViewLeft 20, hex columns 1 to 4 lie left of the view, so the line never crosses the pane.
TEST_F(ShotTest, AShotWhoseLineMissesTheMapPaneShowsNothing) {
  WriteSounds();
  gViewLeft = 20;  // both hexes lie left of the view
  int16_t x, y;
  EXPECT_EQ(BuildShotAnimation(1, 2, 4, 6, 1, 1500, -1, &x, &y), kShotNothing);
  AnimateShot(1, 2, 4, 6, 1, 1500, -1);
  EXPECT_TRUE(harness_.frames().empty());
  EXPECT_TRUE(SoundsPlayed().empty()) << "not even the explosion";

  // Fired from outside the view at a hex inside it: the flight starts where
  // the line enters the pane.
  gViewLeft = 2;
  EXPECT_EQ(BuildShotAnimation(0, 4, 6, 4, 1, 1500, -1, &x, &y), kShotInFlight);
  const AnimSlot& s = gAnim[0];
  // Column 0 is two columns left of the pane when gViewLeft is 2, so the firer's centre is at -104
  // + 26 = -78 and the first frame is pushed into the pane.
  EXPECT_EQ(s.originX, -2 * 52 + kHalfHex);
  EXPECT_GE(s.originX + s.frames[0].dx, 0);
  EXPECT_LT(s.originX + s.frames[0].dx, 0 + 30);
}

// A pending impact sound n replaces the effect's own sound and is played as sn.wav.
TEST_F(ShotTest, ExplosionSounds) {
  struct Case {
    int16_t effect;
    uint8_t impactSound;
    const char* played;
  };
  const Case cases[] = {{kEffectMachineGun, 0, "s9.wav"},
                        {kEffectVehicleBlast, 0, "s4.wav"},
                        {1500, 0, "s2.wav"},
                        {kEffectHeavyBlast, 0, "s2.wav"},
                        {kEffectMachineGun, 23, "s23.wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    WriteSounds();
    gImpactSound = c.impactSound;
    AnimateShot(5, 5, 5, 5, 1, c.effect, -1);
    ASSERT_EQ(SoundsPlayed().size(), 1u);
    EXPECT_EQ(SoundsPlayed()[0], c.played);
  }

  // An explosion left for later only notes its sound for the next one that
  // is waited for.
  WriteSounds();
  gImpactSound = 0;
  // Last argument 0 leaves the bursts queued. The effect's sound number is put in gImpactSound and
  // nothing is played yet.
  PlayExplosion(300, 200, kEffectVehicleBlast, 1, 0, 0);
  EXPECT_EQ(gImpactSound, 4);
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_TRUE(AnimationsActive());
  // This waited explosion of effect 1500 plays the noted s4.wav instead of its own s2.wav.
  PlayExplosion(300, 200, 1500, 1, 0, 1);
  ASSERT_EQ(SoundsPlayed().size(), 1u);
  EXPECT_EQ(SoundsPlayed()[0], "s4.wav");
}

// Frames 0 to 29 show shapes 15 to 44 for one tick each, and frame 30 ends the list without
// drawing. The second argument 2 scatters the bursts up to 52 + 26 = 78 pixels from the centre.
TEST_F(ShotTest, TheLongBlastHasThirtyOneFramesAndStaggersByOneTick) {
  PlayExplosion(250, 200, kEffectHeavyBlast, 3, 2, 0);
  ASSERT_EQ(gAnimActiveCount, 3);
  for (int s = 0; s < 3; ++s) {
    const AnimFrame* f = gAnim[s].frames;
    EXPECT_EQ(int{f[0].shapeFrame}, 15);
    EXPECT_EQ(int{f[29].shapeFrame}, 44);
    EXPECT_EQ(int{f[30].shapeFrame}, kAnimNoDraw);
    EXPECT_EQ(int{f[30].next}, -1);
    EXPECT_EQ(int{f[0].duration}, 1);
    // Two hexes: half = 52 + 26.
    EXPECT_LE(std::abs(gAnim[s].originX - 250), 78);
  }
  // The second burst waits one tick after the first, and so on.
  EXPECT_EQ(gAnimTimeline[0].ticks, 1u);
  RunAnimations();
  EXPECT_FALSE(AnimationsActive());
  EXPECT_GT(harness_.frames().size(), 31u);
}

// Forty bursts are asked for and only nine are made. After they play, the pool holds one more
// block than before, which is the cached effect file.
TEST_F(ShotTest, AtMostNineBurstsAndNoneLeftBehind) {
  const int blocks = PoolUsedBlockCount();
  PlayExplosion(250, 200, 1500, 40, 3, 0);
  EXPECT_EQ(gAnimActiveCount, 9);
  RunAnimations();
  EXPECT_FALSE(AnimationsActive());
  EXPECT_EQ(PoolUsedBlockCount(), blocks + 1) << "every frame list freed; the effect file stays cached";
}

// Effects 9900, 31000 and -1500 show nothing, play nothing and leave no animation running.
TEST_F(ShotTest, AMissingEffectFileShowsNoExplosion) {
  WriteSounds();
  PlayExplosion(300, 200, 9900, 4, 1, 1);
  PlayExplosion(300, 200, 31000, 1, 0, 1);
  PlayExplosion(300, 200, -1500, 1, 0, 1);
  EXPECT_TRUE(harness_.frames().empty());
  EXPECT_TRUE(SoundsPlayed().empty());
  EXPECT_FALSE(AnimationsActive());
}

// Queued bursts lock the effect's shape in cache slot gIconGroup + 15. Evicting everything must
// then leave gIconCells[15] in place until the bursts have played.
TEST_F(ShotTest, ExplosionsLeftForLaterKeepTheirShapeInTheCache) {
  const int slot = gIconGroup + 15;
  PlayExplosion(300, 200, 1500, 3, 1, 0);
  ASSERT_EQ(gAnimActiveCount, 3);
  const void* shape = gIconCells[15];
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(gAdhSlots[slot].locked, 1);
  while (AdhEvictOldest(-1)) {
  }
  EXPECT_EQ(gIconCells[15], shape) << "the queued explosions still draw from it";
  RunAnimations();
  EXPECT_EQ(gAdhSlots[slot].locked, 0) << "free to go once they have played";
}

TEST_F(ShotTest, AProjectileThatCannotStartLeavesNothingBehind) {
  // Without the projectile shape file the flight cannot start, but the impact explosion is still
  // shown.
  std::filesystem::remove(dir_.path() / "game data/graphics/anim0000.shp");
  WriteSounds();
  const int blocks = PoolUsedBlockCount();
  AnimateShot(1, 2, 7, 5, 1, kEffectMachineGun, -1);
  EXPECT_FALSE(AnimationsActive());
  EXPECT_EQ(SoundsPlayed().size(), 1u) << "the impact still explodes";
  EXPECT_EQ(PoolUsedBlockCount(), blocks + 1) << "only the effect file, now in the cache";
}

}  // namespace
