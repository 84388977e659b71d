/*
 * Holds the unit page's checking rules and its icon drawing. The free rule functions turn field
 * texts into a FieldLook: colours for an edit and its caption, plus optional caption and hint
 * texts. CheckSlotWeapon turns one slot's weapon into an error or warning message. UnitRules is
 * made by InstallUnitRules and found again by its object name. It connects the rules to the page's
 * edits through textChanged and paints their results as style sheets. It also loads icon shapes
 * from gGraphicsDir into three stacked labels, keeping each unpainted picture as a property that
 * DumpIconBitmaps later writes out as BMP files.
 */
#include "rosterwright/unit_rules.h"

#include <cerrno>
#include <QAction>
#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

#include "formats/oob_texts.h"
#include "formats/replace_file.h"
#include "formats/shp_icons.h"
#include "formats/winpath.h"
#include "rosterwright/editor_state.h"
#include "rosterwright/main_window.h"
#include "rosterwright/picture_browser.h"
#include "rosterwright/ui_text.h"
#include "toolkit_qt/number_text.h"
#include "toolkit_qt/plain_text.h"

using toolkit::MessageKind;

namespace {

// The text is read as Latin-1 and trimmed, so " 12 " reads as 12; an empty or unreadable field
// gives no value.
std::optional<int> Number(const std::string& text) {
  return toolkit::ParseWholeNumber(QString::fromLatin1(text.c_str()).trimmed());
}

bool OneOf(int c, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

// Classes treated as aircraft: Icon draws them as one big image chosen by icon number, and
// SmokeRule marks any smoke dischargers on them.
bool IsAircraftClass(int c) {
  return OneOf(c, {44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253});
}
// Classes EwRule leaves unmarked within icon categories 1, 2 and 6.
bool IsEwExemptClass(int c) {
  return OneOf(c, {16,  22,  30,  44,  47,  50,  53,  60,  61,  62,  128,
                   181, 203, 204, 205, 214, 215, 216, 221, 222, 223, 253});
}
// Classes for which a class-11 weapon raises no advisory.
bool IsAirWeaponClass(int c) {
  return OneOf(c, {44, 53, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253});
}
// Classes that show no icon; their season icon fields are locked to the summer one.
bool IsNoIconClass(int c) { return OneOf(c, {10, 31, 155, 156, 210, 211}); }

}  // namespace

// A value above 10 paints the edit blue; a value of 10 or less, or no number, leaves the look as
// FieldLook starts.
FieldLook EraRule(const std::string& text) {
  FieldLook look;
  const auto v = Number(text);
  if (v && *v > 10) look.field = RuleColour::Blue;
  return look;
}

// Below 40, or with no number, the caption is navy and reads "Vision"; 40 or more turns edit and
// caption blue and the caption reads "TI/GSR". Because the text is set in both cases, the caption
// comes back when the value drops again.
FieldLook VisionRule(const std::string& text) {
  FieldLook look{RuleColour::Normal, RuleColour::Navy, "Vision", ""};
  const auto v = Number(text);
  if (v && *v >= 40) look = {RuleColour::Blue, RuleColour::Blue, "TI/GSR", ""};
  return look;
}

// Above 6 paints the edit maroon; the caption is never touched.
FieldLook SurviveRule(const std::string& text) {
  FieldLook look;
  const auto v = Number(text);
  if (v && *v > 6) look.field = RuleColour::Maroon;
  return look;
}

// Example: 100 gives "AA Radar 1" and 105 gives "AA Radar 6"; below 100 the caption goes back to
// "Fire control" in navy.
FieldLook FireControlRule(const std::string& text) {
  FieldLook look{RuleColour::Normal, RuleColour::Navy, "Fire control", ""};
  const auto v = Number(text);
  if (v && *v >= 100)
    look = {RuleColour::Blue, RuleColour::Blue, "AA Radar " + std::to_string(*v - 99), ""};
  return look;
}

// Both texts must be numbers. The dischargers turn edit and caption red only when there are some
// and the class is either outside icon categories 1, 2 and 6 or an aircraft class. For example, 2
// dischargers on a category-6 class that is not an aircraft stay plain.
FieldLook SmokeRule(const std::string& smokeText, const std::string& classText) {
  FieldLook look;
  const auto v = Number(smokeText);
  const auto c = Number(classText);
  if (!v || !c) return look;
  const int k = ShpIconCategory(*c);
  if (*v > 0 && ((k != 1 && k != 2 && k != 6) || IsAircraftClass(*c)))
    look.field = look.label = RuleColour::Red;
  return look;
}

// Red when any of the four weapon fields holds a positive number and the rate is 1 or less; a unit
// with no weapon is never marked.
FieldLook RateOfFireRule(const std::string& rofText, const std::string weaponTexts[4]) {
  FieldLook look;
  const auto rof = Number(rofText);
  if (!rof) return look;
  bool armed = false;
  for (int i = 0; i < 4; ++i) {
    const auto w = Number(weaponTexts[i]);
    if (w && *w > 0) armed = true;
  }
  if (armed && *rof <= 1) look.field = look.label = RuleColour::Red;
  return look;
}

// Takes one of two paths by icon category. In categories 1, 2 and 6, a class outside the exempt
// list turns blue with a hint for values 1 to 4, or for 15 on four classes; 3 gives "VIRSS - 1
// Shots", 2 gives "ARENA - 2 Shots", and any other value stays plain. Elsewhere three classes are
// never marked, 15 on three classes is blue, and any other positive value is red with "EW should
// be 0!".
FieldLook EwRule(const std::string& classText, const std::string& ewText) {
  FieldLook look;
  const auto c = Number(classText);
  const auto e = Number(ewText);
  if (!c || !e) return look;
  const int k = ShpIconCategory(*c);
  const auto blue = [&](std::string hint) {
    look = {RuleColour::Blue, RuleColour::Blue, "", std::move(hint)};
  };
  const bool gpsArtillery = *e == 15;
  if (k == 1 || k == 2 || k == 6) {
    if (IsEwExemptClass(*c)) return look;
    if (*e == 3 || *e == 4) {
      blue("VIRSS - " + std::to_string(*e - 2) + " Shots");
    } else if (*e == 1 || *e == 2) {
      blue("ARENA - " + std::to_string(*e) + " Shots");
    } else if (gpsArtillery && OneOf(*c, {57, 63, 229, 243})) {
      blue("GPS Arty F/C");
    }
    return look;
  }
  if (OneOf(*c, {8, 16, 29})) return look;
  if (gpsArtillery && OneOf(*c, {63, 229, 243})) {
    blue("GPS Arty F/C");
  } else if (*e > 0) {
    look = {RuleColour::Red, RuleColour::Red, "", "EW should be 0!"};
  }
  return look;
}

// Only weapon numbers 1 to 249 are checked; an empty slot or any other number gives no messages,
// and an unreadable class counts as 0. Each call gives at most one message. The branches exclude
// each other, and within the class-11 branch the refusing classes 62 and 215 are both air weapon
// classes, so they never also get the advisory. Refusals carry true in their last field; the
// advisory carries false.
std::vector<SlotMessage> CheckSlotWeapon(int s, const std::string& slotText,
                                         const std::string& classText,
                                         const OobWeaponRecord (&weapons)[kOobWeaponEntries]) {
  std::vector<SlotMessage> out;
  if (QString::fromStdString(slotText).isEmpty()) return out;
  const int c = Number(classText).value_or(0);
  const int w = Number(slotText).value_or(0);
  if (w < 1 || w > 249) return out;
  const int t = weapons[w].weaponClass, r = weapons[w].range;
  const std::string slot = "The weapon in slot " + std::to_string(s);
  const auto refuse = [&](std::string text) {
    out.push_back({MessageKind::Error, std::move(text), true});
  };
  // These four classes refuse any weapon, whatever the weapon's class.
  if (OneOf(c, {47, 50, 60, 61})) {
    refuse("Gliders, Transports and spotter planes do not use weapons! \r\n Unit data not saved!");
  } else if (t == 16 && c != 214) {
    refuse(slot +
           " is ANTI RADIATION MISSILE type\r\nhowever the unit is NOT a Wild Weasel "
           "aircraft\r\n\r\n Unit data not saved!");
  } else if (t == 15 && c != 210 && c != 211) {
    refuse(slot +
           " is CLUSTER MINE type\r\nhowever the unit is NOT a rocket or tube minelet battery "
           "type\r\n\r\n Unit data not saved!");
  } else if (t == 11) {
    if (!IsAirWeaponClass(c)) {
      out.push_back(
          {MessageKind::Warning,
           slot +
               " is air weapon class 11\r\nhowever the unit is NOT a Level Bomber, Gunship, "
               "helicopter or "
               "Wild Weasel aircraft\r\n\r\n ADVISORY - non air units do not use class 11 weapons!",
           false});
    }
    if (c == 62 && r > 1) {
      refuse(slot +
             " is air weapon class 11\r\nhowever the weapon is not a bomb ( range of "
             "1)\r\n\r\nLevel Bomber "
             "will only drop CBU, bombs or napalm!\r\n\r\n Unit data not saved!");
    } else if (c == 215 && r == 0) {
      refuse(
          "The weapon in slot is invalid for circling gunship class aircraft\r\n Unit data not "
          "saved!");
    }
  } else if (t == 17 && (c == 62 || c == 215)) {
    refuse(slot +
           " is air ASM weapon class 17\r\nand is invalid for this unit class\r\n\r\n Unit data "
           "not saved!");
  }
  return out;
}

// Icons.

namespace {

// Returns false with no error text when there is no graphics folder or the shape file does not
// exist, so an empty error means nothing to draw. Read, decode and conversion failures fill error
// instead; Icon relies on this difference.
bool LoadShape(QImage* picture, int s, std::string* error) {
  char name[32];
  // Shape s lives in the file named from ShapeFileNumber(s), padded to four digits, at directory
  // entry ShapeDirectoryEntry(s).
  std::snprintf(name, sizeof name, "Icon%.4d.shp", ShapeFileNumber(s));
  const std::string path = ResolvePath(JoinWinPath(gGraphicsDir, name));
  if (gGraphicsDir.empty() || !QFile::exists(QString::fromStdString(path))) return false;
  std::string bytes;
  if (!ReadFileNoWait(path, &bytes)) {
    // EFBIG after the read gets the size-limit message; any other failure gets "cannot read" with
    // the path.
    if (error) *error = errno == EFBIG ? TooLargeLine(path, kLargestDataFile) : "cannot read " + path;
    return false;
  }
  std::vector<uint8_t> bmp;
  std::string why;
  if (!LoadShpShape(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                    ShapeDirectoryEntry(s), static_cast<uint8_t>(gTransparentColour), &bmp, &why)) {
    if (error) *error = why;
    return false;
  }
  QImage image;
  if (!image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP")) {
    if (error) *error = "shape " + std::to_string(s) + " could not be drawn";
    return false;
  }
  *picture = image.convertToFormat(QImage::Format_RGB888);
  return true;
}

}  // namespace

// A negative shape number gives false and leaves error untouched, which callers read as nothing to
// draw.
bool LoadIconById(QImage* picture, int icon, bool turret, std::string* error) {
  const int s = IconShapeNumber(icon, turret);
  return s >= 0 && LoadShape(picture, s, error);
}

// As in LoadIconById, a negative shape number gives false with error left untouched.
bool LoadClassIcon(QImage* picture, int unitClass, int crew, int nation, std::string* error) {
  const int s = ClassIconShapeNumber(unitClass, crew, nation);
  return s >= 0 && LoadShape(picture, s, error);
}

// The colour of the bottom-left pixel is the key, and every pixel of exactly that colour becomes
// fully transparent. A null picture gives a null image.
QImage TransparentIcon(const QImage& picture) {
  if (picture.isNull()) return {};
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = out.pixel(0, out.height() - 1);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
  }
  return out;
}

