#include "flow/player_control.h"

#include <openssl/sha.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "flow/battle_flow.h"
#include "flow/game_flow.h"
#include "flow/phase_menus.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "platform/vfx.h"
#include "save/pbem_verify.h"
#include "screens/slot_screens.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "ui/waits.h"
#include "world/random.h"
#include "world/scenario.h"

namespace {

constexpr char kHashMark = '\x01';  // never typed: the editor takes 32..122
constexpr int kSaltBytes = 3;
constexpr int kHashBytes = 5;
constexpr int kPasswordLimit = 10;  // 9 characters and the zero

// Salt and hash bytes are kept in 1..255 so the field stays a non-empty,
// zero-terminated text for every reader that tests it as one.
uint8_t NonZero(uint8_t b) { return static_cast<uint8_t>(b % 255 + 1); }

void HashInto(char field[10], const uint8_t salt[kSaltBytes], const char* typed) {
  uint8_t input[kSaltBytes + kPasswordLimit] = {};
  std::memcpy(input, salt, kSaltBytes);
  size_t n = 0;
  for (; typed[n] && n < kPasswordLimit - 1; ++n)
    input[kSaltBytes + n] = static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(typed[n])));
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(input, kSaltBytes + n, digest);
  field[0] = kHashMark;
  std::memcpy(field + 1, salt, kSaltBytes);
  for (int i = 0; i < kHashBytes; ++i) field[1 + kSaltBytes + i] = static_cast<char>(NonZero(digest[i]));
  field[1 + kSaltBytes + kHashBytes] = '\0';
}

bool SameIgnoringCase(const char* a, const char* b, size_t limit) {
  for (size_t i = 0; i < limit; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
  return true;
}

constexpr int kControlToMode[4] = {2, 0, 1, 3};
constexpr int kFlagGap = 8;

void Popup(int x0, int y0, int x1, int y1, int* slot) {
  int dx, dy;
  CentringOffsets(&dx, &dy);
  *slot = OpenPopupPane(x0 + dx, y0 + dy, x1 + dx, y1 + dy);
  if (*slot >= 0) VfxWipePane(gPane[*slot], 15);
}

// The side's password typed into a pop-up under the prompt, and kept only
// as its hash; the typed text is wiped at once.
void EnterPassword(int side, const char* prompt) {
  int slot;
  Popup(220, 230, 420, 270, &slot);
  if (slot < 0) return;
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  PrintAt(8, 4, "%s", prompt);
  PresentScreen();
  char typed[kPasswordLimit] = {};
  EditSecretLine(slot, typed, kPasswordLimit, 8, 20);
  StorePasswordHash(gEmail.password[side & 1], typed);
  std::memset(typed, 0, sizeof typed);
  gEmail.passwordEntered[side & 1] = 1;
  gCurrentPane = kept;
  ClosePopupPane(slot);
}

// The player's flag to the right of his "PLAYER n" line, its top on the
// line's; the line is short, so the flag clears the column under it.
void FlagBeside(const Button* line, int side) {
  if (!line) return;
  ShowSideFlag(side, line->x1 + kFlagGap, line->y0);
}

}  // namespace

bool IsPasswordHashed(const char field[10]) { return field[0] == kHashMark; }

void StorePasswordHash(char field[10], const char* typed) {
  std::memset(field, 0, kPasswordLimit);
  if (!typed || !typed[0]) return;
  // The salt only has to differ between games; the game's own generator is
  // left alone so a seeded battle plays the same with or without passwords.
  static uint32_t counter = 0;
  const uint32_t mix = static_cast<uint32_t>(std::time(nullptr)) * 2654435761u + (++counter) * 40503u +
                       static_cast<uint32_t>(SalTickCount());
  uint8_t salt[kSaltBytes];
  for (int i = 0; i < kSaltBytes; ++i) salt[i] = NonZero(static_cast<uint8_t>(mix >> (8 * i)));
  HashInto(field, salt, typed);
}

bool PasswordMatches(const char field[10], const char* typed) {
  if (!IsPasswordHashed(field)) return SameIgnoringCase(field, typed, kPasswordLimit);
  char again[kPasswordLimit];
  HashInto(again, reinterpret_cast<const uint8_t*>(field + 1), typed);
  return std::memcmp(again, field, kPasswordLimit) == 0;
}

