/*
 * Runs the unit encyclopaedia and its sort selection as two screen classes that share one menu and
 * two globals. Encyclopaedia::Open saves side 0's nation, the text margin and the font, then loads
 * the shown nation's order-of-battle file. Run loops over serving messages, redrawing when flagged
 * and acting on the clicked button, and Close restores what Open saved and reloads side 0's file.
 * A redraw rebuilds the entry list only after a nation change or a sort: it filters by nation and
 * years, sorts by gEncSortType, then filters by date when gEncDateFilter is 1.
 */
#include "screens/encyclopaedia.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "formats/oob_texts.h"
#include "platform/sal.h"
#include "runtime/data_paths.h"
#include "runtime/resources.h"
#include "runtime/settings.h"
#include "screens/armour_panels.h"
#include "screens/encyclopaedia_pages.h"
#include "screens/hover_help.h"
#include "screens/kept_input.h"
#include "screens/oob_entry.h"
#include "screens/unit_info_screen.h"
#include "ui/colour_cycle.h"
#include "ui/help_text.h"
#include "ui/panes.h"
#include "ui/text.h"
#include "ui/toolkit.h"
#include "world/class_tables.h"
#include "world/random.h"
#include "world/scenario.h"
#include "world/unit_pictures.h"

// These are not reset by Open, so the sort and date filter chosen stay in force the next time the
// encyclopaedia opens.
int16_t gEncSortType = 0;
uint8_t gEncDateFilter = 0;
PickNationScreenFn gPickNationScreen = nullptr;

namespace {

// Capacity of list_; Rebuild writes one slot per matching entry of the loaded file.
constexpr int kListSize = 1000;
// Rows on one page; row r gets button id kFirstRowId + r.
constexpr int kPageRows = 29;

// Act maps any id from kFirstRowId to kLastRowId back to a list index, first_ + id - kFirstRowId.
enum : int16_t {
  kNationId = 55,
  kFirstRowId = 102,
  kLastRowId = 198,
  kExitId = 199,
  kNextId = 201,
  kPreviousId = 202,
  kSortId = 204,
};
// The four sort ids are consecutive, so id - kSortDefaultId is the sort type 0 to 3.
enum : int16_t {
  kSortDefaultId = 1,
  kSortClassId = 2,
  kSortTypeId = 3,
  kSortDateId = 4,
  kAllDatesId = 50,
  kCurrentDateId = 51,
  kSetDefaultsId = 100,
};

// Where the other screens put the hover picture and page, and where the
// encyclopaedia puts them (pane 5 coordinates of the centred layout).
constexpr int kDefaultPictureX = 240, kDefaultPictureY = 40;
constexpr int kDefaultPageX = 250, kDefaultPageY = 180;
// The picture position is added to the screen offset ox_, oy_ in PreviewsHere; the page position
// is stored as it is.
constexpr int kPictureX = 275, kPictureY = 121;
constexpr int kPageX = 45, kPageY = 70;

// The encyclopaedia and its sort selection share one menu.
Menu gEncyclopaediaMenu;

// Reads one byte column of an entry of the loaded order-of-battle file through OobEntry.
int EntryByte(int entry, size_t column) { return OobEntry{entry}.Byte(column); }

// The sort selection's side pictures: three in a column, two columns of
// different rows.
constexpr int kDecorationRows = 93;
// Built at compile time. From row 3 on, each picture is 11211 + (3r + k) mod 275, so row 3 gives
// 11220, 11221, 11222 and row 92 wraps round to 11212, 11213, 11214.
constexpr std::array<std::array<int16_t, 3>, kDecorationRows> MakeDecoration() {
  std::array<std::array<int16_t, 3>, kDecorationRows> rows{};
  rows[0] = {1, 11286, 11361};
  rows[1] = {11362, 11211, 11287};
  rows[2] = {11288, 11363, 11212};
  // The rest walk the run of vehicle pictures from 11211 to 11485 in steps
  // of three.
  for (int r = 3; r < kDecorationRows; ++r)
    for (int k = 0; k < 3; ++k) rows[r][k] = static_cast<int16_t>(11211 + (3 * r + k) % 275);
  return rows;
}
constexpr auto kDecoration = MakeDecoration();

// Draws once, then redraws only after a sort or filter button changes the globals; ends on EXIT or
// SET DEFAULTS.
class SortScreen {
 public:
  // The shared menu is closed on entry and on exit, because the encyclopaedia and this screen
  // build their buttons in the same Menu.
  void Run() {
    SetStandardPanes(&ox_, &oy_);
    DisableColourCycling();
    CloseMenu(&gEncyclopaediaMenu);
    gTextBackground = -1;
    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(0, 0);
      Act(id);
      PresentScreen();
    }
    PumpAndPresentPane(5);
    CloseMenu(&gEncyclopaediaMenu);
  }