// For units 1 to 999, sets both season icons of each record to its summer icon.
void ResetAllIcons(OobFileData* d) {
  for (int n = 1; n <= 999; ++n) {
    OobUnitRecord& u = d->units[n];
    u.winterIcon = u.icon;
    u.desertIcon = u.icon;
  }
}

namespace {

// Each image label keeps its unpainted picture under this name, so the dump writes the picture
// without the display transparency.
const char* kPictureProperty = "iconPicture";

// Normal maps to an empty name, which Paint turns into an empty style sheet, giving the widget
// back its default colour.
QString ColourName(RuleColour c) {
  switch (c) {
    case RuleColour::Navy:
      return "#000080";
    case RuleColour::Blue:
      return "#0000ff";
    case RuleColour::Maroon:
      return "#800000";
    case RuleColour::Red:
      return "#ff0000";
    case RuleColour::Normal:
      break;
  }
  return {};
}

void Paint(QWidget* w, RuleColour c) {
  if (!w) return;
  const QString name = ColourName(c);
  w->setStyleSheet(name.isEmpty() ? QString() : "color: " + name + ";");
}

// The grid cell the page placed an edit (or the up-down box around it) in.
struct GridCell {
  QGridLayout* grid = nullptr;
  int row = 0, column = 0;
};

// Climbs from the edit to the first ancestor that has a layout, then searches that widget's grid
// layouts for the edit or for its parent (the up-down box around it). The first grid holding
// either wins; no match gives a null grid.
GridCell CellOf(QWidget* edit) {
  QWidget* page = edit->parentWidget();
  while (page && !page->layout()) page = page->parentWidget();
  if (!page) return {};
  for (QGridLayout* grid : page->findChildren<QGridLayout*>()) {
    int index = grid->indexOf(edit);
    if (index < 0) index = grid->indexOf(edit->parentWidget());
    if (index < 0) continue;
    int row, column, rows, columns;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    return {grid, row, column};
  }
  return {};
}

// The caption label the page placed left of an edit.
QLabel* LabelBeside(QWidget* edit) {
  const GridCell cell = CellOf(edit);
  // Column 0 has nothing to its left, and a left neighbour that is not a label also gives null.
  if (!cell.grid || cell.column == 0) return nullptr;
  QLayoutItem* item = cell.grid->itemAtPosition(cell.row, cell.column - 1);
  return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

class UnitRules : public QObject {
 public:
  explicit UnitRules(TSDIAppForm& w) : QObject(&w), w_(w) { setObjectName("UnitRules"); }

  void Install();
  void Redraw() { Icon("UnitIconEdit", true); }
  void RunForShownUnit();

 protected:
  // Returns false so the focus event still reaches the edit. Only the summer field passes true,
  // because only it decides whether the season fields are locked.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      for (const char* edit : {"UnitIconEdit", "UnitWinterIconEdit", "UnitDesertIconEdit"})
        if (watched == w_.Edit(edit)) Icon(edit, std::string(edit) == "UnitIconEdit");
    }
    return false;
  }

