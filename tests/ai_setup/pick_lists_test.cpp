// The pick-list files: read from the sample data, the defaults when the
// files are missing, and hand-edited files whose bad numbers take their
// defaults and are reported once by file and line.
#include "ai/pick_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "tests/support/test_env.h"
#include "world/scenario.h"

namespace {

namespace fs = std::filesystem;

// Each test moves the working directory into the sample data or into the temporary directory,
// because the readers find their files by the relative path "game data/picklists". The previous
// directory is saved here and restored in TearDown, so later tests start where they began.
class PickListTest : public ::testing::Test {
 protected:
  fs::path previous;
  testenv::TempDir dir;
  void SetUp() override {
    previous = fs::current_path();
    // Reports made by an earlier test would otherwise keep the same file and line silent here, and
    // the checks that each bad line is reported would fail.
    ForgetPickListReports();
    // June of year 70 is the date the choice records are matched against. For example, the record
    // "1 45 12 120 7" covers it and "1 46 12 50 9" does not.
    gScenario.month = 6;
    gScenario.year = 70;
  }
  void TearDown() override { fs::current_path(previous); }

  // The number of a nation the sample data ships pick lists for.
  static int SampleNation() {
    // Index files are named PK2, then three digits of nation, then "00.dat", twelve characters in
    // all: PK201200.dat gives stoi("012") = 12. With no such file the result is -1, which the
    // caller's ASSERT_GT rejects.
    for (const auto& e : fs::directory_iterator(testenv::SampleDataDir() / "game data" / "picklists")) {
      const std::string name = e.path().filename().string();
      if (name.size() == 12 && name.rfind("PK2", 0) == 0) return std::stoi(name.substr(3, 3));
    }
    return -1;
  }
  void Write(const std::string& name, const std::string& text) { dir.Write("game data/picklists/" + name, text); }
};

TEST_F(PickListTest, SampleDataChoosesTheListOfTheBattlesPeriod) {
  const int nation = SampleNation();
  ASSERT_GT(nation, 0);
  fs::current_path(testenv::SampleDataDir());
  EXPECT_EQ(ReadPickListIndex(nation, 11), 1);
  const struct {
    uint8_t month, year;
    int16_t list;
  } dates[] = {{1, 46, 1}, {12, 62, 1}, {1, 63, 2}, {6, 100, 3}, {12, 120, 3}, {6, 121, 1}};
  for (const auto& d : dates) {
    gScenario.month = d.month;
    gScenario.year = d.year;
    EXPECT_EQ(ReadPickListChoice(nation, 11), d.list) << int(d.year);
  }
  ::testing::internal::CaptureStderr();
  // The three lists are read with stderr captured, so an out-of-range value in the shipped files
  // would appear as a report and fail the empty-output check.
  for (int16_t list = 1; list <= 3; ++list) {
    int16_t p[kPickListParameters];
    ReadPickListParameters(nation, list, p);
    EXPECT_GT(p[1], 0) << "the infantry pick names a formation";
    EXPECT_EQ(p[3], 1600);
    EXPECT_EQ(p[21], 4);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the shipped lists are all in range";
}

TEST_F(PickListTest, MissingFilesAndUnknownNationsGiveTheDefaults) {
  fs::current_path(dir.path());
  EXPECT_EQ(ReadPickListIndex(12, 11), 0);
  EXPECT_EQ(ReadPickListChoice(12, 11), 1);
  int16_t p[kPickListParameters];
  ReadPickListParameters(12, 7, p);
  const int16_t spot[][2] = {{0, 1}, {1, 6}, {3, 1600}, {8, 39}, {24, 2500}, {88, 150},
                             {89, 150}, {109, 80}, {123, 60}, {139, 2}, {142, 42}, {145, 0}};
  for (const auto& s : spot) EXPECT_EQ(p[s[0]], s[1]) << "P" << s[0];

  // Nations 0 and above 99 are never looked up, even with a file there.
  Write("PK200000.dat", "5\n");
  // PK200000.dat holds a single 5, and a short file gives its last number for any line. A result
  // of 0 for nation 0 therefore shows the nation itself was refused, not the file.
  for (int16_t a : {0, 100, -1})
    for (int16_t b : {0, 11, 100}) EXPECT_EQ(ReadPickListIndex(a, b), 0) << a << " " << b;
}

TEST_F(PickListTest, IndexChoiceAndParameterFilesAreFoundByTheirNames) {
  fs::current_path(dir.path());
  std::string index;
  for (int b = 1; b <= 12; ++b) index += std::to_string(b == 11 ? 5 : 3) + "\n";
  Write("PK201200.dat", index);
  // A record is start month, start year, end month, end year, list. June 70 misses 1/46 to 12/50
  // and falls in 1/45 to 12/120, so the choice is 7 and its parameters come from P0120007.dat.
  Write("PK012005.dat", "1 46 12 50 9\n1 45 12 120 7\n");
  Write("P0120007.dat", "11\n22\n33\n44\n55\n66\n77\n88\n99\n100\n");
  EXPECT_EQ(ReadPickListIndex(12, 11), 5);
  EXPECT_EQ(ReadPickListIndex(12, 12), 3);
  EXPECT_EQ(ReadPickListIndex(12, 40), 3) << "a short file gives its last number";
  EXPECT_EQ(ReadPickListChoice(12, 11), 7);
  int16_t p[kPickListParameters];
  ReadPickListParameters(12, 7, p);
  EXPECT_EQ(p[0], 11);
  EXPECT_EQ(p[9], 100);
  EXPECT_EQ(p[10], 0) << "past the end: defaults";
  EXPECT_EQ(p[16], 37);

  // Records outside the date, and an empty file, give list 1.
  Write("PK012005.dat", "1 46 12 50 9\n");
  EXPECT_EQ(ReadPickListChoice(12, 11), 1);
  Write("PK012005.dat", "");
  EXPECT_EQ(ReadPickListChoice(12, 11), 1);
  // A record cut short takes its missing numbers from the one before.
  Write("PK012005.dat", "1 46 12 50 9\n1 60 12 120\n");
  // The second record lacks its list number, takes 9 from the record before, and covers June 70.
  EXPECT_EQ(ReadPickListChoice(12, 11), 9);
}

TEST_F(PickListTest, BadLinesTakeTheirDefaultsAndAreReportedOnce) {
  fs::current_path(dir.path());
  Write("PK201200.dat", "4\n4\nfour\n");
  Write("PK012004.dat", "1 46 13 120 8\n\nnot a record\n1 46 12 120 2 9\n1 46 12 120 12000\n1 46 12 120 6\n");
  std::string params;
  for (int i = 0; i < kPickListParameters; ++i) {
    if (i == 4) params += "101\n";               // a chance above 100
    else if (i == 8) params += "-3\n";           // a negative type
    else if (i == 30) params += "99999999999999999999\n";  // would overflow a plain read
    else if (i == 50) params += "12x\n";
    else params += "1\n";
  }
  Write("P0120006.dat", params);

  struct Case {
    const char* what;
    std::function<void()> read;
    std::vector<std::string> lines;
  };
  int16_t p[kPickListParameters];
  const Case cases[] = {
      {"index", [] { EXPECT_EQ(ReadPickListIndex(12, 3), 0); },
       {"PK201200.dat line 3:"}},
      {"choice", [] { EXPECT_EQ(ReadPickListChoice(12, 2), 6); },
       {"PK012004.dat line 1:", "PK012004.dat line 3:", "PK012004.dat line 4:", "PK012004.dat line 5:"}},
      {"parameters", [&] {
         ReadPickListParameters(12, 6, p);
         // Bad values take their defaults: 20 for P4, and 39 for P8, the same value as in the
         // missing-file case.
         EXPECT_EQ(p[4], 20);
         EXPECT_EQ(p[8], 39);
         EXPECT_EQ(p[30], 0);
         EXPECT_EQ(p[50], 0);
         EXPECT_EQ(p[51], 1) << "the numbers after a bad one are still read";
       },
       {"P0120006.dat line 5:", "P0120006.dat line 9:", "P0120006.dat line 31:", "P0120006.dat line 51:"}},
  };
  // Each reader runs twice. The first output must hold every expected line exactly once, and the
  // second output must be empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    c.read();
    const std::string first = ::testing::internal::GetCapturedStderr();
    for (const std::string& line : c.lines) {
      const size_t at = first.find(line);
      EXPECT_NE(at, std::string::npos) << line << " in\n" << first;
      EXPECT_EQ(first.find(line, at + 1), std::string::npos) << line;
    }
    // One newline per expected line means nothing else was written, not even a report for the
    // blank line of the choice file.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), static_cast<long>(c.lines.size())) << first;
    ::testing::internal::CaptureStderr();
    c.read();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "reported once";
  }
}

// Each parameter is checked against what it is: the heavy group's follow-up
// types take any formation type, its chance no more than 100.
TEST_F(PickListTest, FollowUpTypesAndTheirChanceAreCheckedAsTypesAndAChance) {
  fs::current_path(dir.path());
  struct Case {
    int parameter;
    const char* value;
    int16_t want;
    bool reported;
  };
  // P108 and P109 accept 150 as a type. P110 accepts 100 but not 150, which becomes 0. P109 at -1
  // takes its default 80.
  const Case cases[] = {
      {108, "150", 150, false}, {109, "150", 150, false}, {110, "100", 100, false},
      {110, "150", 0, true},    {109, "-1", 80, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("P" + std::to_string(c.parameter) + " = " + c.value);
    // Clears earlier reports so each case's report does not depend on the cases before it.
    ForgetPickListReports();
    std::string params;
    for (int i = 0; i < kPickListParameters; ++i) params += i == c.parameter ? std::string(c.value) + "\n" : "1\n";
    Write("P0120006.dat", params);
    int16_t p[kPickListParameters];
    ::testing::internal::CaptureStderr();
    ReadPickListParameters(12, 6, p);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(p[c.parameter], c.want);
    EXPECT_EQ(report.find("line " + std::to_string(c.parameter + 1) + ":") != std::string::npos, c.reported)
        << report;
  }
}

}  // namespace