 private:
  void Draw() {
    gCurrentPane = 5;
    SetStandardPanes(&ox_, &oy_);
    LoadScreenShape("MenuBut1.shp");
    ShowGraphicsFile("biglcd.shp");
    SetFont(gTqFont1);
    SetMessageInk(13);
    PrintAt(228, 40, "Encyclopaedia Sort Selection");
    SetFont(gFont1);
    ActivateMenu(&gEncyclopaediaMenu);
    ReopenMenu(&gEncyclopaediaMenu, 110, 330, -1, "");
    ClearHelpTexts();
    SetTitleBarPane(gLayoutRect[4][0] + ox_, gLayoutRect[4][1] + oy_, gLayoutRect[4][2] + ox_,
                    gLayoutRect[4][3] + oy_);
    SetMessageInk(14);
    PrintAt(244, 113, "Sort Type");

    Button(kEscapeId, 272, 330, "EXIT", "Quit this screen");
    Button(kSetDefaultsId, 272, 300, "SET DEFAULTS", "Set default values and exit this screen");
    Button(kSortDefaultId, 219, 127, "DEFAULT", "Use default sort on unit ID number");
    Button(kSortClassId, 219, 157, "UNIT CLASS", "Sort on Unit Class");
    Button(kSortTypeId, 219, 187, "UNIT TYPE", "Sort on Unit Type (Armour, APC, etc )");
    Button(kSortDateId, 219, 217, "DATE AVAIL", "Sort on Unit Availability Date");
    SetMessageInk(118);
    PrintAt(345, 113, "Date Filter");
    Button(kAllDatesId, 324, 127, "ALL DATES", "Show units for all dates");
    Button(kCurrentDateId, 324, 157, "CURRENT DATE", nullptr);
    // The year as a year, not as it is stored (years from 1900).
    SetHelpText(kCurrentDateId, "Show ONLY units available at this scenario date (%d/%d)", gScenario.month,
                1900 + gScenario.year);

    // Indexed by gEncSortType; a value outside 0 to 3 prints no sort line.
    static const char* const kSorts[4] = {"DEFAULT SORT", "SORT ON UNIT CLASS", "SORT ON UNIT TYPE",
                                          "SORT ON UNIT AVAILABILITY DATE"};
    SetMessageInk(14);
    if (gEncSortType >= 0 && gEncSortType < 4) PrintAt(212, 61, "%s", kSorts[gEncSortType]);
    SetMessageInk(118);
    const int month = gScenario.month, year = gScenario.year;
    // Years are stored from 1900: year 44 prints as 19 and 44, and year 105 as 20 and 05 through
    // %2.2d.
    if (!gEncDateFilter)
      PrintAt(212, 71, "SHOW ALL UNITS");
    else if (year < 100)
      PrintAt(212, 71, "SHOW ONLY CURRENTLY AVAILABLE UNITS (%d/19%2.2d)", month, year);
    else
      PrintAt(212, 71, "SHOW ONLY CURRENTLY AVAILABLE UNITS (%d/20%2.2d)", month, year - 100);

    // Picks two different decoration rows, one for each side; b is drawn again until it differs
    // from a.
    const int a = RandomBelow(kDecorationRows);
    int b = RandomBelow(kDecorationRows);
    while (b == a) b = RandomBelow(kDecorationRows);
    for (int k = 0; k < 3; ++k) {
      ShowPortraitAt(kDecoration[a][k], ox_ + 50, oy_ + 95 + 100 * k);
      ShowPortraitAt(kDecoration[b][k], ox_ + 430, oy_ + 95 + 100 * k);
    }
    gCurrentPane = 5;
    PumpAndPresentPane(5);
    redraw_ = false;
  }