 private:
  std::string Text(const char* edit) const { return Bytes(w_.Edit(edit)->text()); }
  void Apply(const char* edit, const char* label, const FieldLook& look);
  void Ew();
  void RateOfFire();
  void Smoke();
  void Icon(const char* edit, bool setsEnabled);
  void SetSeasonEnabled(bool enabled);
  void ShowPicture(QLabel* image, const QImage& picture, bool centre);
  void HideIcons();

  TSDIAppForm& w_;
  QLabel* turret_ = nullptr;
  QLabel* hull_ = nullptr;
  QLabel* big_ = nullptr;
  QLabel* ewHint_ = nullptr;
  bool settingSeasons_ = false;
};

// A null label name, or a label the window cannot find, leaves only the edit painted. An empty
// labelText leaves the caption's text as it is, so only rules that supply a text rename it.
void UnitRules::Apply(const char* edit, const char* label, const FieldLook& look) {
  Paint(w_.Edit(edit), look.field);
  if (QLabel* l = label ? w_.Label(label) : nullptr) {
    Paint(l, look.label);
    if (!look.labelText.empty()) l->setText(Latin1(look.labelText));
  }
}

void UnitRules::Ew() {
  const FieldLook look = EwRule(Text("UnitClassEdit"), Text("UnitEWEdit"));
  Apply("UnitEWEdit", "Label42", look);
  // With no hint the label is painted blue and hidden; with a hint it takes the caption's colour,
  // blue or red.
  Paint(ewHint_, look.hint.empty() ? RuleColour::Blue : look.label);
  ewHint_->setText(Latin1(look.hint));
  ewHint_->setVisible(!look.hint.empty());
}

