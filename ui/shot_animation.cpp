/*
 * Turns a shot into animations in the map pane. BuildShotAnimation finds the firer and target
 * pixels, traces the line between them and fills frame lists of the projectile along it.
 * AnimateShot builds the shot, records it, plays it and then calls PlayExplosion at the impact
 * point. PlayExplosion starts up to nine explosions from an icon file and frees any frame list no
 * animation slot took. Both do nothing while the animation preference is off.
 */
#include "ui/shot_animation.h"

#include "ui/animation.h"
#include "world/hexgeom.h"
#include "world/map_objects.h"
#include "ui/map_view.h"
#include "runtime/memory_pool.h"
#include "ui/panes.h"
#include "world/preferences.h"
#include "world/random.h"
#include "world/event_stream.h"
#include "runtime/resource_cache.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "ui/sound.h"
#include "world/units.h"
#include "world/map_data.h"

namespace {

constexpr int kMaxShotPoints = kLinePointCount - 1;
constexpr int kMaxExplosions = 9;
constexpr int kTracerCount = 3;

struct ProjectileKind {
  int16_t sprite;
  int step;      // pixels per frame
  int duration;  // ticks per frame
};

bool AnimationOn() { return gPref[PREF_ANIMATION] != 0; }

const WeaponSlot* WeaponAt(int weapon) {
  return weapon >= 0 && weapon < kWeaponSlotCount ? &gWeaponSlots[weapon] : nullptr;
}

// Missile classes start from gMissileSpeed. Classes 12 and 16 add 7 and class 17 adds 3; for
// example, a speed of 10 with class 16 gives a step of 17.
ProjectileKind KindOf(int effect, int weapon) {
  const WeaponSlot* w = WeaponAt(weapon);
  if (w && IsMissileClass(w->weaponClass)) {
    int step = gMissileSpeed;
    const int c = w->weaponClass;
    if (c == 12 || c == 16 || c == 17) step += 3;
    if (c == 12 || c == 16) step += 4;
    return {kMissileSprite, step, gShotDelay};
  }
  if (effect == kEffectMachineGun) return {kTracerSprite, gMgSpeed, gMgShotDelay};
  return {kShellSprite, gShotSpeed, gShotDelay};
}

// A zoom out of range falls back to level 4.
int ZoomIndex() { return gZoom >= 0 && gZoom < kZoomLevels ? gZoom : 4; }

// W, the column step, and H, the right-side x1 of the zoom's hex outline.
int HexWidth() { return gHexOutline[ZoomIndex()][0][0]; }
int HexHeight() { return gHexOutline[ZoomIndex()][0][2]; }

void HexCellPixel(int x, int y, int* px, int* py) { ViewCellToPixel(x - gViewLeft, y - gViewTop, px, py); }

// Where the unit's sprite stands: the hex cell spread down by its place in
// the stack.
void UnitPixel(int unit, int* px, int* py) {
  // The sprite is centred across the hex and spread down by its place in the stack. For example,
  // with H = 19 and StackCount 3, stack positions 0, 1 and 2 sit 5, 10 and 15 pixels down.
  const MapObject& o = gLoc[unit];
  HexCellPixel(o.x, o.y, px, py);
  *px += (HexWidth() + 1) / 2;
  *py += (HexHeight() + 1) * (o.stackPosition + 1) / (StackCount(o) + 1);
}

// The centre is the cell corner plus half of W + 1 and half of H + 1.
void HexCentrePixel(int x, int y, int* px, int* py) {
  HexCellPixel(x, y, px, py);
  *px += (HexWidth() + 1) / 2;
  *py += (HexHeight() + 1) / 2;
}

// Takes coordinates relative to the map pane's top-left corner and tests them against the pane's
// width and height.
bool InsideMapPane(int x, int y) {
  const int16_t* r = gPaneRect[0];
  return x >= 0 && y >= 0 && x < r[2] - r[0] && y < r[3] - r[1];
}

int EffectSound(int effect) {
  if (effect == kEffectMachineGun) return 9;
  if (effect == kEffectVehicleBlast) return 4;
  return 2;
}

// Widens AnimateShot's arguments to fit the replay hook's signature.
void ReplayShot(int fromX, int fromY, int toX, int toY, int kind, int effect, int weapon) {
  AnimateShot(static_cast<int16_t>(fromX), static_cast<int16_t>(fromY), static_cast<int16_t>(toX),
              static_cast<int16_t>(toY), static_cast<int16_t>(kind), static_cast<int16_t>(effect),
              static_cast<int16_t>(weapon));
}


void PlayAnimationsNow() {
  ResetAnimationClock();
  ResumeAnimations();
  RunAnimations();
}

}  // namespace

