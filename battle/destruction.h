// Unit destruction and wrecks: every way a unit is lost ends in DestroyUnit;
// an ammunition carrier explodes and a helicopter crashes on the way. Also
// the icon of foot units, teams and guns by the men left, and the two
// end-of-phase passes over abandoned vehicles and wreck markers.
#pragma once
#include <cstdint>

// Set around each blast-circle drawing; the drawing routine draws only while
// it is set.
extern uint8_t gBlastCircleOn;

// Services of the computer opponent and the battle screens that the loss
// rules call; those subsystems install them at start-up, and nothing is done
// while none is installed.
using BlastCircleFn = void (*)(int x, int y, int radius, int colour);
using KillAwardFn = void (*)(int killer, int victim);
extern BlastCircleFn gDrawBlastCircle;
extern KillAwardFn gAwardKillExperience;

// The weapon an exploding ammunition carrier hits hard targets with. It is
// fixed, so that an explosion does the same in every battle whatever the
// shared weapon table holds.
struct WeaponSlot;
const WeaponSlot& AmmoExplosionWeapon();
// The shared weapon slot that carries the explosion weapon while a blast
// resolves a hard target.
constexpr int kExplosionWeaponSlot = 198;

// Destroys the unit and, with withCargo, every unit down its carrier chain;
// killer is credited with each kill (-1 none). A unit already destroyed or
// not in use only loses its target hex and order: it never explodes or
// crashes twice.
void DestroyUnit(int16_t unit, int16_t withCargo, int16_t killer);
// A wreck or ruin mark: map object `object` on the hex with the two
// pictures, facing 5, seen by both sides and owned by neither.
void PlaceWreckMark(int object, int16_t icon, int16_t turretIcon, int x, int y);
// The blast of an exploding ammunition carrier (source) centred on (x, y).
void AmmoExplosionBlast(int x, int y, int16_t source);
// The icon sprites of a foot unit, team or gun from its men.
void SetFootUnitIcon(int16_t unit);
// End of phase: an abandoned vehicle sharing its hex with a Ready enemy is
// finished off.
void CaptureAbandoned();
// End of phase: rubble and knocked-out markers of fortifications, guns and
// abandoned vehicles.
void RefreshWreckMarkers();

// The blast circle of radius (in hexes) around a hex when the setting asks
// for it, presented on the map pane; then the wait (ms, or a message pause
// for a negative wait).
void ShowBlastCircle(int x, int y, int radius, int colour, int waitMs);