void UnitRules::RateOfFire() {
  const std::string weapons[4] = {Text("UnitWpn1Edit"), Text("UnitWpn2Edit"), Text("UnitWpn3Edit"),
                                  Text("UnitWpn4Edit")};
  Apply("UnitROFEdit", "Label63", RateOfFireRule(Text("UnitROFEdit"), weapons));
}

void UnitRules::Smoke() {
  Apply("UnitSDEdit", "Label62", SmokeRule(Text("UnitSDEdit"), Text("UnitClassEdit")));
}

// A field's rule runs when its text changes; a unit shown with the same
// text as the one before, or whose other fields the rule reads are filled
// after it, would keep the look of the unit before. The rules that read
// more than their own field run once more with the whole unit on the page,
// and the summer icon is drawn last, locking or freeing the season fields
// (which the page fills after the icon).
void UnitRules::RunForShownUnit() {
  RateOfFire();
  Smoke();
  Icon("UnitIconEdit", true);
}

void UnitRules::SetSeasonEnabled(bool enabled) {
  for (const char* edit : {"UnitWinterIconEdit", "UnitDesertIconEdit"}) {
    w_.Edit(edit)->setEnabled(enabled);
    for (const char* arrow : {"Up", "Down"})
      if (QToolButton* b = w_.ToolButton(QString(edit) + arrow)) b->setEnabled(enabled);
  }
}

