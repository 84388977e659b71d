// The main of the windowed tools' tests: one Qt application for the whole
// run, drawn offscreen so the tests need no display.
#include <gtest/gtest.h>

#include <QApplication>

#include "../main/own_settings_folder.h"

int main(int argc, char** argv) {
  const OwnSettingsFolder settings;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