void HashClearTextPasswords() {
  for (int side = 0; side < 2; ++side) {
    char* field = gEmail.password[side];
    if (field[0] == '\0' || IsPasswordHashed(field)) continue;
    char text[kPasswordLimit];
    std::memcpy(text, field, kPasswordLimit);
    text[kPasswordLimit - 1] = '\0';
    StorePasswordHash(field, text);
  }
}

void MaskedPassword(const char field[10], char* out, int size) {
  int n = 0;
  if (IsPasswordHashed(field))
    n = 5;
  else
    while (n < kPasswordLimit - 1 && field[n]) ++n;
  if (n > size - 1) n = size - 1;
  std::memset(out, '*', static_cast<size_t>(n));
  out[n] = '\0';
}

bool PasswordPrompt(int16_t side, bool* escaped) {
  side &= 1;
  int slot;
  Popup(170, 200, 470, 250, &slot);
  if (slot < 0) return false;
  const int kept = gCurrentPane;
  gCurrentPane = slot;
  PrintAt(8, 6, "%s player enter your password", NationName(gScenario.nation[side]).c_str());
  PresentScreen();
  char typed[kPasswordLimit] = {};
  const bool ended = EditSecretLine(slot, typed, kPasswordLimit, 8, 24);
  if (escaped) *escaped = !ended;
  const bool right = gEmail.password[side][0] != '\0' && PasswordMatches(gEmail.password[side], typed);
  std::memset(typed, 0, sizeof typed);
  if (!right && ended) {
    VfxWipePane(gPane[slot], 15);
    PrintAt(8, 6, "%s player wrong password", NationName(gScenario.nation[side]).c_str());
    PresentScreen();
    Delay(2000);
  }
  gCurrentPane = kept;
  ClosePopupPane(slot);
  return right;
}

namespace {

// The head of the menus that decide who plays and guard a side's password:
// a cleared screen, the portrait columns and the titled menu in pane 5.
void OpenPortraitMenu(Menu* menu, const PortraitRows& portraits, int x, const char* title) {
  int dx, dy;
  SetStandardPanes(&dx, &dy);
  TileBackground(0);
  ClearActiveMenus();
  ClearHelpTexts();
  gCurrentPane = 5;
  ShowPortraitColumns(portraits);
  OpenMenu(menu, x, 140, -1, title);
  ActivateMenu(menu);
}

// The side's password as stars under the menu.
void PrintPasswordLine(int side) {
  char masked[12];
  MaskedPassword(gEmail.password[side], masked, sizeof masked);
  PrintAt(230, 300, "PASSWORD: %s", masked);
}

}  // namespace

void PbemSecurityScreen(int16_t side) {
  side &= 1;
  if (gScenario.player2MarkerB == kPlayer2MarkerUnset && side == 1) {
    if (!SetP2PasswordScreen(1)) return;
  } else {
    std::memset(gEmail.password[side], 0, sizeof gEmail.password[side]);
    gEmail.passwordEntered[side] = 0;
  }
  if (gGameMode != 2) return;

  enum : int16_t { kContinue = 2, kMode = 3, kPassword = 4 };
  Menu menu;
  const PortraitRows portraits = PickPortraitRows();
  for (bool redraw = true;;) {
    if (redraw) {
      redraw = false;
      OpenPortraitMenu(&menu, portraits, 220, "SECURITY MENU");
      AddMenuRow(&menu, -1, "%s Player", NationName(gScenario.nation[side]).c_str());
      AddMenuRow(&menu, kContinue, "Continue");
      AddMenuRow(&menu, kPassword, "Password");
      if (gScenario.player2MarkerB != kPlayer2MarkerUnset && gEmail.password[0][0]) {
        if (side == 0) {
          AddMenuRow(&menu, kMode, "%s", gPBEMMode == 333 ? "Basic Security\n" : "Full Security\n");
          SetHelpText(kMode, "%s",
                      gPBEMMode == 333 ? "PBEM Security Mode is BASIC - press to change\n"
                                       : "PBEM Security Mode is FULL - press to change\n");
        } else {
          AddMenuRow(&menu, -1, "%s", gPBEMMode == 333 ? "Basic PBEM Security" : "Full  PBEM Security");
        }
      }
      SetHelpText(kContinue, "%s",
                  side == 1 ? "Go to the Deployment Menu\n"
                            : "Press Continue then select one of the email save slots IF a SECURE PBEM game\n");
      SetHelpText(kPassword, "%s",
                  "Enter a Security Password (+ENTER) THEN press Continue for a SECURE PBEM game\n");
      PrintPasswordLine(side);
      PresentScreen();
    }
    const int16_t id = WaitForButton();
    ResetMouseButtons();
    if (id == kContinue) {
      if (gEmail.password[0][0] && !gEmail.password[1][0] && side == 1) {
        int slot;
        Popup(220, 230, 420, 250, &slot);
        if (slot >= 0) {
          const int kept = gCurrentPane;
          gCurrentPane = slot;
          PrintCentred(1, 1, 198, 18, " A Password is Required! ");
          gCurrentPane = kept;
          PresentScreen();
          Delay(1500);
          ClosePopupPane(slot);
        }
        redraw = true;
        continue;
      }
      break;
    }
    if (id == kMode) {
      gPBEMMode = gPBEMMode == 333 ? 0 : 333;
    } else if (id == kPassword) {
      EnterPassword(side, "Enter Password Now");
    }
    redraw = true;
  }
  CloseMenu(&menu);
  ClearActiveMenus();
}

