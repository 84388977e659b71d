// "Choose Resolution": one of the six screen widths the game runs at.
#pragma once
#include <QDialog>
#include <array>

class QRadioButton;

class TFormChooseResolution : public QDialog {
 public:
  explicit TFormChooseResolution(QWidget* parent = nullptr);

  // Marks the width's button and makes it the chosen width; a width that is
  // not one of the six marks and chooses 640.
  void SelectWidth(int width);
  // RadioButton1Click .. RadioButton6Click: button 1..6.
  void RadioButtonClick(int button);
  void ButtonOKClick();

  // 1 until a width is selected or clicked.
  int ChosenWidth() const { return chosenWidth_; }
  QRadioButton* RadioButton(int button) const { return radio_[static_cast<size_t>(button - 1)]; }

 private:
  std::array<QRadioButton*, 6> radio_{};
  int chosenWidth_ = 1;
};

// The six widths and their captions, "640 x 480" first.
constexpr int kScreenWidths[6] = {640, 800, 1024, 1152, 1280, 1600};
extern const char* const kScreenWidthCaptions[6];
