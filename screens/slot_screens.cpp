#include "screens/slot_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "formats/known_files.h"
#include "formats/oob_texts.h"
#include "formats/replace_file.h"
#include "formats/winpath.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/memory_pool.h"
#include "save/pbem_verify.h"
#include "save/save_container.h"
#include "save/user_campaign.h"
#include "screens/auto_save.h"
#include "screens/save_failure.h"
#include "ui/help_text.h"
#include "ui/list_rows.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/text_file.h"
#include "ui/waits.h"
#include "world/opfire_table.h"
#include "world/random.h"
#include "world/scenario.h"

SlotTitle gSaveTitle;
SlotTitle gScenarioTitle;
SlotTitle gMapTitle;
SlotTitle gTournamentTitle;
int32_t gCurrentSaveSlot;
Menu gLoadListMenu;
PasswordScreenHook gSetP2PasswordHook;

namespace {

constexpr int kNameLimit = 34;  // the editor's buffer: 33 characters and the end
constexpr int kFirstSlotButton = 2;
constexpr int kPreviousId = 100;
constexpr int kNextId = 101;
constexpr int kListFirstButton = 500;
constexpr int kListPrevious = 600;
constexpr int kListNext = 601;
constexpr int kBeginningId = 700;
constexpr int kMoreId = 701;
constexpr int kLoadId = 800;

// Title files by slot; each format takes the slot number.
constexpr const char* kMapTitleFile = "maps/tqmap%2.2d.cmt";
constexpr const char* kScenarioTitleFile = "scenarios/tqscn%3.3d.cmt";
constexpr const char* kTournamentTitleFile = "Tournaments/TqTScn%3.3d.cmt";

// What a tournament slot without a title shows, in the list and as the
// name a save there offers.
void TournamentEmptyTitle(char* out, int size, int slot) {
  std::snprintf(out, static_cast<size_t>(size), "Tournament-%d (empty)", slot);
}

const char* SaveTitleFile(int turnFile) {
  return turnFile ? "PBEM Games/TqEml%.3d.cmt" : "saved games/TqSv%3.3d.cmt";
}

// The names a slot's file and its title stand at, the Windows way; false
// for a kind with no slots of its own.
bool SlotNames(int kind, int slot, std::string* file, std::string* title) {
  char path[kSavePathSize] = "", titlePath[kSavePathSize] = "";
  SavePath(path, kind, slot, 0);
  const char* titleFormat = kind == SAVE_GAME         ? SaveTitleFile(0)
                            : kind == SAVE_TURN_FILE  ? SaveTitleFile(1)
                            : kind == SAVE_MAP        ? kMapTitleFile
                            : kind == SAVE_SCENARIO   ? kScenarioTitleFile
                            : kind == SAVE_TOURNAMENT ? kTournamentTitleFile
                                                      : nullptr;
  if (!path[0] || !titleFormat) return false;
  std::snprintf(titlePath, sizeof titlePath, titleFormat, slot);
  *file = path;
  *title = titlePath;
  return true;
}

// A name's folder and its last part.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  const size_t cut = name.find_last_of("/\\");
  if (cut == std::string::npos) return {std::string(), name};
  return {name.substr(0, cut), name.substr(cut + 1)};
}

// The folders of a search for a free slot, each listed once for the whole
// search: a name missing in the case given costs a listing of its folder
// each time it is looked for, and most of those a search asks after are.
class ListedFolders {
 public:
  bool Has(const std::string& name) {
    const auto [folder, last] = SplitName(name);
    for (const auto& [listed, names] : folders_)
      if (listed == folder) return Stands(names, last);
    folders_.emplace_back(folder, FolderNames(folder));
    return Stands(folders_.back().second, last);
  }

 private:
  // In the listing, or at the very name: a folder that can be entered but
  // not listed still shows what stands at a name asked for exactly.
  static bool Stands(const FolderNames& names, const std::string& last) {
    if (names.Has(last)) return true;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(names.Resolve(last), ec));
  }

  std::vector<std::pair<std::string, FolderNames>> folders_;
};

// Whether nothing stands at the name of the slot's file or of its title,
// nor at the name each is first written under (a file a stopped save left
// there, or a folder of the user's): a write into a free slot fails only
// where the folder takes no file. Each name is looked for in any case of
// its letters, in the folders as `folders` listed them.
bool SlotIsFree(int kind, int slot, ListedFolders* folders) {
  std::string file, title;
  if (!SlotNames(kind, slot, &file, &title)) return false;
  for (const std::string& name : {file, title})
    if (folders->Has(name) || folders->Has(name + ".tmp")) return false;
  return true;
}