  void Button(int16_t id, int x, int y, const char* caption, const char* help) {
    AddShapeButtonText(&gEncyclopaediaMenu, id, x, y, gScreenShape, 5, "%s", caption);
    if (help) SetHelpText(id, "%s", help);
  }

  // Only the sort and filter buttons set redraw_; SET DEFAULTS and EXIT end the loop without
  // drawing, and other ids change nothing.
  void Act(int16_t id) {
    switch (id) {
      case kSortDefaultId:
      case kSortClassId:
      case kSortTypeId:
      case kSortDateId:
        // Ids 1 to 4 become sort types 0 to 3, so UNIT TYPE (id 3) gives 2.
        gEncSortType = static_cast<int16_t>(id - kSortDefaultId);
        break;
      case kAllDatesId:
        gEncDateFilter = 0;
        break;
      case kCurrentDateId:
        gEncDateFilter = 1;
        break;
      case kSetDefaultsId:
        gEncSortType = 0;
        gEncDateFilter = 0;
        done_ = true;
        return;
      case kEscapeId:
        done_ = true;
        return;
      default:
        return;
    }
    redraw_ = true;
  }

  int ox_ = 0, oy_ = 0;
  bool redraw_ = true;
  bool done_ = false;
};

// Open, Run and Close must be called in that order, as EncyclopaediaScreen does, because Close
// restores state that Open saved.
class Encyclopaedia {
 public:
  // A negative nation means side 0's nation. gEncyclopaediaMode and the hover flags are switched
  // on here and off again in Close.
  void Open(int nation) {
    SetStandardPanes(&ox_, &oy_);
    DisableColourCycling();
    ClearActiveMenus();
    ResetMouseButtons();
    keptNation_ = gScenario.nation[0];
    keptLeft_ = gTextLeft;
    keptFont_ = gFont;
    shown_ = nation >= 0 ? nation : keptNation_;
    Load();
    ClearHelpTexts();
    gEncyclopaediaMode = 1;
    gHoverShowsPicture = 1;
    gHoverShowsPage = 1;
    PreviewsHere();
    // Clears the per-button picture and unit-row tables before any row buttons exist; Draw clears
    // them again on each redraw.
    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
  }

  void Run() {
    while (!done_) {
      SalServeMessages();
      if (redraw_) Draw();
      const int16_t id = PollButtons(1);
      ShowHoverInfo(15, 0);
      Act(id);
      PresentScreen();
    }
  }

  // Side 0's nation and file are restored because Load, and PickNation through it, replace the
  // loaded file with the shown nation's.
  void Close() {
    gCurrentPane = 5;
    gScenario.nation[0] = keptNation_;
    LoadOobFile(keptNation_);
    gHoverShowsPicture = 0;
    gHoverShowsPage = 0;
    PreviewsElsewhere();
    gEncyclopaediaMode = 0;
    SetTitleBarPane(gLayoutRect[4][0] + ox_, gLayoutRect[4][1] + oy_, gLayoutRect[4][2] + ox_,
                    gLayoutRect[4][3] + oy_);
    CloseMenu(&gEncyclopaediaMenu);
    ResetMouseButtons();
    ClearActiveMenus();
    // The list's left margin and its fonts are no business of the screen
    // below.
    gTextLeft = keptLeft_;
    SetFont(keptFont_);
  }

 private:
  // The shown nation's file, when it can be had; without it the list is
  // empty rather than another nation's.
  void Load() { loaded_ = LoadOobFile(shown_) != nullptr && gOobBufferNation == shown_; }

  // The hover picture goes at the screen offset plus kPictureX and kPictureY, and the hover page
  // at kPageX and kPageY unshifted; PreviewsElsewhere puts back the other screens' places.
  void PreviewsHere() {
    gPortraitBoxX = static_cast<int16_t>(ox_ + kPictureX);
    gPortraitBoxY = static_cast<int16_t>(oy_ + kPictureY);
    gHoverPageX = kPageX;
    gHoverPageY = kPageY;
  }
  static void PreviewsElsewhere() {
    gPortraitBoxX = kDefaultPictureX;
    gPortraitBoxY = kDefaultPictureY;
    gHoverPageX = kDefaultPageX;
    gHoverPageY = kDefaultPageY;
  }