void UnitRules::ShowPicture(QLabel* image, const QImage& picture, bool centre) {
  image->setProperty(kPictureProperty, picture);
  const QPixmap pixmap = QPixmap::fromImage(TransparentIcon(picture));
  image->setPixmap(pixmap);
  if (centre) {
    image->setAlignment(Qt::AlignCenter);
  } else {
    image->resize(pixmap.size());
  }
  image->setVisible(true);
}

void UnitRules::HideIcons() {
  for (QLabel* image : {turret_, hull_, big_}) image->setVisible(false);
}

// Draws the icon of one of the three icon fields. Only the summer icon
// field decides whether the season fields may be edited.
void UnitRules::Icon(const char* edit, bool setsEnabled) {
  // Set while this method writes the season fields, whose textChanged would call it again; the
  // guard stops that nested call.
  if (settingSeasons_) return;
  const auto clamped = [this](const char* e, int high) {
    return ClampNumber(0, high, Text(e), nullptr).value_or(-1);
  };
  // A field ClampNumber refuses gives -1. Any -1 hides all three images and leaves the season
  // fields free.
  const int i = clamped(edit, 4697), c = clamped("UnitClassEdit", 255),
            m = clamped("UnitCrewEdit", 255), n = clamped("UnitNationEdit", 99);
  bool seasons = true;
  if (i < 0 || c < 0 || m < 0 || n < 0) {
    HideIcons();
  } else if (IsNoIconClass(c)) {
    HideIcons();
    seasons = false;
  } else {
    QImage picture;
    std::string error;
    // Aircraft use only the big image, loaded by icon number and centred.
    if (IsAircraftClass(c)) {
      turret_->setVisible(false);
      hull_->setVisible(false);
      big_->setVisible(false);
      if (LoadIconById(&picture, i, false, &error)) ShowPicture(big_, picture, true);
    } else {
      big_->setVisible(false);
      // Other units first try an icon chosen by class, crew and nation; when it loads, it takes
      // the hull image and locks the seasons. Only when no such file exists (error still empty)
      // are the turret and hull loaded by icon number; a real failure skips them.
      if (LoadClassIcon(&picture, c, m, n, &error)) {
        ShowPicture(hull_, picture, false);
        turret_->setVisible(false);
        seasons = false;
      } else if (error.empty()) {
        turret_->setVisible(false);
        hull_->setVisible(false);
        if (LoadIconById(&picture, i, true, &error)) ShowPicture(turret_, picture, false);
        // The hull is tried when the turret left no error, so a missing turret file still lets the
        // hull show.
        if (error.empty() && LoadIconById(&picture, i, false, &error))
          ShowPicture(hull_, picture, false);
      }
    }
    // Any error on the way hides all three images rather than showing part of an icon.
    if (!error.empty()) HideIcons();
  }
  // The winter and desert fields stop here: they never lock or free the season fields.
  if (!setsEnabled) return;
  SetSeasonEnabled(seasons);
  if (!seasons) {
    // The season fields follow the summer icon while they are locked.
    const QString icon = QString::number(
        std::clamp(toolkit::WholeNumberOr(w_.Edit("UnitIconEdit")->text().trimmed(), 0), 0, 32000));
    // Example: a summer text of " 120 " writes "120" into both season fields; an unreadable text
    // writes "0" and values above 32000 write "32000".
    settingSeasons_ = true;
    w_.Edit("UnitWinterIconEdit")->setText(icon);
    w_.Edit("UnitDesertIconEdit")->setText(icon);
    settingSeasons_ = false;
  }
}