void ReadTitle(char* title, const char* pathFormat, int slot) {
  char path[kSavePathSize];
  std::snprintf(path, sizeof path, pathFormat, slot);
  std::memset(title, 0, kSlotTitleSize);
  std::FILE* f = OpenResolved(path, "rb");
  if (!f) return;
  const size_t got = std::fread(title, 1, kSlotTitleSize, f);
  (void)got;
  std::fclose(f);
  title[kSlotTitleSize - 1] = 0;  // a full file of text still ends
}

// Written beside the old title and renamed over it, so a failed write
// keeps the title the slot had. The reason goes where a failed save puts
// its own, so one message serves both.
bool WriteTitle(const char* title, const char* pathFormat, int slot, AtALink links = AtALink::kWriteItsFile) {
  char path[kSavePathSize];
  std::snprintf(path, sizeof path, pathFormat, slot);
  std::string why;
  if (WriteKnownFile(ResolvePath(path), title, kSlotTitleSize, &why, links)) return true;
  std::snprintf(gContainerError, sizeof gContainerError, "cannot write %s: %s", path, why.c_str());
  return false;
}

// The save and list screens draw over the LCD backdrop, in the centred box
// with the tiled background round it on a larger screen.
struct Backdrop {
  Backdrop() {
    SetStandardPanes(&dx, &dy);
    TileBackground(0);
    LoadScreenShape("BATTLE.SHP");
    std::string error;
    lcd = LoadImageFile("game data/graphics/BIGLCD.SHP", ImageKind::Shape, &error);
  }
  ~Backdrop() { PoolFree(lcd); }
  void Draw() const {
    // Only the box is wiped, not the tiled background round it.
    int x = 0, y = 0;
    DefineCentredBoxPane(6, &x, &y);
    if (gPane[6]) VfxWipePane(gPane[6], 0);
    gCurrentPane = 5;
    DrawShapeFrame(gPane[5], lcd, 0, 0, 0);
  }
  // The backdrop, then an empty menu over it for the page's buttons.
  void Open(Menu* menu) const {
    Draw();
    OpenMenu(menu, 0, 0, -1, "");
    ActivateMenu(menu);
  }
  int dx = 0, dy = 0;
  void* lcd = nullptr;
};

// The first slot shown after Previous or Next on a list of all the slots.
int TurnSlotPage(int first, int16_t id) {
  if (id == kPreviousId) return std::max(0, first - kSlotsPerPage);
  if (id == kNextId) return std::min(kLastSlot + 1 - kSlotsPerPage, first + kSlotsPerPage);
  return first;
}

enum class DefaultTitle { kGame, kMap, kTournament, kNone };

struct SaveListSpec {
  const char* title;
  const char* what;  // what a slot of the list holds, for a failed save's box
  int titleX;
  int lastSlot;
  const char* prompt;
  int kind;
  char* titleBuffer;
  void (*readTitle)(int slot);
  bool (*writeTitle)(int slot);
  DefaultTitle defaultTitle;
  // What the list is for, under its title, when it is not plain.
  const char* caption = nullptr;
  // Asked on EXIT when leaving drops what the list was to keep; "no" stays.
  const char* leaveQuestion = nullptr;
  bool (*askYes)(const char* question) = nullptr;
  // Asked before a save over a slot that is not as this program last
  // read, wrote or listed it (another program saved there since); "no"
  // keeps that file. Lists without one ask in the save box.
  bool (*askWriteOverChange)(const char* question) = nullptr;
};

bool AskWriteOverInBox(const char* question) { return AskInBox("SAVED BY ANOTHER PROGRAM", question); }

// A save into a slot whose file or title another program saved since this
// program read, wrote or listed it asks first, naming the slot by the
// title that stands there now (`readTitle` reads it); a yes takes them as
// they stood when asked, so a save made while the question was open is
// still not written over. Asked by `ask`, or in the save box.
bool AskBeforeWritingOverSlot(int kind, int slot, const char* what, const std::function<std::string()>& readTitle,
                              bool (*ask)(const char* question)) {
  const std::vector<std::string> files = SlotFiles(kind, slot);
  std::vector<FileAsSeen> seen(files.size());
  bool changed = false;
  for (size_t i = 0; i < files.size(); ++i) changed = ChangedSinceNoted(files[i], &seen[i]) || changed;
  if (!changed) return true;
  // The title as the list shows it; a mark the game ends its own with is
  // no part of it.
  std::string title = readTitle();
  if (!title.empty() && title.back() == kGameTitleMark) title.pop_back();
  char name[48 + kSlotTitleSize];
  if (!title.empty())
    std::snprintf(name, sizeof name, "%s slot %d (\"%s\")", what, slot, title.c_str());
  else
    std::snprintf(name, sizeof name, "%s slot %d", what, slot);
  // The save box puts its Y/N under the question; a list's own asker
  // takes it in the line.
  const std::string question = QuestionAboutChangedFile(files[0], name);
  const bool yes = ask ? ask((question + " Y/N").c_str()) : AskWriteOverInBox(question.c_str());
  if (!yes) return false;
  for (size_t i = 0; i < files.size(); ++i) NoteFileAsSeen(files[i], seen[i]);
  return true;
}