bool HandLoadedBattleToPlayer2() {
  gScenario.phase = PHASE_PURCHASE_SIDE1;
  // EXIT drops the battle: it asks first, as every hand-over list does.
  const int slot = TurnFileHandOverScreen(AskYes);
  if (slot < 0) return false;
  gPbemSlot = static_cast<int16_t>(slot);
  TellTurnFileToSend(2);
  return true;
}

bool SetP2PasswordScreen(int16_t proving) {
  gGameMode = 2;
  if (proving == 1) {
    gScenario.player2MarkerB = static_cast<int16_t>(RandomBelow(127));
    gScenario.player2MarkerA = static_cast<int16_t>(RandomBelow(200));
    int dx, dy;
    SetStandardPanes(&dx, &dy);
    TileBackground(0);
    ClearActiveMenus();
    gCurrentPane = 5;
    PrintAt(220, 140, "PLAYER 2 INITIAL PASSWORD");
    PresentScreen();
    // Asked until it is right; closing the window ends the program.
    while (!PasswordPrompt(1)) continue;
    std::memset(gEmail.password[1], 0, sizeof gEmail.password[1]);
    gEmail.passwordEntered[1] = 0;
    return true;
  }

  std::memset(gEmail.password[1], 0, sizeof gEmail.password[1]);
  gEmail.passwordEntered[1] = 0;
  gScenario.player2MarkerA = kPlayer2MarkerUnset;
  gScenario.player2MarkerB = kPlayer2MarkerUnset;
  gQuitToMenu = 0;
  enum : int16_t { kContinue = 2, kPassword = 4 };
  Menu menu;
  const PortraitRows portraits = PickPortraitRows();
  for (bool redraw = true;;) {
    if (redraw) {
      redraw = false;
      OpenPortraitMenu(&menu, portraits, 220, "SETTING P2 INITIAL PASSWORD");
      AddMenuRow(&menu, kContinue, "Continue");
      AddMenuRow(&menu, kPassword, "Password");
      SetHelpText(kContinue, "%s", "continue to next stage");
      SetHelpText(kPassword, "%s",
                  "Enter a Security Password (+ENTER) THEN press Continue for a SECURE PBEM game\n");
      PrintPasswordLine(1);
      PresentScreen();
    }
    const int16_t id = WaitForButton();
    ResetMouseButtons();
    if (id == kContinue) {
      if (gEmail.password[1][0]) break;
    } else if (id == kPassword) {
      if (!gEmail.passwordEntered[1]) {
        EnterPassword(1, "Enter Tournament P2 Password Now");
      }
    } else if (id == kEscapeId) {
      gQuitToMenu = 0;
      if (AskYes("Abort setting password ? [Y/N]")) {
        gQuitToMenu = 1;
        break;
      }
    }
    redraw = true;
  }
  CloseMenu(&menu);
  ClearActiveMenus();
  if (gQuitToMenu) return false;
  return gEmail.passwordEntered[1] != 0;
}

