// The built-in tables of the two rule sets: class names, default movement
// categories, which routine prices a class, and the class lists of the
// extras. Every lookup takes any class number and answers 0, false or an
// empty name outside 0..255.
#pragma once
#include <cstdint>

enum class RuleSet { Hexmarch, Ww2 };

enum class CostRoutine { Others, Mortar, Aaa, OnMapArty, StrikePlane, TransportPlane, OffMapArty, Helicopter, Spotter };

const char* CostClassName(RuleSet rules, int unitClass);
// Default movement category 0..8 of a unit class.
int ClassMoveKind(RuleSet rules, int unitClass);
CostRoutine ClassRoutine(RuleSet rules, int unitClass);
bool IsInfantryClass(int unitClass);

// Numbers of the WW2 set's files in the order a batch takes them, ended by
// an entry above 998.
extern const int32_t gWw2BatchNations[];

// Class lists of the cost assembly.
enum class ClassList {
  SniperOrEngineer,
  ForwardObserver,
  MineproofApc,
  Fort,
  Elite,
  SizeZeroScout,
};
bool ClassInList(RuleSet rules, ClassList list, int unitClass);
