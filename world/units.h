// The forces of a battle: units, their formations and leaders, and the unit
// types and weapons copied from the nations' order-of-battle files. All are
// fixed global tables; gUnit, gForm and gLeader travel raw in saved files,
// so their layouts are a file format.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kMaxUnits = 1000;
constexpr int kMaxUnitsPerSide = 500;
constexpr int kMaxFormations = 400;
constexpr int kMaxFormationsPerSide = 200;
constexpr int kTypeSlotCount = 300;
constexpr int kWeaponSlotCount = 500;
constexpr int kNationCount = 100;
// Nation numbers come from files and settings: only these index the
// nation tables.
inline bool IsNation(int nation) { return nation >= 0 && nation < kNationCount; }
constexpr int kOobUnitEntryCount = 1000;
constexpr int kOobWeaponEntryCount = 250;

enum UnitStatus : uint8_t {
  STATUS_READY = 0,
  STATUS_PINNED = 1,
  STATUS_RETREATING = 2,
  STATUS_ROUTED = 3,
  STATUS_ABANDONED = 4,
  STATUS_DESTROYED = 5,
  STATUS_BURNING = 6,
};

// Unit orders other than a target unit (0..999).
enum : int16_t {
  ORDER_NONE = -1,
  ORDER_BOMBARD = 1001,
  ORDER_SMOKE_MISSION = 1002,
  ORDER_DIRECT_SMOKE = 1003,
  ORDER_ATTACK_HEX = 1004,
  ORDER_CLUSTER_MISSION = 1006,
};

enum AmmoKind : int { AMMO_HE = 0, AMMO_AP = 1, AMMO_SABOT = 2, AMMO_HEAT = 3 };