  // Goes back to the first page. Entries from 1 upward of the shown nation are taken only when its
  // file loaded; otherwise the list stays empty.
  void Rebuild() {
    first_ = 0;
    length_ = 0;
    std::fill(std::begin(list_), std::end(list_), static_cast<int16_t>(-1));
    if (loaded_) {
      for (int e = 1; e < kOobUnitEntries; ++e) {
        if (EntryByte(e, kOobUnitNation) != shown_) continue;
        // Entries whose first-year byte is below 40 or whose last-year byte is above 200 are left
        // out.
        if (EntryByte(e, kOobUnitFirstYear) < 40 || EntryByte(e, kOobUnitLastYear) > 200) continue;
        list_[length_++] = static_cast<int16_t>(e);
      }
    }
    // Sorting by type may drop entries, so it returns the new length; the other sorts keep the
    // length.
    switch (gEncSortType) {
      case 1:
        SortOobByClass(list_, length_);
        break;
      case 2:
        length_ = SortOobByType(list_, length_);
        break;
      case 3:
        SortOobByDate(list_, length_);
        break;
      default:
        break;
    }
    // The date filter runs after sorting and keeps the sorted order.
    if (gEncDateFilter == 1) length_ = FilterOobByDate(list_, length_);
    // end_ is one past the last shown index: 29 for a long list, or the length for a short one, so
    // 12 entries show indices 0 to 11.
    end_ = static_cast<int16_t>(std::min<int>(kPageRows, length_));
  }

  void Draw() {
    SetStandardPanes(&ox_, &oy_);
    ActivateMenu(&gEncyclopaediaMenu);
    SetTitleBarPane(ox_ + 66, oy_ + 4, ox_ + 572, oy_ + 20);
    LoadScreenShape("battle.shp");
    ShowGraphicsFile("BIGLCD3.shp");
    gTextBackground = -1;
    gCurrentPane = 5;
    ReopenMenu(&gEncyclopaediaMenu, 250, 10, -1, "");
    gTextLeft = 250;
    SetFont(gTqFont1);
    SetMessageInk(14);
    PrintAt(200, 37, "ENCYCLOPAEDIA");
    SetMessageInk(242);
    PrintCentred(245, 53, 265, 63, "%s", NationName(shown_).c_str());
    SetFont(gTqFont4);
    SetMessageInk(118);
    if (loaded_) PrintCentred(41, 440, 436, 452, "%s", OobName(OobEntry::Image(), kOobComment, 0).c_str());
    SetMessageInk(10);

    // rebuilt is kept after rebuild_ is cleared, so the unit page below is redrawn only when the
    // list changed, not on every page turn.
    const bool rebuilt = rebuild_;
    if (rebuild_) Rebuild();
    rebuild_ = false;

    std::memset(gButtonPicture, 0, sizeof gButtonPicture);
    std::memset(gButtonUnitRow, 0, sizeof gButtonUnitRow);
    // Row r shows list_[first_ + r]; its hover picture and entry go into slot 100 + r of the hover
    // tables.
    for (int index = first_; index < end_; ++index) {
      const int r = index - first_;
      const int entry = list_[index];
      if (entry < 0) continue;
      const OobEntry e{entry};
      const std::string name = e.Name();
      const int id = kFirstRowId + r;
      SetFont(gTqFont4);
      AddShapeButtonText(&gEncyclopaediaMenu, id, 444, 40 + 14 * r, gMenuButtonShapes[0], 40, "%.15s",
                         name.c_str());
      gHoverPicture[100 + r] = static_cast<int16_t>(e.Word(kOobUnitPicture));
      gHoverUnitType[100 + r] = static_cast<int16_t>(entry);
      if (gShowIdNumbers)
        SetHelpText(id, "%.15s %d", name.c_str(), entry);
      else
        SetHelpText(id, "%.15s", name.c_str());
    }

    // The flag button is added only when NationPicture gives a picture, but its help text is set
    // either way.
    const int flag = NationPicture(shown_, 1);
    if (flag >= 0) AddShapeButton(&gEncyclopaediaMenu, kNationId, 334, 87, gScreenShape, flag, 0);
    SetHelpText(kNationId, "Click here to select a different nation");

    SetFont(gTqFont1);
    Button(kExitId, 40, "EXIT", "Exit the Encyclopaedia");
    // NEXT appears only while entries lie past this page, and PREVIOUS only when the page does not
    // start at 0.
    if (length_ > end_) Button(kNextId, 240, "NEXT", "Go to the End of the List");
    if (first_ > 0) Button(kPreviousId, 340, "PREVIOUS", "Go to the Top of the List");
    Button(kSortId, 140, "SORT", "Sort Unit listing");

    // On a rebuild, pane 6 is wiped and, when the list is not empty, the first entry's page is
    // shown in it.
    if (rebuilt) {
      DefinePane(6, ox_ + kPageX, oy_ + kPageY, ox_ + 265, oy_ + 390);
      WipePaneRecorded(6, 0);
      gCurrentPane = 5;
      if (length_ > 0 && list_[0] >= 0) {
        SetFont(gFont1);
        SetMessageInk(11);
        EncyclopaediaUnitPage(list_[0], -1, 0);
      }
      gCurrentPane = 5;
      gTextBackground = 15;
      SetFont(gDefaultFont);
      SetMessageInk(10);
    }
    PumpAndPresent();
    redraw_ = false;
  }

