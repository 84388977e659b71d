#include "ai/unit_tactics.h"

// stand-ins: the transports and small tactics come with their own rules;
// until then each does nothing, which every caller accepts (no unit is
// turned, loaded or unloaded, and every unit goes through the path finder).
void ComputerFacingCheck(int) {}
void RushTowardsGoal(int) {}
void InfantryCharge(int) {}
void CarrierTeamOrders(int) {}
void CarrierWithdraw(int, int) {}
void LoadInfantryIntoCarriers(int, int) {}
uint8_t StraightRouteOpen(int) { return 0; }
int16_t BoardBarge(int) { return 0; }
void HelicopterTransportRun(int) {}
