// Reading the headless input script.
#include <gtest/gtest.h>

#include "platform/sal.h"
#include "platform/sal_script.h"

namespace {

TEST(SalScript, ReadsEventsInTimeOrder) {
  std::vector<SalScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseSalScript("# start\r\n"
                             "\n"
                             "  300 close\r\n"
                             "100 key ,\n"
                             "100 key pagedown\n"
                             "20 move 1 2\n"
                             "100 key F12\n"
                             "200 text  two  words\n",
                             &events, &error))
      << error;
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, SalScriptEvent::kMove);
  EXPECT_EQ(events[0].line, 6);
  // The punctuation key "," gives virtual key 0xBC and also keeps ',' as its character.
  EXPECT_EQ(events[1].virtualKey, 0xBC);  // equal times keep their order
  EXPECT_EQ(events[1].character, ',');
  EXPECT_EQ(events[2].virtualKey, VK_NEXT);
  // A named key such as pagedown carries no character, so the field stays 0.
  EXPECT_EQ(events[2].character, 0);
  // F12 is counted from F1, so it is VK_F1 + 11.
  EXPECT_EQ(events[3].virtualKey, VK_F1 + 11);
  EXPECT_EQ(events[4].text, " two  words");  // only the one separating blank goes
  EXPECT_EQ(events[5].kind, SalScriptEvent::kClose);
  EXPECT_EQ(events[5].time, 300u);
}

TEST(SalScript, NamesTheLineOfAMistake) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"move 1 2\n", "line 1: a time"},
      {"10\n", "line 1: an event"},
      {"# fine\n10 click 5\n", "line 2: click needs two coordinates"},
      {"10 click 5 6 7\n", "line 1: click needs two coordinates"},
      {"10 move -1 6\n", "line 1: move needs two coordinates"},
      {"10 key F13\n", "line 1: unknown key name \"F13\""},
      {"10 key\n", "line 1: key needs one key name"},
      {"10 jump\n", "line 1: unknown event \"jump\""},
      {"-5 close\n", "line 1: a time"},
  };
  for (const auto& c : cases) {
    std::vector<SalScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseSalScript(c.text, &events, &error)) << c.text;
    // rfind(prefix, 0) returns 0 only when the error begins with the expected text, so a message
    // may carry more detail after that prefix.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    EXPECT_TRUE(events.empty());
  }
}

}  // namespace
