// Small behaviours the computer turn and the movement decision hand over:
// the look-around of suppressed units, the early rush of scouts, the
// infantry charge, carriers and their infantry, barges on wide rivers,
// transport helicopters, and whether a unit may head straight for its goal.
// Each acts through the battle rules and leaves its decision in the unit
// record, chiefly in stayThisTurn.
#pragma once
#include <cstdint>

// Suppressed units of the side look around and turn to the nearest enemy
// they see; only for a side the computer plays.
void ComputerFacingCheck(int side);
// Turns the unit's hull (when it can move) and turret towards another unit.
void FaceUnit(int unit, int other);
// Up to three steps towards the target or objective; then the unit stays.
void RushTowardsGoal(int unit);
// Infantry charges a nearby enemy that cannot shoot back, then fires.
void InfantryCharge(int unit);
// A carrier and its partner: unload, drive on, load, or close up.
void CarrierTeamOrders(int unit);
// mode 0: an empty unarmed carrier far from its infantry (99 steps); 1: it
// has just unloaded (6 steps).
void CarrierWithdraw(int unit, int mode);
// The nearest foot unit the carrier can take, own formation first; -1 none.
int16_t NearestLoadableInfantry(int carrier, int formation);
// Empty carriers drive to infantry and load it; never for a defence.
void LoadInfantryIntoCarriers(int side, int mission);
// 1 when the unit may head straight along its row for its objective.
uint8_t StraightRouteOpen(int unit);
// The landing barge the unit boards or heads for; 0 none (also after it
// boarded one). Barges numbered above 255 are refused: the unit's link is a
// byte.
int16_t BoardBarge(int unit);
// A transport helicopter flies its passengers to the focus hex and unloads.
void HelicopterTransportRun(int unit);
