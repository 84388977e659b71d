// For screen tests of the nation screens: every flag button shown is its
// nation's picture with the game's own name of the nation as help, and no
// two buttons cover each other.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "flow/battle_setup.h"
#include "formats/oob_texts.h"
#include "tests/support/button_overlaps.h"
#include "ui/help_text.h"
#include "ui/toolkit.h"
#include "world/unit_pictures.h"

namespace screentest {

// Names for every nation ("Land n"), as the editor's settings give them in
// play, while it lives.
class NamedNations {
 public:
  NamedNations() : kept_(gIniNationNames) {
    for (int n = 1; n < 100; ++n) gIniNationNames[n] = "Land " + std::to_string(n);
  }
  ~NamedNations() { gIniNationNames = kept_; }
  NamedNations(const NamedNations&) = delete;
  NamedNations& operator=(const NamedNations&) = delete;

 private:
  std::array<std::string, 100> kept_;
};

inline std::string HelpTextOf(int id) {
  for (int i = 0; i < gHelpTextsUsed; ++i)
    if (gHelpTexts[i].id == id) return gHelpTexts[i].text;
  return "";
}

struct FlagCheck {
  int flags = 0;      // flag buttons seen
  std::string wrong;  // the first flag whose picture or help is not its nation's
  std::string overlaps = "not seen";
};

// Every button of ids 2..93 is a picture button of its nation's flag with
// the nation's name as its help; each (button id, nation) of `players` is
// that nation's flag with the name somewhere in its help.
inline FlagCheck CheckFlags(const std::vector<std::pair<int16_t, int>>& players) {
  FlagCheck c;
  c.overlaps = Joined(OverlappingButtons());
  auto check = [&c](const Button* b, int nation, bool exactHelp) {
    const std::string name = NationName(static_cast<int16_t>(nation));
    const std::string help = HelpTextOf(b->id);
    const bool helpOk = exactHelp ? name == help : help.find(name) != std::string::npos;
    if (c.wrong.empty() && (!b->shape || b->frames[0] != NationPicture(nation, 1) || b->caption[0] || !helpOk))
      c.wrong = ButtonName(*b) + " help '" + help + "' for " + name;
  };
  for (Menu* m = gActiveMenus; m; m = m->next)
    for (Button* b = m->first; b; b = b->next) {
      const int nation = SetupFlagNation(b->id);
      if (nation >= 0) {
        ++c.flags;
        check(b, nation, true);
      }
      for (const auto& [id, player] : players)
        if (b->id == id) check(b, player, false);
    }
  return c;
}

}  // namespace screentest