bool MayWriteOverSlot(const SaveListSpec& s, int slot) {
  return AskBeforeWritingOverSlot(
      s.kind, slot, s.what,
      [&] {
        s.readTitle(slot);
        return std::string(s.titleBuffer, strnlen(s.titleBuffer, kSlotTitleSize));
      },
      s.askWriteOverChange);
}

void ReadGameTitle(int slot) { ReadSaveComment(slot, 0); }
bool WriteGameTitle(int slot) { return WriteSaveComment(slot, 0); }
void ReadTurnTitle(int slot) { ReadSaveComment(slot, 1); }
bool WriteTurnTitle(int slot) { return WriteSaveComment(slot, 1); }

// The title's list rows reach the right edge of the list's box.
constexpr int kListRowWidth = 314 - 125;

// Row i of a slot list page: the slot's number and its title as a list
// row (button firstId + i).
void AddSlotRow(Menu* menu, int firstId, int i, int slot, const char* title) {
  constexpr int kTop = 70, kPitch = 14;
  PrintAt(300, kTop + kPitch * i, "%3.3d", slot);
  AddListCell(menu, firstId + i, 333, kTop + kPitch * i, 600 - 333, kPitch, "%s", title);
}

void DrawSaveList(const SaveListSpec& s, const Backdrop& backdrop, Menu* menu, int first) {
  backdrop.Open(menu);
  PrintAt(s.titleX, 45, "%s", s.title);
  if (s.caption) PrintAt(300, 57, "%s", s.caption);
  for (int i = 0; i < kSlotsPerPage; ++i) {
    const int slot = first + i;
    if (slot > s.lastSlot) break;
    // The row offers the slot as it stands now: a save there later writes
    // over nothing else unasked.
    for (const std::string& file : SlotFiles(s.kind, slot)) NoteFileAsListed(file);
    s.readTitle(slot);
    AddSlotRow(menu, kFirstSlotButton, i, slot, s.titleBuffer[0] ? s.titleBuffer : "-- Empty --");
  }
  if (first > 0) AddTextButtonAt(kPreviousId, 300, 432, menu, "PREVIOUS");
  if (first + kSlotsPerPage <= s.lastSlot) AddTextButtonAt(kNextId, 400, 432, menu, "NEXT");
  AddTextButtonAt(kEscapeId, 500, 432, menu, "EXIT");
}

bool EndsWithMark(const char* title) {
  const size_t n = std::strlen(title);
  return n > 0 && title[n - 1] == kGameTitleMark;
}

