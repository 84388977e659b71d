// The build menu and the review map on the battle menus' fixture map, with
// the fonts and the map-tool button shape those screens draw with.
#pragma once
#include <gtest/gtest.h>

#include "runtime/memory_pool.h"
#include "runtime/resources.h"
#include "ui/panes.h"
#include "tests/battle_menus/menu_fixture.h"
#include "world/map_objects.h"
#include "world/scenario.h"

namespace buildtest {

class ScreenFixture : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    if (IsSkipped()) return;
    keptTqFont1_ = gTqFont1;
    keptFont1_ = gFont1;
    keptPzbut_ = gPzbutShape;
    keptMineBuy_[0] = gMineBuy2[0];
    keptMineBuy_[1] = gMineBuy2[1];
    gTqFont1 = gFont1 = harness->font();
    pzbut_ = LoadGraphicsFile("pzbut.shp");
    ASSERT_NE(pzbut_, nullptr);
    gPzbutShape = pzbut_;
    gEditorMode = 0;
    gCampNum = 0;
  }
  void TearDown() override {
    if (harness) {
      gPzbutShape = keptPzbut_;
      PoolFree(pzbut_);
      gTqFont1 = keptTqFont1_;
      gFont1 = keptFont1_;
      gMineBuy2[0] = keptMineBuy_[0];
      gMineBuy2[1] = keptMineBuy_[1];
      gEditorMode = 0;
      gCampNum = 0;
    }
    MenuFixture::TearDown();
  }
  // A point over the map away from its scrolling edges.
  static int RestX() { return gPaneRect[0][0] + 150; }
  static int RestY() { return gPaneRect[0][1] + 150; }

 private:
  void* pzbut_ = nullptr;
  const void* keptPzbut_ = nullptr;
  const void* keptTqFont1_ = nullptr;
  const void* keptFont1_ = nullptr;
  int16_t keptMineBuy_[2] = {};
};

}  // namespace buildtest
