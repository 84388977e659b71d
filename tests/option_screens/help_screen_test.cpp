#include "screens/help_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/option_screens/option_screens_fixture.h"
#include "ui/text_file.h"

namespace {

using optiontest::OptionScreenTest;

constexpr int kBeginning = 700, kMore = 701, kPrevious = 702, kExit = 999;
constexpr int kMainHelp = 100, kDeployHelp = 103, kMapgenHelp = 105;

class HelpScreenTest : public OptionScreenTest {
 protected:
  // A topic of `lines` numbered lines, each ended by the text files' forced
  // line break, so a page holds a fixed number of them.
  void WriteTopic(int topic, const char* word, int lines) const {
    std::string text;
    char line[32];
    for (int i = 1; i <= lines; ++i) {
      std::snprintf(line, sizeof line, "%s%03d*", word, i);
      text += line;
    }
    char path[64];
    std::snprintf(path, sizeof path, "game data/text/help%03d.txt", topic);
    WriteText(path, text);
  }
  // The first text line of each page drawn, in the order drawn: a page
  // starts where a topic title is printed.
  std::vector<std::string> PageStarts(const std::string& title) const {
    std::vector<std::string> starts;
    bool open = false;
    for (const auto& p : harness.Printed()) {
      if (p.text == title) {
        open = true;
      } else if (open && p.text.size() == 7 && (p.text.rfind("GAME", 0) == 0 || p.text.rfind("DEPL", 0) == 0)) {
        starts.push_back(p.text);
        open = false;
      }
    }
    return starts;
  }
  static bool Offered(int id) { return !HelpTextOf(id).empty(); }
  // The titles printed, in order: they stand at y 45 of the layout.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& p : harness.Printed())
      if (p.y == 45) titles.push_back(p.text);
    return titles;
  }
  // Clicks on the buttons where the screen draws them on a 640 x 480
  // display, as a person would: a button that appears with the next page is
  // hit once that page is drawn.
  void Presses(std::initializer_list<int> ids) {
    screentest::ScreenHarness& script = Script();
    for (int id : ids) {
      int x = 0, y = 0;
      switch (id) {
        case kBeginning: x = 55 + 50; y = 430; break;
        case kPrevious: x = 185 + 50; y = 430; break;
        case kMore: x = 315 + 50; y = 430; break;
        case kExit: x = 450 + 50; y = 432; break;
        default: {  // the topic buttons, in the order they stand
          const int order[] = {0, 4, 1, 2, 3, 5};
          x = 450 + 50;
          y = 75 + 40 * order[id - kMainHelp] + 12;
        }
      }
      script.ThenClick(x, y);
    }
  }
};

TEST_F(HelpScreenTest, MoreAndPreviousPageThroughTheTopic) {
  WriteTopic(2, "GAME", 100);
  Presses({kMore, kMore, kPrevious, kPrevious, kExit});
  HelpScreen(2);
  ExpectRanToItsEnd();
  const std::vector<std::string> starts = PageStarts("GAME HELP");
  ASSERT_EQ(starts.size(), 5u);
  EXPECT_EQ(starts[0], "GAME001");
  EXPECT_NE(starts[1], starts[0]);
  EXPECT_NE(starts[2], starts[1]);
  // Back to the second page, then to the first.
  EXPECT_EQ(starts[3], starts[1]);
  EXPECT_EQ(starts[4], "GAME001");
  // On the first page again: MORE, but neither BEGINNING nor PREVIOUS.
  EXPECT_TRUE(Offered(kMore));
  EXPECT_FALSE(Offered(kBeginning));
  EXPECT_FALSE(Offered(kPrevious));
  EXPECT_EQ(HelpTextOf(kMore), "Show more text");
  EXPECT_EQ(HelpTextOf(kMainHelp), "Goto the main HEXMARCH help item");
  EXPECT_EQ(HelpTextOf(kMapgenHelp), "Read help on The Random Map generator");
  EXPECT_EQ(HelpTextOf(kExit), "Exit the help screen");
}