bool PromptAndSave(const SaveListSpec& s, const Backdrop& backdrop, int slot) {
  gCurrentPane = 5;
  PrintAt(73, 70, "%s", s.prompt);
  s.readTitle(slot);
  char name[kSlotTitleSize];
  std::memcpy(name, s.titleBuffer, sizeof name);
  // A name the game makes is offered: it goes as soon as the user types
  // his own. A title he typed himself is his to edit.
  bool offered = s.defaultTitle == DefaultTitle::kMap;
  if (s.defaultTitle == DefaultTitle::kGame && (!name[0] || EndsWithMark(name))) {
    DefaultSaveTitle(name, sizeof name);
    offered = true;
  }
  if (s.defaultTitle == DefaultTitle::kMap && !name[0])
    std::snprintf(name, sizeof name, "Map %d", slot);
  if (s.defaultTitle == DefaultTitle::kTournament) {
    char empty[kSlotTitleSize];
    TournamentEmptyTitle(empty, sizeof empty, slot);
    offered = std::strcmp(name, empty) == 0;
  }
  name[kNameLimit] = 0;
  const int popup =
      OpenPopupPane(50 + backdrop.dx, 90 + backdrop.dy, 270 + backdrop.dx, 120 + backdrop.dy);
  if (popup < 0) return false;
  VfxWipePane(gPane[popup], 15);
  EditLine(popup, name, offered ? kOfferText : 0, kNameLimit, 2, 2, nullptr);
  ClosePopupPane(popup);
  gCurrentPane = 5;
  if (!name[0]) return false;
  if (s.kind == SAVE_TOURNAMENT && !(gSetP2PasswordHook && gSetP2PasswordHook())) return false;

  // The automatic slot decides for itself what stands there (below).
  const bool autoSlot = s.kind == SAVE_GAME && slot == 0;
  if (!autoSlot && !MayWriteOverSlot(s, slot)) return false;
  if (s.kind == SAVE_GAME || s.kind == SAVE_TURN_FILE) gCurrentSaveSlot = slot;
  // A failed save says so and why, and the list stays for another try: the
  // player must not leave believing it was saved.
  char headline[80];
  std::snprintf(headline, sizeof headline, "%s NOT saved", s.what);
  // A turn the store did not record is not saved: opened again it would
  // count as played from an older file.
  if (s.kind == SAVE_TURN_FILE && !UpdatePbemCounters(slot, 0, 0, 0)) {
    ShowSaveFailure(headline, "the security store could not be updated");
    return false;
  }
  // The automatic slot may hold an unfinished battle other than this one:
  // it is kept aside first, as the game's own first save keeps it, or
  // the save does not replace it.
  std::string why;
  if (autoSlot) {
    if (!KeepAutoSlotBattleForSaveByHand(&why)) {
      ShowSaveFailure(headline, why.c_str());
      return false;
    }
    // What stands there now is kept aside, or is nothing to keep: the save
    // writes over it, and over nothing saved after this look.
    for (const std::string& file : SlotFiles(s.kind, slot)) NoteFileAsSeen(file, LookAtFile(file));
  }
  int32_t list[kChunkListLength];
  ChunkListForKind(s.kind, list);
  // A saved game keeps the verdict on the forces, as the automatic slot's
  // copy does: its resume plays the next phases by it.
  if (s.kind == SAVE_GAME) MarkTheVerdict();
  const bool saved = SaveContainer(s.kind, slot, 0, list);
  gExtraBlock.rulesAhead = RulesAheadMark{};
  if (!saved) {
    ShowSaveFailure(headline);
    return false;
  }
  if (autoSlot) AutoSlotSavedByHand();
  std::memset(s.titleBuffer, 0, kSlotTitleSize);
  std::memcpy(s.titleBuffer, name, std::strlen(name));
  // The file is saved either way; a title that could not be written leaves
  // the list showing the slot's old one, so the player is told.
  if (!s.writeTitle(slot)) {
    std::snprintf(headline, sizeof headline, "%s saved, but its title was NOT written", s.what);
    ShowSaveFailure(headline);
  }
  if (s.kind == SAVE_TOURNAMENT) {
    if (gPane[4]) VfxWipePane(gPane[4], 12);
    gCurrentPane = 4;
    PrintAt(16, 1, "Tourney Saved OK!");
    gCurrentPane = 5;
    PresentScreen();
    Delay(2);
  }
  return true;
}

// The slot saved in, -1 when the list was left without saving.
int RunSaveList(const SaveListSpec& s) {
  Backdrop backdrop;
  Menu menu;
  int first = 0;
  int saved = -1;
  for (;;) {
    DrawSaveList(s, backdrop, &menu, first);
    const int16_t id = WaitForButton();
    if (id == kEscapeId) {
      if (s.leaveQuestion && s.askYes && !s.askYes(s.leaveQuestion)) continue;
      break;
    }
    if (id == kPreviousId) {
      first = std::max(0, first - kSlotsPerPage);
    } else if (id == kNextId) {
      if (first + kSlotsPerPage <= s.lastSlot) first += kSlotsPerPage;
    } else if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlotsPerPage) {
      const int slot = first + id - kFirstSlotButton;
      if (slot <= s.lastSlot && PromptAndSave(s, backdrop, slot)) {
        saved = slot;
        break;
      }
    }
  }
  CloseMenu(&menu);
  ResetMouseButtons();
  return saved;
}

const char* EmptyListText(int kind, int slot, char* buffer, int size) {
  switch (kind) {
    case LIST_SAVED_GAMES:
      return "-- Empty Save Game --";
    case LIST_SCENARIOS:
      return "-- Empty Scenario --";
    case LIST_CAMPAIGNS:
      return " ---- Empty campaign ----";
    case LIST_TURN_FILES:
      return "-- Empty PBEM Game --";
    default:
      TournamentEmptyTitle(buffer, size, slot);
      return buffer;
  }
}

// The name a user campaign file carries from its second byte.
void ReadCampaignName(int slot, char* name, int size) {
  std::memset(name, 0, static_cast<size_t>(size));
  std::FILE* f = OpenResolved(UserCampaignPath(slot), "rb");
  if (!f) return;
  if (std::fseek(f, 1, SEEK_SET) == 0) {
    const size_t got = std::fread(name, 1, static_cast<size_t>(size - 1), f);
    (void)got;
  }
  std::fclose(f);
  name[size - 1] = 0;
}

}  // namespace