#pragma pack(push, 1)
struct UnitRecord {
  char name[16];              // 0
  uint8_t unitClass;          // 16
  uint8_t reserved17;         // 17
  int16_t icon;               // 18: normal, winter or desert icon in use
  uint16_t formation;         // 20
  uint8_t member;             // 22: 0 headquarters; +50 for a crew that bailed out
  uint8_t targetFireCount;    // 23: fire actions this turn; volleys of a fire mission
  uint8_t lastMoveDir;        // 24: 9 = no step yet this turn
  uint8_t size;               // 25
  int16_t weaponSlot[4];      // 26: into gWeaponSlots, -1 none
  uint8_t weaponDisabled[4];  // 34
  uint8_t weaponActive[4];    // 38
  uint8_t weaponShots[4];     // 42
  uint8_t ammo[4][4];         // 46: [weapon][AmmoKind]
  uint8_t armour[9][4];       // 62: [location][AmmoKind]
  uint8_t era[9];             // 98: 1..10 ordinary cells, 11+ advanced
  uint8_t faceSlope[6];       // 107
  uint8_t reserved113[3];     // 113
  uint8_t men;                // 116
  uint8_t speed;              // 117
  uint8_t suppression;        // 118
  uint8_t experience;         // 119
  uint8_t morale;             // 120
  uint8_t status;             // 121: UnitStatus
  int16_t damage;             // 122
  int16_t order;              // 124: ORDER_* or a target unit
  uint8_t reserved126;        // 126
  uint8_t fireRangeLimit;     // 127: engagement range
  uint8_t vision;             // 128
  int16_t passenger;          // 129: head of the passenger chain / next passenger
  uint8_t movesUsed;          // 131
  uint8_t radio;              // 132
  uint8_t fireControl;        // 133: 100+ radar
  uint16_t cost;              // 134
  int16_t leader;             // 136
  uint8_t targetX;            // 138
  uint8_t targetY;            // 139
  uint8_t missionCountdown;   // 140: sixths of a turn
  int16_t spotter;            // 141
  uint8_t contact;            // 143: 0 out, 1 radio, 2 in contact
  uint8_t smokeAmmo;          // 144
  uint8_t boatCarried;        // 145: river-crossing flag
  int16_t picture;            // 146
  int16_t hullBearing;        // 148
  int16_t turretBearing;      // 150
  uint8_t hexesMoved;         // 152
  uint8_t bargeLink;          // 153
  uint8_t targetedCount;      // 154
  int16_t carrierPartner;     // 155
  uint8_t stayThisTurn;       // 157
  uint8_t moveSignature;      // 158
  uint16_t campaignCounter;   // 159
  uint8_t edited;             // 161
  uint8_t nation;             // 162: of the order-of-battle entry
  uint16_t oobEntry;          // 163
  int16_t typeSlot;           // 165: into gTypeSlots, -1 none
  int16_t reservedSlots[4];   // 167: always -1
  int16_t carriedBy;          // 175
  uint8_t inUse;              // 177
  uint8_t dugIn;              // 178
  uint8_t reserved179;        // 179: no rule sets it; a reverse order refuses non-zero
  uint8_t offMap;             // 180
  uint8_t coreUnit;           // 181
  uint8_t side;               // 182
  uint8_t rateOfFire;         // 183
  uint8_t stabiliser;         // 184
  uint8_t rangeFinder;        // 185
  uint8_t ew;                 // 186
  uint8_t liftCapacity;       // 187: hundreds = heaviest load kind, rest = lift
  uint8_t reserved188;        // 188
  uint8_t loadCost;           // 189: weight when carried
  int16_t crewVehicle;        // 190
  uint8_t swim;               // 192
  uint8_t shotsFired;         // 193
  uint8_t firedMark;          // 194
  uint8_t survivability;      // 195
  uint8_t moveClass;          // 196: movement kind 0..7
  uint8_t aircraft;           // 197: airborne
  uint8_t insideCarrier;      // 198: protected carrier
  uint8_t offMapClass;        // 199
  uint8_t fireSupport;        // 200: indirect-fire class
  uint8_t specialMode;        // 201: transit state
  uint8_t motorised;          // 202: vehicle
  uint8_t squadFlag;          // 203: crew may bail out
  uint8_t weaponNation[4];    // 204: 0 the unit's own nation
  uint8_t weaponEntry[4];     // 208
  uint8_t smokeDischargers;   // 212
  uint8_t airEntry;           // 213
  uint8_t airExit;            // 214
  int16_t flightState;        // 215: 0 landed, 1 low, 2 high
  uint8_t reserved217[2];     // 217
  uint8_t moveSound;          // 219
  uint8_t fireSound[4];       // 220
  uint8_t flagNation;         // 224
  uint8_t auxiliary;          // 225: 1 auxiliary, 2 fixed auxiliary
  uint8_t rallyState;         // 226: 223 heading home
  uint8_t reserved227;        // 227
  uint8_t aiGoalX;            // 228
  uint8_t aiGoalY;            // 229
  uint8_t reinforceTurn;      // 230
  uint8_t arrivalChance;      // 231
  uint8_t arrivalX;           // 232
  uint8_t arrivalY;           // 233
  // 234: 1 once a battle's score has counted the unit as lost. A campaign
  // keeps a lost core unit for rebuilding; its loss belongs to the battle
  // it was lost in, not to each one after. Rebuilt or made anew: 0.
  uint8_t lossScored;         // 234
  uint8_t unloadedMark;       // 235
  uint8_t garrison;           // 236: never mounted automatically
  uint8_t reserved237;        // 237
  uint8_t fireMoves;          // 238: movement points spent on firing
  uint8_t reserved239[2];     // 239
  int16_t savedIcon;          // 241
  int16_t savedTurretIcon;    // 243
  uint8_t purchaseMark;       // 245
  uint8_t dischargersHeld;    // 246
  uint8_t aiGoalTurn;         // 247
  int16_t winterIcon;         // 248: 0 = the normal icon
  int16_t desertIcon;         // 250: 0 = the normal icon
  uint8_t menLost;            // 252
  uint8_t reserved253[8];     // 253
};

struct FormationRecord {
  char name[16];           // 0: 15 characters and a zero
  int16_t oobType;         // 16
  int16_t superiorHq;      // 18
  int16_t commander;       // 20
  int16_t linkState;       // 22: modulo 10: 0 out, 1 radio, 2 in contact
  int16_t commandWord;     // 24
  int16_t hqUnit;          // 26
  int16_t side;            // 28
  int16_t number;          // 30: unique within the side, shown as letters
  uint8_t core;            // 32
  uint8_t holdTurn;        // 33
  uint8_t reserved34;      // 34
  uint8_t inUse;           // 35
  uint8_t rallyX;          // 36: 0 not set
  uint8_t rallyY;          // 37
  // The computer's wait at its route's first way-point for the farthest
  // member still coming up (AdvanceWayPoints): the way-point, the nearest
  // that member has come to it, and the turn it came that near. The wait
  // ends with its battle.
  uint8_t routeWaitX;      // 38
  uint8_t routeWaitY;      // 39
  uint8_t routeWaitFar;    // 40
  uint8_t routeWaitTurn;   // 41
  uint8_t reserved42[6];   // 42
  int16_t boughtWord;      // 48
  uint8_t kind;            // 50: 0 platoon, 1 company HQ, 2 battalion HQ, 3 battle group HQ
  int8_t expModifier;      // 51
  int8_t moraleModifier;   // 52
  uint8_t reserved53[7];   // 53
};

