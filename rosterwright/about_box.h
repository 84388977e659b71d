// The about box: the program's name and version over a picture, with two
// links that open web pages in the desktop's browser.
#pragma once
#include <QDialog>

class QLabel;

// Web pages the about box links to.
inline constexpr char kHelpForumAddress[] = "https://hexmarch.example.org/forum";
inline constexpr char kInformationAddress[] = "https://hexmarch.example.org/";

class TmyAboutBox : public QDialog {
 public:
  explicit TmyAboutBox(QWidget* parent = nullptr);
  void Label4Click();
  void Label5Click();
  QLabel* VersionLabel() const { return version_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* version_ = nullptr;
  QImage picture_;
};