int WriteToFreeSlot(int kind, int from, int step,
                    const std::function<bool(int slot, const FolderLock& lock)>& write,
                    std::string* lockWhy) {
  constexpr int kMostRefused = 8;
  if (step != 1 && step != -1) return -1;
  int refused = 0;
  ListedFolders listed;
  for (int slot = from; slot >= 0 && slot <= kLastSlot && refused < kMostRefused; slot += step) {
    if (!SlotIsFree(kind, slot, &listed)) continue;
    // Free as the search began; another program may have taken it since,
    // and what it wrote is not written over. The look again and the write
    // are made under the folder's lock, so that no other program's change
    // comes between them.
    std::string file, title;
    SlotNames(kind, slot, &file, &title);
    FolderLock lock;
    // The folder resolved, not the file: a free slot's file is not there,
    // and looking for it in other letters would list the folder again.
    const std::string folder = ResolvePath(std::filesystem::path(file).parent_path().string());
    std::string why;
    const FolderLock::Taken taken = lock.Take(folder.empty() ? "." : folder, &why);
    if (taken != FolderLock::Taken::kYes) {
      if (taken == FolderLock::Taken::kBusy) why = folder + ": another program is changing the files here";
      if (lockWhy && lockWhy->empty()) *lockWhy = why;
      ++refused;
      continue;
    }
    ListedFolders now;
    if (!SlotIsFree(kind, slot, &now)) continue;
    if (write(slot, lock)) return slot;
    ++refused;
  }
  return -1;
}

bool MayWriteOverSlot(int kind, int slot, const char* what) {
  return AskBeforeWritingOverSlot(
      kind, slot, what,
      [&] {
        std::string file, title;
        std::string text;
        if (SlotNames(kind, slot, &file, &title) && ReadFileNoWait(ResolvePath(title), &text, kSlotTitleSize))
          text.resize(strnlen(text.c_str(), text.size()));
        else
          text.clear();
        return text;
      },
      nullptr);
}

std::vector<std::string> SlotFiles(int kind, int slot) {
  std::string file, title;
  if (!SlotNames(kind, slot, &file, &title)) return {};
  return {ResolvePath(file.c_str()), ResolvePath(title.c_str())};
}

void ReadSaveComment(int slot, int turnFile) {
  ReadTitle(gSaveTitle, SaveTitleFile(turnFile), slot);
}

bool WriteSaveComment(int slot, int turnFile) {
  return WriteTitle(gSaveTitle, SaveTitleFile(turnFile), slot);
}

const char* SaveCommentPath(char* out, int slot, int turnFile) {
  std::snprintf(out, kSavePathSize, SaveTitleFile(turnFile), slot);
  return out;
}

void ReadMapComment(int slot) { ReadTitle(gMapTitle, kMapTitleFile, slot); }

bool WriteMapComment(int slot) { return WriteMapComment(slot, AtALink::kWriteItsFile); }

bool WriteMapComment(int slot, AtALink links) { return WriteTitle(gMapTitle, kMapTitleFile, slot, links); }

void ReadScenarioComment(int slot) { ReadTitle(gScenarioTitle, kScenarioTitleFile, slot); }

bool WriteScenarioComment(int slot) { return WriteTitle(gScenarioTitle, kScenarioTitleFile, slot); }

void ReadTournamentComment(int slot) {
  ReadTitle(gTournamentTitle, kTournamentTitleFile, slot);
  if (!gTournamentTitle[0]) TournamentEmptyTitle(gTournamentTitle, kSlotTitleSize, slot);
}

bool WriteTournamentComment(int slot) { return WriteTitle(gTournamentTitle, kTournamentTitleFile, slot); }

bool RenewGameMadeTitle(int slot, int turnFile) {
  ReadSaveComment(slot, turnFile);
  if (gSaveTitle[0] && !EndsWithMark(gSaveTitle)) return true;
  char title[kSlotTitleSize] = {};
  DefaultSaveTitle(title, sizeof title);
  std::memcpy(gSaveTitle, title, sizeof title);
  return WriteSaveComment(slot, turnFile);
}

void DefaultSaveTitle(char* out, int size) {
  const std::string first = NationName(gScenario.nation[0]);
  const std::string second = NationName(gScenario.nation[1]);
  std::snprintf(out, static_cast<size_t>(size), "T%d%s, %3.3s vs %3.3s, %d/%d%c", gScenario.turn,
                gSpecialBattle ? "(S)" : "", first.c_str(), second.c_str(), gScenario.month,
                1900 + gScenario.year, kGameTitleMark);
}

bool SavedBattleOver(const ScenarioHeader& saved) {
  return saved.phase == PHASE_ENDED || saved.phase == PHASE_OVER_SIDE0 || saved.phase == PHASE_OVER_SIDE1 ||
         saved.turn > 98;
}