void InstallShotReplayHook() { gShotReplayHook = ReplayShot; }

bool IsMissileClass(int c) { return c == 12 || c == 13 || c == 16 || c == 17 || c == 20 || c == 21; }

int BuildShotAnimation(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY, int16_t exact, int16_t effect,
                       int16_t weapon, int16_t* impactX, int16_t* impactY) {
  if (!AnimationOn()) return kShotNothing;
  const ProjectileKind kind = KindOf(effect, weapon);

  int firerX, firerY, targetX, targetY;
  // Negative from-coordinates mean unit numbers: -fromX fires at -fromY, and toX, toY are not used
  // for position. For example, -3, -7 means unit 3 fires at unit 7.
  if (fromX < 0 || fromY < 0) {
    const int firer = -fromX, target = -fromY;
    const int limit = gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits;
    if (firer < 0 || target < 0 || firer >= limit || target >= limit) return kShotNothing;
    UnitPixel(firer, &firerX, &firerY);
    UnitPixel(target, &targetX, &targetY);
  } else {
    if (fromX >= gMaxX || toX < 0 || toX >= gMaxX || fromY >= gMaxY || toY < 0 || toY >= gMaxY)
      return kShotNothing;
    HexCentrePixel(fromX, fromY, &firerX, &firerY);
    HexCentrePixel(toX, toY, &targetX, &targetY);
  }
  // A shot that is not exact lands at an offset on each axis of half the hex size minus a random
  // value below that size.
  if (!exact) {
    const int w = HexWidth(), h = HexHeight();
    targetX += w / 2 - RandomBelow(static_cast<int16_t>(w));
    targetY += h / 2 - RandomBelow(static_cast<int16_t>(h));
  }
  *impactX = static_cast<int16_t>(targetX);
  *impactY = static_cast<int16_t>(targetY);
  // When the from and to arguments are equal, the impact point is still set but no flight is
  // drawn.
  if (fromX == toX && fromY == toY) return kShotNoFlight;

  // The flight is seen from where its line enters the map pane.
  const int steps = TraceHexLine(static_cast<int16_t>(targetX), static_cast<int16_t>(targetY),
                                 static_cast<int16_t>(firerX), static_cast<int16_t>(firerY), 0);
  // gLinePoints is read from index start downward toward 0. start is the highest traced index that
  // still lies inside the map pane.
  const int points = steps < kMaxShotPoints ? steps : kMaxShotPoints;
  int start = -1;
  for (int i = 0; i < points; ++i)
    if (InsideMapPane(gLinePoints[i][0], gLinePoints[i][1])) start = i;
  if (start < 0) return kShotNothing;

  // Pixels double as doubled coordinates here: the bearing comes out true
  // to within the odd-row half step, a fraction of a degree.
  const int rotation = HexBearing(static_cast<int16_t>(firerX), static_cast<int16_t>(firerY),
                                  static_cast<int16_t>(targetX), static_cast<int16_t>(targetY)) *
                       10;
  // Example: with start 25 and a step of 8 there are 4 frames. Three sprite frames sit at line
  // points 25, 17 and 9, and a last frame draws nothing. Frame offsets are relative to the firer,
  // where the animation is started.
  const int step = kind.step > 0 ? kind.step : 1;
  const int frames = start / step + 1;
  // Tracers get three identical lists.
  const int lists = kind.sprite == kTracerSprite ? kTracerCount : 1;
  AnimFrame* list[kTracerCount] = {};
  for (int k = 0; k < lists; ++k) {
    list[k] = MakeFrameList(0, kind.duration, frames, gZoomScale, gZoomScale);
    // If an allocation fails, the lists already made are freed. The function then reports
    // kShotNoFlight, so the caller still plays the impact.
    if (!list[k]) {
      for (int j = 0; j < k; ++j) PoolFree(list[j]);
      return kShotNoFlight;
    }
    for (int i = 0, index = start; i < frames - 1 && index > 0; ++i, index -= step) {
      AnimFrame& f = list[k][i];
      f.shapeFrame = kind.sprite;
      f.dx = static_cast<int16_t>(gLinePoints[index][0] - firerX);
      f.dy = static_cast<int16_t>(gLinePoints[index][1] - firerY);
      f.rotation = rotation;
    }
    list[k][frames - 1].shapeFrame = kAnimNoDraw;
  }

  // Animations already queued are played out before StopAllAnimations is called.
  if (AnimationsActive()) PlayAnimationsNow();
  StopAllAnimations();
  for (int k = 0; k < lists; ++k) {
    const int slot = StartAnimation(gPane[0], firerX, firerY, 0, list[k], 0, 0, nullptr, nullptr);
    // A list no slot took would otherwise stay in the pool for good.
    if (slot < 0)
      PoolFree(list[k]);
    else
      HandOverFrameLists(slot);
  }
  return kShotInFlight;
}

