// Shots on the map: a projectile (shell, tracer or missile) flies along the
// pixel line from the firer to the impact point, then the impact explodes,
// once or as four bursts within a hex, with its sound. Played through the
// animation player on the map pane; nothing is shown while the animation
// preference is off.
#pragma once
#include <cstdint>

// gImpactSound, the sound the next waited explosion plays instead of its
// own, is kept with the recorder, which saves it with every shot.
#include "world/event_stream.h"

// Projectile sprites: frames of animation file 0.
enum : int16_t { kShellSprite = 0, kTracerSprite = 1, kMissileSprite = 2 };
// Effects whose explosions differ: machine-gun fire, a vehicle blowing up
// and the long heavy blast.
enum : int16_t { kEffectMachineGun = 1561, kEffectVehicleBlast = 1526, kEffectHeavyBlast = 6415 };

// Results of BuildShotAnimation.
enum : int { kShotNothing = 0, kShotNoFlight = 1, kShotInFlight = 2 };

// from and to are hexes; when fromX or fromY is negative they are the
// negated numbers of the firing unit (fromX) and the target unit (fromY).
// weapon is a weapon slot or -1. Records the shot for replay, flies it and
// explodes it at the impact.
void AnimateShot(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY, int16_t exact, int16_t effect,
                 int16_t weapon);
// Works out the impact pixel (also for kShotNoFlight) and starts the
// projectile's animation.
int BuildShotAnimation(int16_t fromX, int16_t fromY, int16_t toX, int16_t toY, int16_t exact, int16_t effect,
                       int16_t weapon, int16_t* impactX, int16_t* impactY);
// count explosions (at most 9) at pixel x, y of the map pane, spread over
// radiusHexes hexes; with wait set they play at once, else they wait for
// the next run of the animation player.
void PlayExplosion(int x, int y, int effect, int count, int radiusHexes, int wait);

// Lets a replayed turn show its shots again (the recorder's hook); part of
// the game's start-up.
void InstallShotReplayHook();

// Whether a weapon class flies as a missile (SAM, ATGM, ARM, PGM and the
// top-attack and multi-charge ATGM).
bool IsMissileClass(int weaponClass);