void SetPlayerControlScreen(int16_t how) {
  // A loaded game would otherwise replay the draws of the game that saved it.
  SeedRandomFromTime();
  int index = 2;
  if (gEmail.controlValid) {
    gGameMode = gEmail.gameMode;
    for (int i = 0; i < 4; ++i)
      if (kControlToMode[i] == gGameMode) index = i;
    gPlayerComputer[0] = gEmail.playerComputer[0];
    gPlayerComputer[1] = gEmail.playerComputer[1];
  } else {
    gPlayerComputer[0] = 0;
    gPlayerComputer[1] = 1;
  }
  // A campaign's enemy is the computer's (the screen offers no other), not
  // what a record of another game left.
  if (gCamp > 0) {
    index |= 2;
    gPlayerComputer[1] = 1;
  }
  // A user campaign's saved game may carry its battle file's record, its
  // author's choice and not the player's: the player's side is his own, as
  // the campaign began it.
  if (gCamp > 0 && gCampNum == 3) {
    index = 2;
    gPlayerComputer[0] = 0;
  }
  enum : int16_t { kPlayer1 = 180, kPlayer2 = 182, kContinue = 199 };
  Menu menu;
  const PortraitRows portraits = PickPortraitRows();
  for (bool redraw = true;;) {
    if (redraw) {
      redraw = false;
      gGameMode = static_cast<uint16_t>(kControlToMode[index]);
      OpenPortraitMenu(&menu, portraits, 200, "SET PLAYER CONTROL");
      const std::string n0 = NationName(gScenario.nation[0]);
      const std::string n1 = NationName(gScenario.nation[1]);
      FlagBeside(AddMenuRow(&menu, -1, "PLAYER 1"), 0);
      AddMenuRow(&menu, kPlayer1, "%s %s", (index & 1) ? "Computer" : "Human", n0.c_str());
      FlagBeside(AddMenuRow(&menu, -1, "PLAYER 2"), 1);
      if (gCamp > 0)
        AddMenuRow(&menu, -1, "This Option is NOT AVAILABLE in Campaign Games");
      else
        AddMenuRow(&menu, kPlayer2, "%s %s", (index & 2) ? "Computer" : "Human", n1.c_str());
      AddMenuRow(&menu, kContinue, "Continue");
      SetHelpText(kContinue, "Continue with this Set Up");
      PresentScreen();
    }
    const int16_t id = WaitForButton();
    ResetMouseButtons();
    if (id == kContinue) break;
    if (id == kPlayer1) {
      index ^= 1;
      gPlayerComputer[0] = static_cast<uint8_t>(index & 1);
    } else if (id == kPlayer2 && gCamp == 0) {
      index ^= 2;
      gPlayerComputer[1] = static_cast<uint8_t>((index >> 1) & 1);
    }
    redraw = true;
  }
  CloseMenu(&menu);
  ClearActiveMenus();
  gGameMode = static_cast<uint16_t>(kControlToMode[index]);
  if (gGameMode == 2 && gScenario.turn < 1 && how == -11) {
    gLoadedForces = 1;
    gScenario.phase = PHASE_LOADED_START;
    PbemSecurityScreen(0);
    // With a password the battle becomes a turn-file game: the caller hands
    // it to player 2 once the loaded battle is set up (HandLoadedBattleToPlayer2).
    if (gEmail.password[0][0] == '\0') gScenario.phase = PHASE_TURN_SIDE0;
  } else if (gGameMode == 2 && gScenario.turn < 1) {
    // Two players at one machine from here on, in a battle begun under
    // another control: what either side bought, and where it stands, is not
    // done again. Side 1's deployment under way goes on as player 2's
    // step of their game, which hands the battle to player 1 once done.
    if (gScenario.phase == PHASE_DEPLOY_SIDE1) gScenario.phase = PHASE_SIDE1_DEPLOYS;
    gLoadedForces = 0;
  } else {
    gLoadedForces = 0;
  }
  RecordPlayerControl();
}

void RecordPlayerControl() {
  gEmail.gameMode = gGameMode;
  gEmail.playerComputer[0] = gPlayerComputer[0];
  gEmail.playerComputer[1] = gPlayerComputer[1];
  gEmail.controlValid = 1;
}
