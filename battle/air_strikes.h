// Air strikes: attack, bomb and gunship runs flown hex by hex across the
// map, stand-off missile launches before an attack, and the pieces every
// air run shares (entry at the map edge, going down, crashing, leaving).
// Anti-aircraft fire is not worked out here: the runs refresh spotting as
// they fly, and the enemies that see the aircraft answer with reaction fire.
#pragma once
#include <cstdint>

// Direction from a zone's aim point towards the map edge where an aircraft
// enters or leaves, by air zone 0..7.
extern const uint8_t gAirZoneHeading[8];

// The runs of a due strike mission; each leaves the aircraft off the map,
// destroyed, or with its status changed.
void AirAttackRun(int aircraft);
void BombRun(int aircraft);
void GunshipRun(int aircraft);
// Sets the aircraft's target hex, or its order to a unit or a hex attack;
// during a stand-off launch it fires at once.
void ChooseAirTarget(int aircraft);
// 1 when a stand-off launch was made; the out-values say which kinds fired.
uint8_t StandOffAttack(int aircraft, uint8_t* armFired, uint8_t* pgmFired);
// arm 1: anti-radiation missile at a radar; 0: guided munition. 1 when a
// round was fired.
uint8_t ChooseMissileTarget(int aircraft, int arm);
// 1 when the bomber still held HE rounds and released them on (x, y).
uint8_t DropBombs(int aircraft, int x, int y);
// 1 when a weapon place holds an air-to-surface missile or guided bomb.
uint8_t HasAirToSurfaceMissile(int unit);

// --- Shared by the strike, landing and spotting runs ---

// Zones above 7 in either byte put both back to 1 and 4.
void ResetAirZones(int unit);
// The directions of the entry and exit zones: through gAirZoneHeading for a
// human side, the stored direction for a side the computer plays.
int AirEntryDirection(int unit);
int AirExitDirection(int unit);
// From the aim point along the direction until the hex is within three
// hexes of an edge, at most maxSteps steps.
void FindAirEntryHex(int aimX, int aimY, int direction, int maxSteps, int16_t* x, int16_t* y);
// An aircraft flies on while its hex is inside the outer ring.
bool InsideAirMap(int x, int y);
// Engine sound by speed and size; base 7 for the flight sound, 5 for the
// dive sound.
int AircraftSound(int unit, int base);
// The message bar cleared, the text in the loss ink at (x, y), presented.
void AirRunMessage(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The view follows the aircraft: centred, the cursor on it, the mini-map.
void FollowAircraft(int unit);
// Damage reached durability: shown going down, its order and target hex
// dropped; waitMs (when above 0) before the going-down sound, which plays
// when withSound is set.
void ShowGoingDown(int unit, int waitMs, bool withSound);
// The crash on its hex: explosion, wreckage, destruction and the ground
// hit; waitBefore and waitAfter (ms) frame the second explosion.
void CrashAircraft(int unit, int waitBefore, int waitAfter);
// Keeps the message-delay preference of the run and puts it back.
class AirRunDelay {
 public:
  explicit AirRunDelay(int16_t runValue);
  ~AirRunDelay();
  void Restore();
  AirRunDelay(const AirRunDelay&) = delete;
  AirRunDelay& operator=(const AirRunDelay&) = delete;

 private:
  int16_t kept_;
  bool restored_ = false;
};
// The aircraft's flight state and map altitude together.
void SetAircraftAltitude(int unit, int altitude);
// Hull and turret turned to the direction, their bearings to match.
void PointAircraftAlong(int unit, int direction);
// One hex along the heading at the altitude; the view keeps it in sight.
void FlyAircraftOneHex(int unit, int heading, int altitude);
// Starts a run: the aircraft's icon, Ready on the map with no countdown,
// ordered to attack a hex, no stand-off launch pending.
void StartAirRun(int unit);
// Ends a run: removes the aircraft (one that went down is lost, any other
// back at base), clears its order and puts the run's delay back.
void EndAirRun(int unit, AirRunDelay& delay);
