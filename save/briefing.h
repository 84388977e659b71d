// The paged text screens before and after battles: a stored scenario's
// briefing, the text that goes with a battle's result, and the texts of a
// campaign. Both page through a text file and keep the starts of the pages
// shown so far, so the player can go back.
#pragma once
#include <cstdint>

constexpr int kBriefingPages = 30;
// Codes above 1000 name a result text instead of a scenario slot.
constexpr int kResultTextFirst = 1001;
constexpr int kResultTextLast = 1005;

// The starts of the pages shown so far; at most 30 pages.
struct PageStack {
  int32_t start[kBriefingPages] = {};
  int page = 0;
  int32_t Current() const { return start[page]; }
  bool Back();
  bool Forward(int32_t next);  // false at the end of the text or on the last page
};

// True after the continue button, or at once when the text cannot be
// shown; false after Exit.
bool ScenarioBriefingScreen(int slotOrCode);
// page kind 0 introduction, 1 loss, 2 marginal victory, 3 decisive victory.
// A missing or empty file gives true without an Exit button, false with one.
bool CampaignBriefingScreen(int campaignKind, int location, int pageKind, const char* caption,
                            bool offerExit);
