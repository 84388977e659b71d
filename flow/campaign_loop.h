// The generated campaign: a chain of battles for side 0 against the
// computer, from its set-up through the battles, the special battles and the
// calendar to the final summary; and the pieces the other campaign loops
// share with it.
#pragma once
#include <cstdint>

// Runs a new generated campaign or resumes a saved one at its phase.
void CampaignLoop();

// The running record (final 0: between battles) or the final one (1).
void CampaignSummaryScreen(int final);

// True when the next battle is a special battle (the missions are set).
bool ChooseSpecialBattle();

// The screen of a special battle (1..9, 99): 1 "Continue" or "Attack",
// 2 "Don't attack". Any other number shows nothing, clears the special
// battle and returns 1.
int SpecialBattleScreen(int number);

// Both missions of the next battle; may set a special battle or a river
// crossing.
void ChooseCampaignMissions();
void ResetCampaignPresets();
void ClearCampaignMap();

// Pieces of the battle cycle shared with the long campaign: the turns of a
// battle (side 0's orders menu unless the computer plays both sides) until
// CheckBattleEnd stops them, a turn counter above 98 after the orders
// marking the battle abandoned.
void FightCampaignTurns();

// The turn loops of a campaign battle (a campaign's and a user campaign's)
// share their phases. Side 0 gives orders when it is the player's, or the
// player interrupted the computer's play of it.
bool SideZeroGivesOrders();
// The passes before turn 1, once its resume point is kept: the air units
// leave, both sides' opening fire is planned, both phases end; turn 1 next.
void CampaignOpeningPasses();
// Side 0's phase: the player's orders (not again in a battle resumed as the
// phase was carried out), then side 0's rules from a resume point; side 1's
// phase next. False, with nothing carried out, when the orders left the
// battle (its counter past 98).
bool CampaignSide0Phase();
// Side 1's phase, the computer's, from a resume point; side 0's phase next.
void CampaignSide1Phase();

// The end of a new battle's set-up, the location chosen: the air control,
// the game length with the map's extra turns, the map generated, both
// purchases, the sides lined up and the phase moved to side 0's deployment.
// False when the player left the purchase.
bool PrepareCampaignBattleGround();
// The start of each pass of a campaign's cycle: the window served, the
// mini-map marked for redrawing and the preset point values dropped.
void StartCampaignPass();
// The deployment phases in turn from the saved phase: side 0's deploy menu,
// then the computer's side 1. False when the player left the battle there.
bool DeployCampaignSides();
// After a battle: the next phase is a new battle, the battlefield is cleared,
// experience is awarded, the core units are repaired and the battle counted.
void TidyUpCampaignBattle();
// Seeds the random generator from the ended battle as its saved game holds
// it, so that what is drawn between two battles is drawn alike whenever the
// campaign goes on from that save: the first time and on every resume.
void SeedBetweenBattles();

// The player's support allowance and purchase, then (sideZeroOnly false) the
// enemy's allowance and the computer's purchase. False when the player
// cancelled the purchase.
bool CampaignBattlePurchase(bool sideZeroOnly);
// The player's support allowance for a force value (drawing its random
// parts) and the enemy's for the player's force after the purchase. Both
// are reckoned wide and held at 65,535, the most the purchase can hold.
uint16_t SupportAllowance(int32_t forceValue);
uint16_t EnemyAllowance(int32_t forceValue);

// The calendar after a battle: the date step, then the end date and the
// battle count (the year becomes 121 when the campaign is over).
void AdvanceCampaignCalendar();
// The points of a campaign's opening purchase: the BATTLE POINTS preference
// when set, else the points drawn.
uint16_t OpeningPoints(uint16_t drawn);
// The band of a user campaign's final score against its four victory
// levels, 0 "Decisively beaten" .. 4 "Decisive victory". Levels all 0 are
// not set: the band then follows the campaign's battle results.
int UserCampaignBand(int32_t score, const int16_t levels[5]);

// A special battle is set whose screen is still to be shown.
extern uint8_t gSpecialBattlePending;
