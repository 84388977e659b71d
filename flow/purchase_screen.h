// The purchase screen of a human side, and the UNIT LIST panel of the
// purchased force that it shares with the formation and change unit screens.
#pragma once
#include <cstdint>

// 1 when the purchase stands, 0 when the player left with EXIT. On return
// the side's nation is the one it had at entry and gCapturedMode is 0.
bool PurchaseScreen(int16_t side);

// Lists the units of gCurrentSide from startUnit on pane 5; returns the last
// unit listed, where the next page starts. With clickable set each unit is a
// button 5000 + unit in the first active menu: selected below 0 is delete
// mode, otherwise the unit equal to selected is drawn pressed. With paging
// set it adds Previous (6000), Next (6001) and First Unit (6002).
int16_t ShowUnitList(uint8_t drawBackground, int16_t startUnit, uint8_t clickable, uint8_t paging,
                     int16_t selected);

// Set by the campaign rebuild screen around its support purchase: the side
// gets 99 air strikes, air and fortification formations are held back, and
// EXIT is not offered.
extern uint8_t gRebuildPurchase;
extern uint8_t gHidePurchaseExit;
// Set while the change unit screen runs (its UNIT LIST backdrop and help),
// and while the formation screen draws its UNIT LIST.
extern uint8_t gChangeUnitMode;
extern uint8_t gFormationScreenOpen;

// The UNIT LIST's page start and the starts of up to 20 pages before it.
struct UnitListPages {
  int16_t start = -1;
  int16_t next = -1;  // the last unit the list showed: the next page's start
  int16_t history[20] = {};
  int count = 0;

  void Reset(int side);
  // Back to the side's first unit when the start names no unit of the side
  // (nothing was bought yet when the page was set, or it was deleted).
  void Check(int side);
  void Forward();
  void Back(int side);
  // After the formation of deletedUnit went.
  void AfterDelete(int side, int16_t deletedUnit);
  // Ids 5000 + u, 6000, 6001 and 6002 of the list; false for any other id.
  bool Act(int side, int16_t id);
};
