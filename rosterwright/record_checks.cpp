// What a commit checks before it stores a unit: the weapon rules of its
// four slots, every slot speaking for itself.
#include <QLineEdit>

#include "formats/oob.h"
#include "rosterwright/main_window.h"
#include "rosterwright/ui_text.h"
#include "rosterwright/unit_rules.h"
#include "toolkit_qt/desktop.h"

bool TSDIAppForm::UnitWeaponsAllowed() {
  bool allowed = true;
  const std::string classText = Bytes(Edit("UnitClassEdit")->text());
  for (int s = 1; s <= 4; ++s) {
    const std::string slotText = Bytes(Edit(QString("UnitWpn%1Edit").arg(s))->text());
    for (const SlotMessage& m : CheckSlotWeapon(s, slotText, classText, gOobWeapons)) {
      toolkit::TheDesktop().ShowMessage(this, m.kind, Latin1(m.text));
      if (m.refuses) allowed = false;
    }
  }
  return allowed;
}