  void Button(int16_t id, int x, const char* caption, const char* help) {
    AddShapeButtonText(&gEncyclopaediaMenu, id, x, 407, gMenuButtonShapes[0], 5, "%s", caption);
    SetHelpText(id, "%s", help);
  }

  // Every handled button except EXIT sets redraw_; ids not listed return without a redraw.
  void Act(int16_t id) {
    if (id == kExitId) {
      done_ = true;
      return;
    }
    if (id == kNationId) {
      PickNation();
    } else if (id >= kFirstRowId && id <= kLastRowId) {
      // Clicks on rows past the list or on -1 slots are ignored.
      const int index = first_ + id - kFirstRowId;
      if (index >= length_ || list_[index] < 0) return;
      ShowUnitInfoScreen(list_[index], static_cast<int16_t>(shown_));
    } else if (id == kNextId) {
      // NEXT moves a whole page when a full page remains; otherwise it lines the last page up with
      // the end. With 70 entries, 0-29 goes to 29-58 and then to 41-70.
      if (length_ > end_ + kPageRows) {
        first_ = static_cast<int16_t>(first_ + kPageRows);
        end_ = static_cast<int16_t>(end_ + kPageRows);
      } else if (length_ > end_) {
        end_ = length_;
        first_ = static_cast<int16_t>(end_ - kPageRows);
      }
    } else if (id == kPreviousId) {
      // PREVIOUS steps back a page while first_ is above 30; otherwise it returns to 0-29. From
      // 41-70 it goes to 12-41, then to 0-29.
      if (first_ > 30) {
        first_ = static_cast<int16_t>(first_ - kPageRows);
        end_ = static_cast<int16_t>(end_ - kPageRows);
      } else if (first_ > 0) {
        first_ = 0;
        end_ = kPageRows;
      }
    } else if (id == kSortId) {
      // Hover pages are off while the sort screen is up; rebuild_ makes the next Draw apply the
      // new order and filter.
      gHoverShowsPage = 0;
      EncyclopaediaSortScreen();
      gHoverShowsPage = 1;
      rebuild_ = true;
    } else {
      return;
    }
    redraw_ = true;
  }

  // Hover previews move to the other screens' places while the picker runs and come back
  // afterwards. With no picker installed the nation stays the same, but its file is reloaded and
  // the list rebuilt.
  void PickNation() {
    gHoverShowsPicture = 0;
    gHoverShowsPage = 0;
    PreviewsElsewhere();
    const int picked = gPickNationScreen ? gPickNationScreen(0) : shown_;
    ClearHelpTexts();
    gHoverShowsPicture = 1;
    gHoverShowsPage = 1;
    PreviewsHere();
    shown_ = picked;
    Load();
    rebuild_ = true;
  }