void UnitRules::Install() {
  // Name the captions the rules recolour, and add the EW hint and the
  // three icon images to the page.
  const std::pair<const char*, const char*> captions[] = {{"UnitVisionEdit", "Label58"},
                                                          {"UnitFCEdit", "Label61"},
                                                          {"UnitSDEdit", "Label62"},
                                                          {"UnitROFEdit", "Label63"},
                                                          {"UnitEWEdit", "Label42"}};
  for (const auto& [edit, label] : captions)
    if (QLabel* l = LabelBeside(w_.Edit(edit))) l->setObjectName(label);
  // The EW hint and the icon box are parented to the EW edit's parent widget.
  QWidget* page = w_.Edit("UnitEWEdit")->parentWidget();
  ewHint_ = toolkit::PlainLabel(page);
  ewHint_->setObjectName("LabelEW");
  ewHint_->setVisible(false);
  auto* box = new QWidget(page);
  box->setObjectName("UnitIconBox");
  box->setFixedSize(128, 130);
  // Bottom to top: turret, hull, big image.
  turret_ = toolkit::PlainLabel(box);
  turret_->setObjectName("TurretImage");
  turret_->setGeometry(8, 0, 90, 90);
  hull_ = toolkit::PlainLabel(box);
  hull_->setObjectName("HullImage");
  hull_->setGeometry(0, 28, 90, 90);
  big_ = toolkit::PlainLabel(box);
  big_->setObjectName("BigImage");
  big_->setGeometry(8, 10, 120, 120);
  HideIcons();
  // The hint goes right of the EW edit, the icons right of the armour.
  const GridCell ew = CellOf(w_.Edit("UnitEWEdit"));
  // The hint takes the free cell right of the EW edit. If that cell is taken, or the edit is in no
  // grid, it goes to row 0, column 10 of the page's own grid; if the page has no grid layout, the
  // hint is left unplaced.
  if (ew.grid && !ew.grid->itemAtPosition(ew.row, ew.column + 1)) {
    ew.grid->addWidget(ewHint_, ew.row, ew.column + 1);
  } else if (auto* grid = qobject_cast<QGridLayout*>(page->layout())) {
    grid->addWidget(ewHint_, 0, 10);
  }
  const GridCell armour = CellOf(w_.Edit("UnitSteelHFEdit"));
  if (armour.grid) {
    // The box starts at row 0, column 9 of the armour grid and spans four rows.
    armour.grid->addWidget(box, 0, 9, 4, 1);
  } else if (auto* grid = qobject_cast<QGridLayout*>(page->layout())) {
    grid->addWidget(box, 1, 10, 4, 1);
  }

  // Each rule runs on every text change of its edit, whether the text was typed or set by the
  // page.
  const auto on = [this](const char* edit, std::function<void()> rule) {
    connect(w_.Edit(edit), &QLineEdit::textChanged, this, std::move(rule));
  };
  for (const char* era : {"UnitERAHFEdit", "UnitERAHSEdit", "UnitERAHREdit", "UnitERATFEdit",
                          "UnitERATSEdit", "UnitERATREdit", "UnitERATopEdit"}) {
    // Only ERA edits the window has are connected; a missing one is skipped.
    if (w_.Edit(era)) on(era, [this, era] { Apply(era, nullptr, EraRule(Text(era))); });
  }
  on("UnitVisionEdit",
     [this] { Apply("UnitVisionEdit", "Label58", VisionRule(Text("UnitVisionEdit"))); });
  on("UnitSurviveEdit",
     [this] { Apply("UnitSurviveEdit", nullptr, SurviveRule(Text("UnitSurviveEdit"))); });
  on("UnitFCEdit", [this] { Apply("UnitFCEdit", "Label61", FireControlRule(Text("UnitFCEdit"))); });
  on("UnitSDEdit", [this] { Smoke(); });
  on("UnitROFEdit", [this] { RateOfFire(); });
  on("UnitEWEdit", [this] { Ew(); });
  // A class change reruns the EW rule only when the EW field holds text; an empty EW field keeps
  // the look it had.
  on("UnitClassEdit", [this] {
    if (!w_.Edit("UnitEWEdit")->text().trimmed().isEmpty()) Ew();
  });
  on("UnitIconEdit", [this] { Icon("UnitIconEdit", true); });
  on("UnitWinterIconEdit", [this] { Icon("UnitWinterIconEdit", false); });
  on("UnitDesertIconEdit", [this] { Icon("UnitDesertIconEdit", false); });
  // The icon also depends on the class, crew and nation: a unit shown with
  // the same icon number as the one before still gets its own picture.
  for (const char* edit : {"UnitClassEdit", "UnitCrewEdit", "UnitNationEdit"})
    on(edit, [this] { Icon("UnitIconEdit", true); });
  // Entering an icon field draws its icon.
  for (const char* edit : {"UnitIconEdit", "UnitWinterIconEdit", "UnitDesertIconEdit"}) {
    w_.Edit(edit)->installEventFilter(this);
  }

  // The question runs inside ChangeRecords for the units page, and only a Yes answer resets the
  // icons; the window is repainted afterwards either way.
  if (QAction* reset = w_.Action("ResetAllIcons1")) {
    connect(reset, &QAction::triggered, this, [this] {
      w_.ChangeRecords({kPageUnits}, [this] {
        if (toolkit::TheDesktop().ShowMessage(
                &w_, MessageKind::Question, "Do you really want to set all Icons to Summer?",
                toolkit::kButtonYes | toolkit::kButtonNo, "Icon Initialise") == toolkit::kButtonYes)
          ResetAllIcons(&gObatData);
      });
      w_.update();
    });
  }
  if (QAction* dump = w_.Action("DumpIconBitmapsF51")) {
    connect(dump, &QAction::triggered, this, [this] {
      std::vector<std::string> refused;
      // Paths that were not written come back with their reasons and go to the status line,
      // decoded from the file name encoding; when none failed, the status names the folder.
      DumpIconBitmaps(w_, gOobsDir, &refused);
      QStringList notWritten;
      for (const std::string& line : refused) notWritten << QFile::decodeName(line.c_str());
      w_.SetStatus(notWritten.isEmpty() ? "Icon bitmaps written to " + PathText(gOobsDir)
                                        : "Icon bitmaps NOT all written - " + notWritten.join("; "));
    });
  }
}

}  // namespace

