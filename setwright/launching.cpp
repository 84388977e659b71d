// The launch buttons of the Utilities and Help pages and "Play Hexmarch".
// Programs are started directly by their absolute path, with no shell and
// no arguments, so nothing in a folder name can change what is run; pages,
// folders and web addresses go to the desktop's handler for them. The
// programs carry no extension on this system.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "setwright/globals.h"
#include "setwright/main_window.h"
#include "setwright/oob_manager.h"
#include "toolkit_qt/desktop.h"
#include "toolkit_qt/modal.h"
#include "toolkit_qt/plain_text.h"

using toolkit::kButtonOk;
using toolkit::MessageKind;
using toolkit::TheDesktop;

namespace {

enum class Target { Program, Document, Folder, WebPage };

struct Launch {
  const char* name;
  const char* caption;
  const char* hint;
  Target kind;
  const char* target;  // below the launcher's folder, or a web address
  int page;            // 2 Utilities, 3 Help
  int x, y, w;
};

// In the order the pages show them, top to bottom.
const Launch kLaunches[] = {
    {"ActionOpenPBEMDir", "PBEM Games", "Open the PBEM Games directory with Windows Explorer",
     Target::Folder, "\\PBEM Games", 2, 20, 20, 170},
    {"ActionOpenTourneyGames", "Tournament Games",
     "Open the Tournament Games directory with Windows Explorer.", Target::Folder, "\\Tournaments",
     2, 410, 20, 170},
    {"ActionrunRosterwright", "Rosterwright OOB Editor", "", Target::Program,
     "\\rosterwright\\rosterwright", 2, 180, 120, 240},
    {"ActionRunMapViewer", "OOB Cost Calculator Utility", "", Target::Program,
     "\\game data\\oobs\\costwright", 2, 180, 165, 240},
    {"ActionRunMapEditor", "Extended Map Editor", "", Target::Program, "\\mapwright", 2, 180, 210,
     240},
    {"Actionrunscenwright", "Scenwright Scenario Editor", "", Target::Program, "\\scenwright", 2,
     180, 255, 240},
    {"ActionRunCampwright", "Campwright Campaign Editor", "", Target::Program, "\\campwright", 2,
     180, 300, 240},
    {"ActionGameGuide", "Game Manual", "Read the Game Guide (User Manual) ", Target::Document,
     "\\game notes\\hexmarchguide.htm", 3, 60, 62, 220},
    {"ActionRosterwrightHelp", "Rosterwright Help", "Read Rosterwright's Help", Target::Document,
     "\\rosterwright\\rwhxmhelp.htm", 3, 60, 102, 220},
    {"ActionTQVOSKHome", "Voskworks Home Page", "", Target::WebPage, "https://voskworks.example/",
     3, 60, 202, 220},
    {"ActionBrisanceHome", "Brisance Games Home Page", "", Target::WebPage,
     "https://brisance.example/", 3, 60, 242, 220},
    {"ActionYahooGroup", "Discussion Group", "", Target::WebPage, "https://brisance.example/forum/",
     3, 60, 282, 220},
};

}  // namespace

void TFormGCP::BuildLaunchButtons(QWidget* utilities, QWidget* help) {
  auto* manage = new QPushButton("Manage OOB Sets", utilities);
  manage->setObjectName("ActionManageCustomOOBSets");
  toolkit::SetPlainToolTip(manage, "Use to load custom OOBS or to restore the defaults");
  manage->setGeometry(180, 75, 240, 32);
  connect(manage, &QPushButton::clicked, this, [this] { ActionManageCustomOOBSetsExecute(); });
  for (const Launch& l : kLaunches) {
    auto* button = new QPushButton(l.caption, l.page == 2 ? utilities : help);
    button->setObjectName(l.name);
    toolkit::SetPlainToolTip(button, l.hint);
    button->setGeometry(l.x, l.y, l.w, 32);
    const QString name = l.name;
    connect(button, &QPushButton::clicked, this, [this, name] { RunLaunchAction(name); });
  }
}

bool TFormGCP::RunLaunchAction(const QString& name) {
  for (const Launch& l : kLaunches) {
    if (name != l.name) continue;
    // Only the game's own start is checked: the tools and pages are
    // opened without looking at the result.
    switch (l.kind) {
      case Target::Program:
        TheDesktop().StartProgram(ExePath(l.target), gExeFolder);
        break;
      case Target::Document:
      case Target::Folder:
        TheDesktop().OpenDocument(ExePath(l.target));
        break;
      case Target::WebPage:
        TheDesktop().OpenDocument(l.target);
        break;
    }
    return true;
  }
  return false;
}

void TFormGCP::ActionPlayAGameExecute() {
  // The game finds its data from its current folder.
  QDir::setCurrent(gExeFolder);
  const QString game = ExePath("\\hexmarch");
  // Without the game the launcher stays open: closing it would leave the
  // player with nothing running.
  if (!QFileInfo(game).isFile() || !TheDesktop().StartProgram(game, gExeFolder)) {
    TheDesktop().ShowMessage(this, MessageKind::Error,
                             QString("The game %1 cannot be started.").arg(game), kButtonOk);
    return;
  }
  close();
}

void TFormGCP::ActionManageCustomOOBSetsExecute() { RunModal(*oobManager_); }
