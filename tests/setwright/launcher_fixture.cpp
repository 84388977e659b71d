/*
 * Replaces the launcher's modal runner with one that passes each dialog to the next queued step,
 * and puts the earlier runner back when the script is destroyed. The fixture makes a temporary
 * game folder with a "game data" folder and a 1024 x 768 scripted screen, copies sample files into
 * it, and opens launchers on it. Settings are read back from the game's ini file as integers.
 */
#include "tests/setwright/launcher_fixture.h"

#include "formats/ini_profile.h"

namespace setwrighttest {

ModalScript::ModalScript() {
  // The step is moved out and popped before it runs, so a dialog the step itself opens gets the
  // step after it. A dialog with no step left fails the test and is rejected, and the runner
  // returns Rejected. The dialog is hidden after its step, so the next opening starts from a
  // hidden dialog.
  previous_ = InstallModalRunner([this](QDialog& dialog) {
    ++shown_;
    dialog.show();
    if (steps_.empty()) {
      ADD_FAILURE() << "unscripted dialog " << dialog.windowTitle().toStdString();
      dialog.reject();
      return static_cast<int>(QDialog::Rejected);
    }
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    const int result = step(dialog);
    dialog.hide();
    return result;
  });
}

// Puts back the runner saved in the constructor.
ModalScript::~ModalScript() { InstallModalRunner(previous_); }

LauncherTest::LauncherTest() {
  desktop_.SetScreenSize({1024, 768});
  fs::create_directories(Game() / "game data");
}

void LauncherTest::CopyPictures() const {
  const fs::path from = testenv::SampleDataDir() / "game data" / "pictures" / "interface";
  const fs::path to = Game() / "game data" / "pictures" / "interface";
  fs::create_directories(to);
  for (const char* name : {"MCPPic.jpg", "MCPPic1.jpg", "MCPPic2.jpg", "MCPPic3.jpg"})
    fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
}

void LauncherTest::CopyEditorSettings() const {
  fs::create_directories(Game() / "rosterwright");
  fs::copy_file(testenv::SampleDataDir() / "rosterwright" / "RWHXM.ini",
                Game() / "rosterwright" / "RWHXM.ini", fs::copy_options::overwrite_existing);
}

std::unique_ptr<TFormGCP> LauncherTest::Open() {
  // The launcher gets the path of "setwright" inside the game folder, converted to a QString by Q.
  return std::make_unique<TFormGCP>(Q(Game() / "setwright"));
}

// Unless the caller says otherwise, a key that is not there reads as -999.
int LauncherTest::ReadKey(const char* section, const char* key, int missing) const {
  return IniGetInt(section, key, missing, SettingsFile().string().c_str());
}

}  // namespace setwrighttest