void RedrawUnitIcon(TSDIAppForm& w) {
  // Found by the object name set in the UnitRules constructor. Before InstallUnitRules has run
  // there is none, and nothing happens.
  if (auto* rules = static_cast<UnitRules*>(w.findChild<QObject*>("UnitRules"))) rules->Redraw();
}

void RunRulesForShownUnit(TSDIAppForm& w) {
  if (auto* rules = static_cast<UnitRules*>(w.findChild<QObject*>("UnitRules")))
    rules->RunForShownUnit();
}

void InstallUnitRules(TSDIAppForm& w) {
  (new UnitRules(w))->Install();
  InstallUnitPicture(w);
}

std::vector<std::string> DumpIconBitmaps(TSDIAppForm& w, const std::string& folder,
                                         std::vector<std::string>* refused) {
  std::vector<std::string> written;
  const std::pair<const char*, const char*> images[] = {{"HullImage", "hullimage.bmp"},
                                                        {"TurretImage", "TurretImage.bmp"},
                                                        {"BigImage", "BigImage.bmp"}};
  for (const auto& [name, file] : images) {
    QLabel* image = w.Label(name);
    // Images that are missing or hidden are skipped; they are neither written nor listed as
    // refused.
    if (!image || image->isHidden()) continue;
    // Uses the stored unpainted picture, not the label's pixmap, so the transparency added for
    // display is not written.
    QImage picture =
        image->property(kPictureProperty).value<QImage>().convertToFormat(QImage::Format_RGB888);
    if (picture.isNull()) continue;
    // The bottom-left pixel's colour is the key again, and every pixel of that colour becomes RGB
    // 255, 225, 225 in the file.
    const QRgb key = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y) == key) picture.setPixel(x, y, qRgb(255, 225, 225));
    const std::string path = ResolvePath(JoinWinPath(folder, file));
    // Made in memory and replaced whole, as every save is: a link to a file
    // that does not exist is not written through, and a pipe is not opened.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    std::string why;
    // Both ways the BMP can fail to encode get the same reason; ReplaceFileContents fills why
    // itself.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP")) {
      why = "the picture could not be made";
    } else if (ReplaceFileContents(path, bytes.constData(), static_cast<size_t>(bytes.size()), &why)) {
      written.push_back(path);
      continue;
    }
    if (refused) refused->push_back(path + ": " + why);
  }
  // Only the written paths are returned; refused ones are added to refused when the caller passes
  // it.
  return written;
}
