// Campwright's main window.
#pragma once
#include <QMainWindow>

class TFormCampwrightMain : public QMainWindow {
 public:
  explicit TFormCampwrightMain(QWidget* parent = nullptr);
};
