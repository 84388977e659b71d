// Units held back as reinforcements: they wait off the map and arrive at the
// start of their side's turn, on a given turn, with a given chance, on a
// given hex, with their passengers. Also where a user campaign's auxiliary
// units stand, and the formation-type code of a formation's
// order-of-battle type.
#pragma once
#include <cstdint>

// A passenger chain is walked through its first passenger and at most this
// many more, whatever the records say.
constexpr int kChainExtraPassengers = 12;

// reinforceTurn = turn for the unit and every unit of its passenger chain.
void SetChainReinforcementTurn(int16_t unit, uint8_t turn);
// Takes every off-map unit and every scheduled reinforcement off the map;
// a loaded scenario and the computer's deployment call it. The stored hex
// of every reinforcement and fixed auxiliary that lies off the map (a file
// written before such hexes were checked holds 255,255) becomes its home
// edge's hex.
void ApplyReinforcementSchedule();
// The unit's stored arrival hex, when it lies off the map, becomes the
// middle of its side's home edge.
void KeepArrivalHexOnTheMap(int16_t unit);
// The arrival roll of one side at the start of its turn.
void ArriveReinforcements(int side);
// Puts a user-campaign battle's auxiliary units where they belong: plain
// auxiliaries off the map, fixed auxiliaries on their stored hex, seen by
// the other side when shown is 1.
void PlaceAuxiliaryUnits(uint8_t shown);
// The hex a unit of the side takes when it has none of its own on the map:
// the middle of its home edge.
void HomeEdgeHex(int side, uint8_t* x, uint8_t* y);
// The formation-type code of the formation's order-of-battle type in the
// file image held in memory (1 platoon, 2 company ...); 1 for a formation
// without one.
uint8_t FormationTypeCode(int16_t formation);