void AnimateShot(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY, int16_t exact, int16_t effect,
                 int16_t weapon) {
  if (!AnimationOn()) return;
  int16_t impactX = 0, impactY = 0;
  const int result = BuildShotAnimation(fromX, fromY, toX, toY, exact, effect, weapon, &impactX, &impactY);
  // The shot is recorded whatever the build result, as long as animation is on.
  RecordEvent(REC_SHOT, {fromX, fromY, toX, toY, exact, effect, weapon});
  if (result == kShotInFlight) PlayAnimationsNow();
  if (result == kShotNothing) return;

  // An unknown weapon counts as warhead 5 with kill 1, which gives one small explosion. A
  // non-missile weapon with warhead 2 and HE kill 6 gives four explosions within a radius of one
  // hex.
  const WeaponSlot* w = WeaponAt(weapon);
  const int warhead = w ? w->warhead : 5;
  const int kill = w ? w->kill[AMMO_HE] : 1;
  if (kill >= 3 * warhead && warhead > 1 && !(w && IsMissileClass(w->weaponClass)))
    PlayExplosion(impactX, impactY, effect, 4, 1, 1);
  else
    PlayExplosion(impactX, impactY, effect, 1, 0, 1);
}

void PlayExplosion(int x, int y, int effect, int count, int radiusHexes, int wait) {
  if (!AnimationOn() || effect < 0) return;
  const int frames = effect == kEffectHeavyBlast ? 31 : 14;
  if (count > kMaxExplosions) count = kMaxExplosions;
  // The hundreds of the effect pick the icon file, and the remainder goes to MakeFrameList. For
  // example, effect 305 uses file 3 and 5.
  const int file = effect / 100;
  if (file >= kIconFiles || !AdhFetch(gIconGroup, file) || !gIconCells[file]) return;
  AdhLock(gIconGroup, file);
  const void* shape = gIconCells[file];

  const int own = EffectSound(effect);
  // When waiting, the sound plays now: the pending impact sound if there is one, otherwise the
  // effect's own. When not waiting, the own sound is left pending only if none is pending already.
  if (wait) {
    PlaySoundEffect(static_cast<int16_t>(gImpactSound ? gImpactSound : own));
    StopAllAnimations();
  } else if (gImpactSound == 0) {
    gImpactSound = static_cast<uint8_t>(own);
  }

  // Example: with W = 32 and radius 2, explosions scatter up to 48 pixels either way. Radius 1
  // gives 16.
  int half = 0;
  if (radiusHexes > 0) {
    const int w = HexWidth();
    half = (radiusHexes - 1) * w + w / 2;
  }
  const int multiDelay = effect == kEffectHeavyBlast ? 1 : gShellExpDelayMulti;
  AnimFrame* lists[kMaxExplosions] = {};
  bool handedOver[kMaxExplosions] = {};
  for (int i = 0; i < count; ++i) {
    int ex = x, ey = y, delay = 0;
    // A single explosion sits exactly on the point and has no start delay.
    if (count > 1) {
      ex = x + RandomBelow(static_cast<int16_t>(2 * half)) - half;
      ey = y + RandomBelow(static_cast<int16_t>(2 * half)) - half;
      delay = multiDelay;
    }
    // The first list gets a duration of 1, and the others get the delay.
    const int duration = i == 0 ? 1 : delay;
    lists[i] = MakeFrameList(effect % 100, duration, frames, gZoomScale, gZoomScale);
    if (!lists[i]) continue;
    lists[i][frames - 1].shapeFrame = kAnimNoDraw;
    const int slot = StartAnimation(gPane[0], ex, ey, 0, lists[i], delay, 0, nullptr, shape);
    if (slot < 0) continue;
    HandOverFrameLists(slot);
    // Explosions left for a later run keep their shape from being evicted
    // in the meantime.
    HoldIconFileForAnimation(slot, file);
    handedOver[i] = true;
  }
  if (wait) PlayAnimationsNow();
  // Frees the lists whose StartAnimation failed.
  for (int i = 0; i < count; ++i)
    if (lists[i] && !handedOver[i]) PoolFree(lists[i]);
  // The file is unlocked only when no started animation holds it.
  if (!IconFileHeldByAnimation(file)) AdhUnlock(gIconGroup, file);
}