  // Entry numbers of the loaded file in display order, with -1 in unused slots; length_ counts the
  // used slots and first_ to end_ is the shown page.
  int16_t list_[kListSize];
  int16_t length_ = 0;
  int16_t first_ = 0;
  int16_t end_ = 0;
  // The nation being browsed; it may differ from side 0's, which Open keeps in keptNation_,
  // together with the margin and font, for Close.
  int shown_ = 0;
  uint8_t keptNation_ = 0;
  const void* keptFont_ = nullptr;
  int16_t keptLeft_ = 0;
  // True only when the shown nation's file is the loaded one.
  bool loaded_ = false;
  int ox_ = 0, oy_ = 0;
  bool redraw_ = true;
  bool rebuild_ = true;
  bool done_ = false;
};

// Stable sorts of a list of entries by a key read from the loaded file.
template <typename Key>
void StableSortBy(int16_t* list, int16_t length, Key key) {
  // Null or empty lists are left alone; std::stable_sort keeps entry order among equal keys.
  if (!list || length <= 0) return;
  std::stable_sort(list, list + length, [&](int16_t a, int16_t b) { return key(a) < key(b); });
}

}  // namespace

// Compacts in place: kept entries move to the front in order and -1 slots are skipped. With 5, -1,
// 8 where only 8 is in its window, the list becomes 8, -1, -1 and the result is 1.
int16_t FilterOobByDate(int16_t* list, int16_t length) {
  if (!list || length <= 0) return 0;
  int16_t kept = 0;
  for (int i = 0; i < length; ++i) {
    const int e = list[i];
    if (e < 0) continue;
    if (InDateWindow(static_cast<int16_t>(EntryByte(e, kOobUnitFirstMonth)),
                     static_cast<int16_t>(EntryByte(e, kOobUnitFirstYear)),
                     static_cast<int16_t>(EntryByte(e, kOobUnitLastMonth)),
                     static_cast<int16_t>(EntryByte(e, kOobUnitLastYear))))
      list[kept++] = static_cast<int16_t>(e);
  }
  for (int i = kept; i < length; ++i) list[i] = -1;
  return kept;
}

void SortOobByClass(int16_t* list, int16_t length) {
  StableSortBy(list, length, [](int16_t e) { return EntryByte(e, kOobUnitClass); });
}

int16_t SortOobByType(int16_t* list, int16_t length) {
  if (!list || length <= 0) return 0;
  // The category comes from gClassCategory, indexed by the entry's class byte; -1 slots count as
  // category 0 and are dropped.
  const auto category = [](int16_t e) { return e < 0 ? 0 : gClassCategory[static_cast<uint8_t>(EntryByte(e, kOobUnitClass))]; };
  std::vector<int16_t> grouped;
  grouped.reserve(static_cast<size_t>(length));
  // Makes one pass over the list per category, appending its matches and then stable-sorting just
  // that group by class, so the groups stay in category order.
  for (int c = 1; c <= 9; ++c) {
    const size_t start = grouped.size();
    for (int i = 0; i < length; ++i)
      if (category(list[i]) == c) grouped.push_back(list[i]);
    std::stable_sort(grouped.begin() + static_cast<long>(start), grouped.end(), [](int16_t a, int16_t b) {
      return EntryByte(a, kOobUnitClass) < EntryByte(b, kOobUnitClass);
    });
  }
  // Copies the groups back and fills the remaining places with -1.
  for (int i = 0; i < length; ++i) list[i] = i < static_cast<int>(grouped.size()) ? grouped[static_cast<size_t>(i)] : -1;
  return static_cast<int16_t>(grouped.size());
}

void SortOobByDate(int16_t* list, int16_t length) {
  StableSortBy(list, length, [](int16_t e) {
    // Combines year and month into one key: year 43 month 6 gives 4306, which sorts ahead of year
    // 44 month 1 at 4401.
    return EntryByte(e, kOobUnitFirstYear) * 100 + EntryByte(e, kOobUnitFirstMonth);
  });
}

void EncyclopaediaSortScreen() {
  SortScreen screen;
  screen.Run();
}

// Open, Run and Close act on one local object, so each visit starts with a fresh list and fresh
// flags.
void EncyclopaediaScreen(int nation) {
  Encyclopaedia screen;
  screen.Open(nation);
  screen.Run();
  screen.Close();
}