struct LeaderRecord {
  char name[16];             // 0
  int16_t unit;              // 16
  uint8_t nation;            // 18: rank titles and names
  uint8_t rank;              // 19: 0..10
  uint8_t rally;             // 20
  uint8_t infantryCommand;   // 21
  uint8_t artilleryCommand;  // 22
  uint8_t armourCommand;     // 23
  uint8_t reserved24;        // 24
  uint8_t promotionPoints;   // 25
  uint8_t rallyBonus;        // 26
  uint16_t kills;            // 27
  uint8_t inUse;             // 29
  uint8_t reserved30[10];    // 30
};

// A unit entry of a nation's order-of-battle file, copied on first use.
struct UnitTypeSlot {
  int32_t key;               // 0: nation * 1000 + entry
  char name[16];             // 4: 15 characters; the 16th byte is not read
  uint8_t unitClass;         // 20
  int16_t icon;              // 21
  uint8_t size;              // 23
  uint8_t crew;              // 24
  uint8_t weapons[4];        // 25: weapon entries, 0 none
  uint8_t rounds[4][2];      // 29: HE, AP per weapon
  uint8_t speed;             // 37
  uint8_t armour[14];        // 38: 7 steel, 7 HEAT
  uint8_t era[7];            // 52
  uint8_t slopes[6];         // 59
  uint8_t radio;             // 65: chance against a draw of 0..89
  uint8_t firstYear;         // 66
  uint8_t lastYear;          // 67
  int16_t cost;              // 68
  uint8_t nation;            // 70
  int16_t picture;           // 71
  uint8_t vision;            // 73
  uint8_t fireControl;       // 74
  uint8_t sabotRounds;       // 75: of weapon 0
  uint8_t heatRounds;        // 76: of weapon 0
  uint8_t rateOfFire;        // 77
  uint8_t stabiliser;        // 78
  uint8_t rangeFinder;       // 79
  uint8_t ew;                // 80
  uint8_t carry;             // 81
  uint8_t survivability;     // 82
  uint8_t weight;            // 83
  uint8_t swim;              // 84
  uint8_t moveClass;         // 85: movement kind + 1, 0 = the class's
  uint8_t smokeDischargers;  // 86
  uint8_t inUse;             // 87
  uint8_t firstMonth;        // 88
  uint8_t lastMonth;         // 89
  uint8_t moveSound;         // 90
  uint8_t fireSound[4];      // 91
  uint8_t keptByte1;         // 95
  uint8_t keptByte2;         // 96
  int16_t winterIcon;        // 97
  int16_t desertIcon;        // 99
};

struct WeaponSlot {
  int32_t key;             // 0: nation * 1000 + entry
  char name[16];           // 4
  uint8_t weaponClass;     // 20: 1..22
  uint8_t keptByte;        // 21
  uint8_t size;            // 22
  uint8_t warhead;         // 23
  uint8_t penetration[4];  // 24: by AmmoKind; 222 marks a HEAT round
  uint8_t kill[4];         // 28: by AmmoKind
  uint8_t accuracy;        // 32
  uint8_t range;           // 33: above 199 unlimited
  uint8_t range2;          // 34: sabot range, or a guided missile's minimum
  uint8_t inUse;           // 35
};
#pragma pack(pop)

static_assert(sizeof(UnitRecord) == 261);
static_assert(offsetof(UnitRecord, armour) == 62);
static_assert(offsetof(UnitRecord, men) == 116);
static_assert(offsetof(UnitRecord, cost) == 134);
static_assert(offsetof(UnitRecord, edited) == 161);
static_assert(offsetof(UnitRecord, inUse) == 177);
static_assert(offsetof(UnitRecord, weaponNation) == 204);
static_assert(offsetof(UnitRecord, flagNation) == 224);
static_assert(offsetof(UnitRecord, lossScored) == 234);
static_assert(offsetof(UnitRecord, winterIcon) == 248);
static_assert(sizeof(FormationRecord) == 60);
static_assert(offsetof(FormationRecord, number) == 30);
static_assert(offsetof(FormationRecord, routeWaitX) == 38);
static_assert(offsetof(FormationRecord, boughtWord) == 48);
static_assert(sizeof(LeaderRecord) == 40);
static_assert(offsetof(LeaderRecord, kills) == 27);
static_assert(sizeof(UnitTypeSlot) == 101);
static_assert(offsetof(UnitTypeSlot, cost) == 68);
static_assert(offsetof(UnitTypeSlot, desertIcon) == 99);
static_assert(sizeof(WeaponSlot) == 36);

