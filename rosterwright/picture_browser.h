// Unit pictures: the picture field of the Units page, which shows the
// picture file "Pm%.5d.lbm" of the pictures folder as its number is edited,
// and the browser that shows nine neighbouring pictures around a number.
#pragma once
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class TSDIAppForm;

// gPicturesDir + "/Pm%.5d.lbm"; empty when there is no pictures folder.
std::string UnitPicturePath(int number);
// The decoded picture, or a null image with the reason in *error.
QImage LoadLbmPicture(const std::string& path, std::string* error);

class TLBMBrowseForm : public QDialog {
 public:
  explicit TLBMBrowseForm(QWidget* parent);

  void SetStartId(uint16_t id) { start_ = id; }
  uint16_t SelectedId() const { return chosen_; }

  void FormShow();
  void ShowThumbnails();
  // Offset -4..4 of the grid.
  void ImageClick(int offset);
  void ScrollBar1Change();
  void FileListBox1Click();
  void OKButtonClick();

  QLineEdit* LBMIDEdit() const { return id_; }
  QScrollBar* ScrollBar1() const { return scroll_; }
  QListWidget* FileListBox1() const { return files_; }
  QLabel* Image(int offset) const { return images_[offset + 4]; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadThumbnail(QLabel* image, int number);

  uint16_t chosen_ = 5;
  uint16_t start_ = 0;
  QLineEdit* id_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QListWidget* files_ = nullptr;
  QLabel* folder_ = nullptr;
  QLabel* images_[9] = {};
};

// Adds the picture and its "..." button beside the Units page's picture
// field and wires them.
void InstallUnitPicture(TSDIAppForm& w);