TEST_F(HelpScreenTest, TheLastPageOffersNoMoreAndBeginningGoesBackToTheTop) {
  WriteTopic(2, "GAME", 50);  // two pages
  Presses({kMore, kExit});
  HelpScreen(2);
  ExpectRanToItsEnd();
  EXPECT_FALSE(Offered(kMore));
  EXPECT_TRUE(Offered(kBeginning));
  EXPECT_TRUE(Offered(kPrevious));
  EXPECT_TRUE(PrintedExactly("GAME050"));

  harness.Reset();
  Presses({kMore, kBeginning, kExit});
  HelpScreen(2);
  ExpectRanToItsEnd();
  const std::vector<std::string> starts = PageStarts("GAME HELP");
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0], "GAME001");
  EXPECT_NE(starts[1], "GAME001");
  EXPECT_EQ(starts[2], "GAME001");
  EXPECT_FALSE(Offered(kBeginning));
  EXPECT_TRUE(Offered(kMore));
}

TEST_F(HelpScreenTest, SwitchingTopicShowsItsFirstPageWithoutPrevious) {
  WriteTopic(2, "GAME", 100);
  WriteTopic(3, "DEPL", 100);
  Presses({kMore, kMore, kDeployHelp, kExit});
  HelpScreen(2);
  ExpectRanToItsEnd();
  const std::vector<std::string> starts = PageStarts("DEPLOYMENT HELP");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], "DEPL001");
  EXPECT_FALSE(Offered(kPrevious));
  EXPECT_FALSE(Offered(kBeginning));
  EXPECT_TRUE(Offered(kMore));
}

TEST_F(HelpScreenTest, TitlesByTopicAndAMissingFileLeavesAnEmptyBox) {
  const struct {
    int16_t topic;
    const char* title;  // nullptr: none printed
  } cases[] = {
      {0, "HEXMARCH HELP"}, {1, "PBEM HELP"},   {2, "GAME HELP"},          {3, "DEPLOYMENT HELP"},
      {4, "EDITOR HELP"},   {5, "MAP GENERATOR HELP"}, {7, nullptr},
  };
  WriteTopic(7, "GAME", 3);  // a topic without a title still reads its file
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    harness.Reset();
    Presses({kExit});
    HelpScreen(c.topic);
    ExpectRanToItsEnd();
    if (c.title)
      EXPECT_EQ(Titles(), std::vector<std::string>{c.title});
    else
      EXPECT_TRUE(Titles().empty());
    if (c.topic == 7) {
      EXPECT_TRUE(PrintedExactly("GAME001"));
    } else {
      // No file: an empty box, no MORE, the topic buttons all there.
      EXPECT_FALSE(Offered(kMore));
    }
    for (int id = 100; id <= 105; ++id) EXPECT_TRUE(Offered(id)) << id;
  }
}

TEST_F(HelpScreenTest, EscapeDoesNotLeaveOnlyExitDoes) {
  WriteTopic(2, "GAME", 10);
  Script().ThenKey(27).ThenKey(27);
  Presses({kExit});
  HelpScreen(2);
  ExpectRanToItsEnd();
}

// The words of a text as the text box shows them, with the lines of the
// file as a person reads it in an editor: blanks collapse, "_" is a blank,
// a second full stop in a row is a blank and "*" shows nothing.
std::vector<std::string> WrittenLines(const std::string& file) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < file.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(file[i]);
    std::string& line = lines.back();
    if (c == '\n') {
      lines.emplace_back();
    } else if (c == '*') {
      continue;
    } else if (c < '!' || c == '_' || (c == '.' && i > 0 && file[i - 1] == '.')) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += static_cast<char>(c);
    }
  }
  return lines;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

