// A close of the window while the scenario editor is open keeps the
// scenario in hand: in the auto-save slot 999, or, where that holds an
// earlier scenario, in the nearest free slot below it, so that neither is
// lost. The close runs where the author is (the shell's exit would follow
// it); the death test goes through the shell itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "flow/game_flow.h"
#include "flow/kept_on_close.h"
#include "formats/winpath.h"
#include "platform/display.h"
#include "platform/sal.h"
#include "screens/slot_screens.h"
#include "tests/scenario_editor/editor_fixture.h"
#include "tests/support/test_env.h"

namespace editortest {
namespace {

constexpr char kEarlier[] = "an earlier scenario";
constexpr int kAside = 500;

std::string ScenarioPath(int slot) {
  char path[kSavePathSize];
  return SavePath(path, SAVE_SCENARIO, slot, 0);
}

struct Case {
  const char* what;
  std::vector<int> inUse;  // slots holding earlier scenarios
  int keptIn;
};

TEST_F(EditorTest, AClosingKeepsTheScenarioWithoutReplacingAnEarlierOne) {
  const Case kCases[] = {
      {"slot 999 free", {}, 999},
      {"slots 999 and 998 in use", {999, 998}, 997},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (int slot : {999, 998, 997, kAside}) std::filesystem::remove(ScenarioPath(slot));
    for (int slot : c.inUse) folder_.Write(ScenarioPath(slot), kEarlier);
    bool earlierKept = true;
    std::string title;
    Click(kTitleEditor);
    Wait(kVisibilityUp);
    Click(kVisibilityUp);  // the scenario in hand: visibility 51
    Wait(kEditorExit).Do([&] {
      KeepWorkOnClose();
      for (int slot : c.inUse) earlierKept = earlierKept && testenv::FileContents(ScenarioPath(slot)) == kEarlier;
      ReadScenarioComment(c.keptIn);
      title = gScenarioTitle;
      // Kept aside: leaving the editor writes slot 999 again.
      std::error_code ec;
      std::filesystem::copy_file(ScenarioPath(c.keptIn), ScenarioPath(kAside), ec);
    });
    Click(kEditorExit);
    Answer("Scenario slot 999 is in use - overwrite it? Y/N", 'y');
    Wait(kTitleExit);
    Click(kTitleExit);
    RunPlan();
    MainMenu();
    EXPECT_FALSE(gaveUp_);
    EXPECT_TRUE(earlierKept) << "the earlier scenarios are untouched";
    EXPECT_EQ(title, "AUTOSAVED SCENARIO");
    ASSERT_TRUE(LoadScenario(kAside)) << "kept in slot " << c.keptIn;
    EXPECT_EQ(int(gScenario.visibility), 51) << "the scenario as it stood";
    plan_.clear();
  }
}

// What the top scenario slots hold as the program ends (the child's view).
void ReportScenarioSlots() {
  const auto held = [](int slot) {
    const std::string path = ScenarioPath(slot);
    if (!ResolvedFileExists(path.c_str())) return "missing";
    return testenv::FileContents(path) == kEarlier ? "earlier" : "written";
  };
  std::fprintf(stderr, "slot 999 %s, slot 998 %s\n", held(999), held(998));
}

class EditorDeathTest : public EditorTest {};

// A close keeps work made since the editor opened or last saved, and only
// that: a close with nothing new takes no slot, however often it comes.
TEST_F(EditorDeathTest, ClosingTheWindowInTheEditorKeepsTheScenario) {
  struct Row {
    const char* what;
    bool earlierIn999;
    std::function<void(EditorTest&)> work;
    const char* slots;
  };
  const auto change = [](EditorTest& t) {
    t.Click(kVisibilityUp);
    t.Wait(kSaveScenario);
  };
  const Row kRows[] = {
      {"a change made", false, change, "slot 999 written, slot 998 missing"},
      {"nothing made", false, [](EditorTest&) {}, "slot 999 missing, slot 998 missing"},
      {"nothing made, slot 999 in use", true, [](EditorTest&) {},
       "slot 999 earlier, slot 998 missing"},
      {"a change made and saved", false,
       [change](EditorTest& t) {
         change(t);
         t.Click(kSaveScenario);
         t.WaitForCaption("-- Empty --");
         t.Click(kFirstSaveSlot);
         t.Type("Kept by hand");
         t.Wait(kEditorExit);
       },
       "slot 999 missing, slot 998 missing"},
      {"saved, then changed again", false,
       [change](EditorTest& t) {
         t.Click(kSaveScenario);
         t.WaitForCaption("-- Empty --");
         t.Click(kFirstSaveSlot);
         t.Type("Kept by hand");
         t.Wait(kVisibilityUp);
         change(t);
       },
       "slot 999 written, slot 998 missing"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    for (int slot : {999, 998, 0}) std::filesystem::remove(ScenarioPath(slot));
    if (row.earlierIn999) folder_.Write(ScenarioPath(999), kEarlier);
    EXPECT_EXIT(
        {
          SalStartup(nullptr, "test", 0, SystemExitCallback);
          SetDisplayBackend(&Screen());
          SalSetWindowProc(GameWindowProc);
          std::atexit(ReportScenarioSlots);
          Click(kTitleEditor);
          Wait(kVisibilityUp);
          row.work(*this);
          Do([] { SalPostMessage(WM_CLOSE, 0, 0); });
          RunPlan();
          MainMenu();
          std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), row.slots);
  }
}

}  // namespace
}  // namespace editortest
