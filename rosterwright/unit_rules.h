// Rules of the Units page that react to its fields: colours and hints that
// flag doubtful values (they never change a value), the weapon-slot rules
// a commit must pass, and the unit icon drawn from the shape files.
#pragma once
#include <QImage>
#include <string>
#include <vector>

#include "formats/oob.h"
#include "toolkit_qt/desktop.h"

class TSDIAppForm;

enum class RuleColour { Normal, Navy, Blue, Maroon, Red };

// How a field (and its label and hint, where it has them) is to look. An
// empty labelText keeps the label's caption.
struct FieldLook {
  RuleColour field = RuleColour::Normal;
  RuleColour label = RuleColour::Navy;
  std::string labelText;
  std::string hint;  // shown when not empty
};

FieldLook EraRule(const std::string& text);
FieldLook VisionRule(const std::string& text);
FieldLook SurviveRule(const std::string& text);
FieldLook FireControlRule(const std::string& text);
FieldLook SmokeRule(const std::string& smokeText, const std::string& classText);
FieldLook RateOfFireRule(const std::string& rofText, const std::string weaponTexts[4]);
FieldLook EwRule(const std::string& classText, const std::string& ewText);

// One box a weapon slot raises, and whether it keeps the unit from being
// stored.
struct SlotMessage {
  toolkit::MessageKind kind;
  std::string text;
  bool refuses;
};
// The slot's messages (none when it passes), weapons looked up in `weapons`.
std::vector<SlotMessage> CheckSlotWeapon(int slot, const std::string& slotText,
                                         const std::string& classText,
                                         const OobWeaponRecord (&weapons)[kOobWeaponEntries]);

// Icon pictures as the page shows them: 24-bit, the bottom-left pixel's
// colour standing for transparency. False when the icon has no such shape
// or its file is missing; a damaged file also gives false, with *error.
bool LoadIconById(QImage* picture, int icon, bool turret, std::string* error = nullptr);
bool LoadClassIcon(QImage* picture, int unitClass, int crew, int nation,
                   std::string* error = nullptr);
// The picture with its bottom-left pixel's colour made transparent.
QImage TransparentIcon(const QImage& picture);

// Connects the rules to the Units page and the icon commands to the menu.
void InstallUnitRules(TSDIAppForm& w);
// Draws the summer icon of the page again (after the transparent colour
// changed).
void RedrawUnitIcon(TSDIAppForm& w);
// Runs the rules that read more than their own field (rate of fire, smoke
// dischargers, the summer icon with the season fields' lock) once all the
// fields of a unit are on the page.
void RunRulesForShownUnit(TSDIAppForm& w);
// Sets every unit's winter and desert icon to its icon (after a Yes).
void ResetAllIcons(OobFileData* d);
// Writes the visible icon images as 24-bit bitmaps into `folder`; returns the
// files written. A file that could not be written (a link to nothing, a
// pipe, a folder) is left as it stands, and "path: reason" goes to
// `refused` when given.
std::vector<std::string> DumpIconBitmaps(TSDIAppForm& w, const std::string& folder,
                                         std::vector<std::string>* refused = nullptr);
