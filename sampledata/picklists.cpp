// The computer's purchase pick lists for the shipped nations: against every
// enemy the same choice file, which picks one parameter list per period;
// each list names the period's formations of the nation's order of battle
// for the purchase roles (the roles no formation fits keep 0, none).
#include "sampledata/picklists.h"

#include <cstdio>
#include <string>

#include "sampledata/oob.h"
#include "sampledata/output.h"

namespace sampledata {

namespace {

constexpr int kParameterCount = 146;

struct Role {
  int index;
  const char* formation;  // name, or null for a plain number
  int value;
};

std::vector<int> Parameters(int era) {
  std::vector<int> p(kParameterCount, 0);
  const bool early = era == 0, modern = era == 2;
  const Role roles[] = {
      {0, nullptr, 1},
      {1, "Rifle Platoon", 0},       {2, "Mech Platoon", 0},      {3, nullptr, 1600},  {4, nullptr, 20},
      {8, "Rifle Section", 0},       {9, "AT Section", 0},        {16, "Tank Platoon", 0},
      {17, "AT Section", 0},         {18, "Mortar Section", 0},   {19, "Tank Platoon", 0},
      {20, "Mech Platoon", 0},       {21, nullptr, 4},            {22, early ? nullptr : "AA Section", 0},
      {24, nullptr, 2500},           {25, nullptr, 10},           {26, nullptr, 2},
      {27, "Rifle Section", 0},      {28, "AT Section", 0},       {29, "Rifle Platoon", 0},
      {31, "Rifle Section", 0},      {33, "Engineer Sect.", 0},   {34, "Recon Section", 0},
      {36, nullptr, 20},             {37, "Tank Platoon", 0},     {38, early ? "Light Tank Plt" : (modern ? "ATGM Platoon" : "Tank Platoon"), 0},
      {39, nullptr, 600},            {40, "Tank Company", 0},     {41, "Tank Platoon", 0},
      {42, nullptr, 1000},           {43, "Field Battery", 0},    {44, "Mortar Section", 0},
      {45, nullptr, 1500},           {46, early ? "Field Battery" : "SP Battery", 0},
      {47, early ? "Mortar Section" : "Rocket Battery", 0},       {48, nullptr, 1500},
      {64, "Tank Platoon", 0},       {65, nullptr, 300},          {72, "Tank Company", 0},
      {73, nullptr, 850},            {81, "Recon Section", 0},    {88, "Engineer Sect.", 0},
      {89, "Engineer Sect.", 0},     {90, "Mortar Section", 0},   {94, "Field Battery", 0},
      {98, "Off-map Arty", 0},       {100, early ? "Field Battery" : "Heavy Mortars", 0},
      {101, nullptr, 500},           {109, nullptr, 80},          {111, "Air Strike", 0},
      {112, modern ? "Attack Helos" : "Air Strike", 0},           {114, nullptr, 30},
      {115, "Rifle Section", 0},     {117, "Recon Section", 0},   {122, nullptr, 30},
      {123, nullptr, 60},            {126, nullptr, 3},           {127, "Mech Platoon", 0},
      {129, nullptr, 300},           {139, nullptr, 2},           {140, "AT Section", 0},
      {142, "Rifle Section", 0},
  };
  for (const Role& r : roles) p[static_cast<size_t>(r.index)] = r.formation ? FormationNumber(r.formation, era) : r.value;
  return p;
}

}  // namespace

void WritePickLists(Output& out) {
  for (int nation : OobNations()) {
    char path[64];
    // Index: choice file 1 against every enemy.
    std::string index;
    for (int enemy = 1; enemy <= 99; ++enemy) index += "1\n";
    std::snprintf(path, sizeof path, "game data/picklists/PK2%03d00.dat", nation);
    out.WriteText(path, index);
    // Choice file 1: from-month, from-year, to-month, to-year, list.
    std::snprintf(path, sizeof path, "game data/picklists/PK%03d001.dat", nation);
    out.WriteText(path, "1 46 12 62 1\n1 63 12 87 2\n1 88 12 120 3\n");
    for (int era = 0; era < 3; ++era) {
      std::string text;
      for (int v : Parameters(era)) text += std::to_string(v) + "\n";
      std::snprintf(path, sizeof path, "game data/picklists/P%03d%04d.dat", nation, era + 1);
      out.WriteText(path, text);
    }
  }
}

}  // namespace sampledata
