// Small behaviours the computer turn and the movement decision hand over:
// the look-around of suppressed units, the early rush of scouts, the
// infantry charge, carriers and their infantry, barges on wide rivers,
// transport helicopters, and whether a unit may head straight for its goal.
#pragma once
#include <cstdint>

void ComputerFacingCheck(int side);
void RushTowardsGoal(int unit);
void InfantryCharge(int unit);
void CarrierTeamOrders(int unit);
// mode 0: an empty carrier far from its infantry; 1: it has just unloaded.
void CarrierWithdraw(int unit, int mode);
void LoadInfantryIntoCarriers(int side, int mission);
// 1 when the unit may head straight along its row for its objective.
uint8_t StraightRouteOpen(int unit);
// The landing barge the unit boards or heads for; 0 none.
int16_t BoardBarge(int unit);
void HelicopterTransportRun(int unit);