extern UnitRecord gUnit[kMaxUnits];
extern FormationRecord gForm[kMaxFormations];
extern LeaderRecord gLeader[kMaxUnits];
extern int16_t gUnitCount;  // one more than the highest live unit
// Counts the unit records given a side, as a slot is taken and as a unit is
// created on it: a list of the records of a side holds while it stands.
extern uint32_t gUnitSidesGiven;
extern UnitTypeSlot gTypeSlots[kTypeSlotCount];
extern WeaponSlot gWeaponSlots[kWeaponSlotCount];

// A unit number inside the table.
inline bool IsUnitIndex(int unit) { return unit >= 0 && unit < kMaxUnits; }
// A weapon number inside the weapon table.
inline bool IsWeaponIndex(int weapon) { return weapon >= 0 && weapon < kWeaponSlotCount; }
// The end of a pass over units: the unit count, never past the table. A
// pass that re-reads it each step sees the count fall when the last unit goes.
inline int UnitLoopBound() { return gUnitCount < kMaxUnits ? gUnitCount : kMaxUnits; }
// A unit number inside that bound.
inline bool InUnitRange(int unit) { return unit >= 0 && unit < UnitLoopBound(); }
// ... and its record in use.
inline bool IsUnitInPlay(int unit) { return InUnitRange(unit) && gUnit[unit].inUse; }

// The order-of-battle file last read, whole, and its nation (-1 none).
extern uint8_t gOobBuffer[];
extern int16_t gOobBufferNation;
// Why the last LoadOobFile failed, for the caller's message; empty after a
// success.
extern char gOobLoadError[160];

// Set while effects are resolved in a batch (bombardments, air landings,
// spotting runs): no announcements then.
extern uint8_t gQuietEffects;

// Armour location map: [location][AmmoKind] -> unit-type armour byte.
extern const uint8_t kArmourLocationMap[9][4];

// Order-of-battle files and slots.
const uint8_t* LoadOobFile(int nation);
int32_t TypeKey(int nation, int entry);
int16_t FindUnitTypeSlot(int32_t key);
int16_t AcquireUnitType(int16_t unit, int nation, int entry);
void ReleaseUnitTypeSlot(int16_t slot);
int16_t FindWeaponSlot(int32_t key);
int16_t AcquireWeapon(int nation, int entry);
void ReleaseWeaponSlot(int16_t slot);
// The type and weapon slots built again from the units' tables; with
// `placeFlags` every unit's flag is placed again by where it stands.
void ReloadUnitTypes(uint8_t resetFromType, bool placeFlags = true);

// Units.
int16_t AllocUnitSlot(int side);
void FreeUnitSlot(int16_t unit);
int16_t RecountUnits(int side);
int16_t FirstUnitOfSide(int side);
int16_t NextUnitOfSide(int side, int16_t start, bool wrap);
int16_t UltimateCarrier(int16_t unit);
bool MayCallArtillery(int16_t unit);
int UnitPointValue(int16_t unit);
// 1 for hex orders and the foot, team, gun and aircraft classes, 0 for
// fortifications, and for other vehicles by their side armour.
int IsSoftTarget(int unit);
void SetUnitArmour(int16_t unit);

// Formations and command.
int16_t AllocFormationSlot(int side);
void FreeFormationSlot(int16_t formation);
int16_t CountFormationsOfSide(int side);
int16_t NextFormationOfSide(int16_t current, int side);
int16_t PrevFormationOfSide(int16_t current, int side);
// Points at one shared 5-byte buffer, overwritten by the next call.
const char* FormationLetter(int16_t formation);
void DetachUnitFromFormations(int16_t unit, bool announce);
void RepairCommandLinks();

// Unit initialisation from its type.
void InitUnitFromType(int16_t unit, uint8_t setAmmunition, uint8_t resetFromType);
void AssignUnitWeapons(int16_t unit);

// The box that tells the player a formation has a new commander (kind 1
// promoted, 2 replaced); the screens install ShowLeaderChange at start-up.
// None shows nothing.
using LeaderChangeFn = void (*)(int16_t leader, int16_t formation, int16_t unit, int kind);
extern LeaderChangeFn gLeaderChangeShown;