std::vector<std::string> SavedGameSummary(int slot) {
  std::vector<std::string> lines;
  char path[kSavePathSize];
  if (!ResolvedFileExists(SavePath(path, SAVE_GAME, slot, 0))) return lines;
  ReadSaveComment(slot, 0);
  std::string title = gSaveTitle;
  if (!title.empty() && title.back() == kGameTitleMark) title.pop_back();
  if (!title.empty()) lines.push_back(title);
  ScenarioHeader saved{};
  if (!PeekContainerBlock(SAVE_GAME, slot, BLOCK_SCENARIO, &saved, sizeof saved)) {
    lines.push_back("This game cannot be read:");
    lines.push_back(gContainerError);
    return lines;
  }
  char line[96];
  // A campaign is kept as each of its battles ends, before the next is
  // counted: the line says which battle ended, not that the campaign did.
  if (saved.campaignStarted != 0 && saved.phase == PHASE_ENDED)
    std::snprintf(line, sizeof line, "Campaign battle %d over", saved.battlesFought + 1);
  else if (SavedBattleOver(saved))
    std::snprintf(line, sizeof line, "Battle over");
  else if (saved.gameLength > 0 && saved.turn <= saved.gameLength)
    std::snprintf(line, sizeof line, "Turn %d of %d", saved.turn, saved.gameLength);
  else
    std::snprintf(line, sizeof line, "Turn %d", saved.turn);
  lines.push_back(line);
  // Which battle of a campaign is under way; and, of two players at one
  // machine, whose step a hand-over holds (its turn, nations and date read
  // alike at each).
  if (saved.campaignStarted != 0 && saved.phase != PHASE_ENDED && !SavedBattleOver(saved)) {
    std::snprintf(line, sizeof line, "Campaign battle %d", saved.battlesFought + 1);
    lines.push_back(line);
  }
  EmailRecord control{};
  const bool atOneMachine = PeekContainerBlock(SAVE_GAME, slot, BLOCK_EMAIL, &control, sizeof control) &&
                            control.controlValid != 0 && control.gameMode == 2 &&
                            control.password[0][0] == 0;
  if (atOneMachine && saved.phase == PHASE_PURCHASE_SIDE1) lines.push_back("Player 2 to buy and deploy");
  if (atOneMachine && saved.phase == PHASE_SIDE1_DEPLOYS) lines.push_back("Player 2 to deploy");
  if (atOneMachine && saved.phase == PHASE_LINE_UP) lines.push_back("Player 1 to deploy");
  std::snprintf(line, sizeof line, "Date %d/%d", saved.month, 1900 + saved.year);
  lines.push_back(line);
  lines.push_back(NationName(saved.nation[0]) + " vs " + NationName(saved.nation[1]));
  char place[sizeof saved.locationName + 1] = {};
  std::memcpy(place, saved.locationName, sizeof saved.locationName);
  if (place[0] && std::strcmp(place, "none") != 0) lines.push_back(std::string("At ") + place);
  return lines;
}

namespace {

SaveListSpec GameSaveList(int turnFile) {
  return {turnFile ? "PBEM GAME LIST" : "SAVE GAME LIST",
          turnFile ? "Turn file" : "Game",
          396,
          turnFile ? kLastTurnFileSlot : kLastSlot,
          "INPUT A NAME FOR YOUR SAVE FILE\n",
          turnFile ? SAVE_TURN_FILE : SAVE_GAME,
          gSaveTitle,
          turnFile ? ReadTurnTitle : ReadGameTitle,
          turnFile ? WriteTurnTitle : WriteGameTitle,
          DefaultTitle::kGame};
}

constexpr char kDropQuestion[] = "DROP THIS BATTLE WITHOUT SAVING? Y/N";

}  // namespace

int HandOverSaveScreen(int nextPlayer, bool (*askYes)(const char* question)) {
  char caption[64];
  std::snprintf(caption, sizeof caption, "SAVE THE BATTLE FOR PLAYER %d TO LOAD", nextPlayer);
  SaveListSpec spec = GameSaveList(0);
  spec.caption = caption;
  spec.leaveQuestion = kDropQuestion;
  spec.askYes = askYes;
  const int slot = RunSaveList(spec);
  if (slot >= 0) NoteHandOver(slot);
  return slot;
}

int TurnFileHandOverScreen(bool (*askYes)(const char* question)) {
  SaveListSpec spec = GameSaveList(1);
  spec.leaveQuestion = kDropQuestion;
  spec.askYes = askYes;
  return RunSaveList(spec);
}

int SaveGameScreen(int turnFile) { return RunSaveList(GameSaveList(turnFile)); }

int SaveMapScreen(bool (*askWriteOverChange)(const char* question)) {
  // The map editor's automatic save writes the last slot by itself: a map
  // saved there by hand would be lost to it.
  SaveListSpec spec{"SAVE MAP LIST", "Map", 400, kMapAutoSaveSlot - 1,
                    "INPUT A NAME FOR YOUR MAP FILE\n", SAVE_MAP, gMapTitle, ReadMapComment,
                    WriteMapComment, DefaultTitle::kMap};
  spec.askWriteOverChange = askWriteOverChange;
  return RunSaveList(spec);
}