TEST_F(HelpScreenTest, EverySampleTextShowsTheLinesItIsWrittenIn) {
  // The help pages, briefings, result texts, closing words and the unit and
  // formation notes the sample data writes: the text box must break their
  // lines where the files do, never running two lines into one.
  namespace fs = std::filesystem;
  const fs::path data = testenv::SampleDataDir();
  std::vector<fs::path> files;
  for (int topic = 0; topic < 6; ++topic) {
    char name[32];
    std::snprintf(name, sizeof name, "help%03d.txt", topic);
    files.push_back(data / "game data" / "text" / name);
  }
  files.push_back(data / "game data" / "text" / "endquote1.txt");
  std::vector<fs::path> notes;
  for (const auto& entry : fs::directory_iterator(data / "game data" / "text")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ft", 0) == 0 || name.rfind("et", 0) == 0) notes.push_back(entry.path());
  }
  std::sort(notes.begin(), notes.end());
  notes.resize(std::min<size_t>(notes.size(), 40));
  files.insert(files.end(), notes.begin(), notes.end());
  for (const char* folder : {"scenarios", "campaigns"})
    for (const auto& entry : fs::directory_iterator(data / folder))
      if (entry.path().extension() == ".txt") files.push_back(entry.path());
  ASSERT_GT(files.size(), 40u);

  int shownLines = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<std::string> written = WrittenLines(testenv::FileContents(file));
    harness.ClearPrinted();
    int32_t offset = 0;
    for (int page = 0; page < 50 && offset != kTextFileEnd; ++page) {
      offset = ShowTextFile(file.c_str(), 40, 40, 430, 420, 0, offset);
      ASSERT_GE(offset, 0);
    }
    ASSERT_EQ(offset, kTextFileEnd);
    bool firstShown = false;
    for (const auto& p : harness.Printed()) {
      const std::string shown = Trimmed(p.text);
      if (shown.empty()) continue;
      ++shownLines;
      const bool inOneLine = std::any_of(written.begin(), written.end(), [&](const std::string& line) {
        return line.find(shown) != std::string::npos;
      });
      EXPECT_TRUE(inOneLine) << "\"" << shown << "\" runs lines of the file together";
      // The file's first line (a title, or a short line) is a line of its own.
      if (!firstShown) {
        firstShown = true;
        const std::string first = Trimmed(written.front());
        if (static_cast<int>(first.size()) * screentest::ScreenHarness::kGlyphWidth < 300) {
          EXPECT_EQ(shown, first);
        }
      }
    }
  }
  EXPECT_GT(shownLines, 100);
}

TEST_F(HelpScreenTest, TheMainHelpTellsHowScreensAreLeft) {
  // The main page says how to leave a screen; the help screen itself is one
  // that Escape does not leave, so the page must not promise it.
  std::filesystem::copy_file(testenv::SampleDataDir() / "game data" / "text" / "help000.txt",
                             "game data/text/help000.txt");
  Script().ThenKey(27);
  Presses({kExit});
  HelpScreen(0);
  ExpectRanToItsEnd();
  std::string page;
  for (const auto& p : harness.Printed())
    if (p.x == 1) page += Trimmed(p.text) + " ";
  EXPECT_NE(page.find("EXIT"), std::string::npos) << page;
  EXPECT_EQ(page.find("Escape to leave"), std::string::npos) << page;
  EXPECT_NE(page.find("Escape does not leave"), std::string::npos) << page;
}

TEST_F(HelpScreenTest, TheScreenIsSavedAsAPictureAtBothScreenSizes) {
  // The generated data set's own help texts.
  for (int topic : {0, 2}) {
    char name[32];
    std::snprintf(name, sizeof name, "help%03d.txt", topic);
    std::filesystem::copy_file(testenv::SampleDataDir() / "game data" / "text" / name,
                               std::filesystem::path("game data/text") / name);
  }
  Presses({kExit});
  HelpScreen(2);
  ExpectRanToItsEnd();
  EXPECT_EQ(Titles(), std::vector<std::string>{"GAME HELP"});
  EXPECT_FALSE(harness.SaveFrame("help_screen_640x480.png").empty());

  harness.ClearPrinted();
  UseLargeScreen();
  ASSERT_EQ(gScreenWidth, 1024);
  Script().ThenMoveToButton(kMainHelp).ThenMoveToButton(kMainHelp).ThenClickButton(kExit);
  HelpScreen(0);
  ExpectRanToItsEnd();
  EXPECT_TRUE(PrintedExactly("HEXMARCH HELP"));
  EXPECT_TRUE(PrintedExactly("MAIN HELP"));
  EXPECT_FALSE(harness.SaveFrame("help_screen_1024x768.png").empty());
}

}  // namespace
