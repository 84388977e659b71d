/*
 * Shows one radio button per screen width and records the width of the button last marked; OK
 * accepts. SelectWidth sets the starting mark from a width, and clicks go through
 * RadioButtonClick, which maps button n to kScreenWidths[n - 1].
 */
#include "setwright/resolution_dialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "setwright/dialog_title.h"

const char* const kScreenWidthCaptions[6] = {"640 x 480",  "800 x 600",   "1024 x 768",
                                             "1152 x 864", "1280 x 1024", "1600 x 1280"};

TFormChooseResolution::TFormChooseResolution(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle("Choose Resolution");
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(kScreenWidthCaptions[i], this);
    radio->setObjectName(QString("RadioButton%1").arg(i + 1));
    // At its own width: a click beside its caption is no click on it.
    layout->addWidget(radio, 0, Qt::AlignLeft);
    connect(radio, &QRadioButton::clicked, this, [this, i] { RadioButtonClick(i + 1); });
    radio_[static_cast<size_t>(i)] = radio;
  }
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ButtonOK");
  QFont bold = ok->font();
  bold.setBold(true);
  ok->setFont(bold);
  ok->setDefault(true);
  layout->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] { ButtonOKClick(); });
  KeepTitleWhole(*this);
}

void TFormChooseResolution::SelectWidth(int width) {
  // The search starts at 1, so index 0 is both the match for 640 and the fallback:
  // SelectWidth(1024) marks button 3, and SelectWidth(999) marks button 1 and chooses 640.
  int index = 0;
  for (int i = 1; i < 6; ++i)
    if (kScreenWidths[i] == width) index = i;
  radio_[static_cast<size_t>(index)]->setChecked(true);
  chosenWidth_ = kScreenWidths[index];
}

void TFormChooseResolution::RadioButtonClick(int button) {
  // Button numbers outside 1..6 change nothing, leaving the earlier choice.
  if (button < 1 || button > 6) return;
  radio_[static_cast<size_t>(button - 1)]->setChecked(true);
  chosenWidth_ = kScreenWidths[button - 1];
}

void TFormChooseResolution::ButtonOKClick() { accept(); }