bool SaveScenarioScreen(int* slot) {
  const int saved = RunSaveList({"SCENARIO SAVE LIST", "Scenario", 380, kLastSlot,
                                 "INPUT A NAME FOR YOUR SCENARIO\n", SAVE_SCENARIO, gScenarioTitle,
                                 ReadScenarioComment, WriteScenarioComment, DefaultTitle::kNone});
  if (saved >= 0 && slot) *slot = saved;
  return saved >= 0;
}

void TournamentSaveScreen() {
  RunSaveList({"TOURNAMENT SCENARIO SAVE LIST", "Tournament scenario", 340, kLastSlot,
               "INPUT A NAME FOR YOUR SCENARIO\n", SAVE_TOURNAMENT, gTournamentTitle,
               ReadTournamentComment, WriteTournamentComment, DefaultTitle::kTournament});
}

void LoadListScreen(int kind, int first) {
  gCurrentPane = 5;
  OpenMenu(&gLoadListMenu, 0, 0, -1, "");
  ActivateMenu(&gLoadListMenu);
  static const char* const kTitles[] = {"LOAD GAME LIST", "SCENARIO LIST", "CAMPAIGN LIST",
                                        "PBEM GAME LIST", "TOURNAMENT SCENARIO LIST"};
  if (kind < LIST_SAVED_GAMES || kind > LIST_TOURNAMENTS) return;
  PrintAt(kind == LIST_SCENARIOS ? 160 : 155, 50, "%s", kTitles[kind]);
  const int last = kind == LIST_TURN_FILES ? kLastTurnFileSlot : kLastSlot;
  for (int i = 0; i < kSlotsPerPage; ++i) {
    const int slot = first + i;
    if (slot > last) break;
    char campaign[64];
    const char* title = "";
    switch (kind) {
      case LIST_SAVED_GAMES:
        ReadSaveComment(slot, 0);
        title = gSaveTitle;
        break;
      case LIST_SCENARIOS:
        ReadScenarioComment(slot);
        title = gScenarioTitle;
        break;
      case LIST_CAMPAIGNS:
        ReadCampaignName(slot, campaign, sizeof campaign);
        title = campaign;
        break;
      case LIST_TURN_FILES:
        ReadSaveComment(slot, 1);
        title = gSaveTitle;
        break;
      default:
        ReadTournamentComment(slot);
        title = gTournamentTitle;
        break;
    }
    char empty[48];
    if (!title[0]) title = EmptyListText(kind, slot, empty, sizeof empty);
    PrintAt(90, 66 + 10 * i, "%3.3d", slot);
    AddListCell(&gLoadListMenu, kListFirstButton + i, 125, 66 + 10 * i, kListRowWidth, 10, "%s", title);
  }
  if (first > 0) {
    AddTextButtonAt(kListPrevious, 175, 330, &gLoadListMenu, "PREVIOUS");
    SetHelpText(kListPrevious, "Show previous part of list");
  }
  if (first <= (kind == LIST_TURN_FILES ? 224 : 974)) {
    AddTextButtonAt(kListNext, 125, 330, &gLoadListMenu, "NEXT");
    SetHelpText(kListNext, "Show next part of list");
  }
}

bool ScenarioListScreen(int* slot) {
  Backdrop backdrop;
  Menu menu;
  int first = 0, chosen = -1;
  int32_t pageStart = 0, nextPage = -1;  // of the briefing shown
  bool loaded = false;
  for (;;) {
    backdrop.Open(&menu);
    PrintAt(400, 45, "SCENARIO LIST");
    for (int i = 0; i < kSlotsPerPage; ++i) {
      ReadScenarioComment(first + i);
      AddSlotRow(&menu, kListFirstButton, i, first + i,
                 gScenarioTitle[0] ? gScenarioTitle : "-- Empty Scenario --");
      if (first + i == chosen) SetButtonState(&menu, kListFirstButton + i, kButtonPressed);
    }
    if (chosen >= 0) {
      char path[kSavePathSize];
      std::snprintf(path, sizeof path, "scenarios/tqscn%3.3d.txt", chosen);
      nextPage = ShowTextFile(path, 50 + backdrop.dx, 70 + backdrop.dy, 250 + backdrop.dx,
                              355 + backdrop.dy, 0, pageStart);
      gCurrentPane = 5;
      if (nextPage >= 0 && nextPage != kTextFileEnd) {
        AddTextButtonAt(kMoreId, 60, 370, &menu, "MORE");
        SetHelpText(kMoreId, "Show more text");
      } else if (nextPage == kTextFileEnd && pageStart > 0) {
        AddTextButtonAt(kBeginningId, 60, 370, &menu, "BEGINNING");
        SetHelpText(kBeginningId, "Show text from the start");
      }
    }
    if (first > 0) AddTextButtonAt(kPreviousId, 300, 432, &menu, "PREVIOUS");
    if (first < kLastSlot + 1 - kSlotsPerPage) AddTextButtonAt(kNextId, 400, 432, &menu, "NEXT");
    AddTextButtonAt(kLoadId, 60, 432, &menu, "LOAD");
    AddTextButtonAt(kEscapeId, 500, 432, &menu, "EXIT");

    const int16_t id = WaitForButton();
    if (id == kEscapeId) break;
    if (id == kPreviousId || id == kNextId) {
      first = TurnSlotPage(first, id);
    } else if (id >= kListFirstButton && id < kListFirstButton + kSlotsPerPage) {
      chosen = first + id - kListFirstButton;
      pageStart = 0;
    } else if (id == kMoreId && nextPage > 0 && nextPage != kTextFileEnd) {
      pageStart = nextPage;
    } else if (id == kBeginningId) {
      pageStart = 0;
    } else if (id == kLoadId && chosen >= 0 && LoadScenario(chosen)) {
      if (slot) *slot = chosen;
      loaded = true;
      break;
    }
  }
  CloseMenu(&menu);
  ResetMouseButtons();
  return loaded;
}

namespace {

// The box names the map file even where the reason does not (a block cut
// short, a map of a size the game cannot hold).
void ShowMapLoadFailure(int slot) {
  char path[kSavePathSize];
  SavePath(path, SAVE_MAP, slot, 0);
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  char reason[kSavePathSize + sizeof gContainerError + 4];
  if (std::strstr(gContainerError, name))
    std::snprintf(reason, sizeof reason, "%s", gContainerError);
  else
    std::snprintf(reason, sizeof reason, "%s: %s", path,
                  gContainerError[0] ? gContainerError : "no reason was given");
  ShowFailureBox("Map NOT loaded", reason);
}

}  // namespace

bool LoadMapScreen(int* slot) {
  Backdrop backdrop;
  Menu menu;
  int first = 0;
  bool result = false;
  for (;;) {
    backdrop.Open(&menu);
    PrintAt(400, 45, "LOAD MAP LIST ");
    for (int i = 0; i < kSlotsPerPage; ++i) {
      ReadMapComment(first + i);
      AddSlotRow(&menu, kFirstSlotButton, i, first + i, gMapTitle[0] ? gMapTitle : "-- Empty --");
    }
    if (first > 0) AddTextButtonAt(kPreviousId, 300, 432, &menu, "Previous");
    if (first + kSlotsPerPage <= kLastSlot) AddTextButtonAt(kNextId, 400, 432, &menu, "Next");
    AddTextButtonAt(kEscapeId, 500, 432, &menu, "Exit");
    const int16_t id = WaitForButton();
    if (id == kEscapeId) break;
    if (id == kPreviousId || id == kNextId) {
      first = TurnSlotPage(first, id);
    } else if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlotsPerPage) {
      const int chosen = first + id - kFirstSlotButton;
      result = LoadContainer(SAVE_MAP, chosen, 0, kMapChunks);
      if (result && slot) *slot = chosen;
      if (!result) ShowMapLoadFailure(chosen);
      break;
    }
  }
  CloseMenu(&menu);
  ResetMouseButtons();
  return result;
}

namespace {

// A battle file loaded comes into hand: from the automatic slot when it is
// that saved game, and with the rules-ahead mark only a saved game keeps (a
// turn file opens at its player's orders, whatever its tables say).
bool LoadKind(int kind, int slot) {
  RandomSeed(SalTickCount());
  ResetMouseButtons();
  int32_t list[kChunkListLength];
  ChunkListForKind(kind, list);
  if (!LoadContainer(kind, slot, 0, list)) {
    ShowLoadFailureBox();
    return false;
  }
  const bool fromAutoSlot = kind == SAVE_GAME && slot == 0;
  BeginBattleInHand(fromAutoSlot, kind == SAVE_GAME && TakesUpHandOver(slot));
  TakeRulesAheadMark(kind == SAVE_GAME);
  return true;
}

}  // namespace

bool LoadSavedGame(int slot, int turnFile) {
  return LoadKind(turnFile ? SAVE_TURN_FILE : SAVE_GAME, slot);
}
bool LoadScenario(int slot) { return LoadKind(SAVE_SCENARIO, slot); }
bool LoadTournamentScenario(int slot) { return LoadKind(SAVE_TOURNAMENT, slot); }

void ShowLoadFailureBox() {
  // The reason goes under the notice: a damaged file is refused saying why,
  // and the box stays until the player has read it.
  ShowFailureBox("Save game failed to load !!!", gContainerError);
}
