// A grid of cell texts: the calculator keeps its results as the texts it
// shows, and later steps read figures back from those texts.
#pragma once
#include <string>
#include <vector>

class TextGrid {
 public:
  TextGrid(int rows, int columns) : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows) * columns) {}
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Cells outside the grid read as empty and ignore writes.
  const std::string& Cell(int column, int row) const {
    static const std::string empty;
    return Inside(column, row) ? cells_[Index(column, row)] : empty;
  }
  void SetCell(int column, int row, std::string text) {
    if (Inside(column, row)) cells_[Index(column, row)] = std::move(text);
  }
  void ClearRow(int row) {
    for (int c = 0; c < columns_; ++c) SetCell(c, row, {});
  }

 private:
  bool Inside(int column, int row) const { return column >= 0 && column < columns_ && row >= 0 && row < rows_; }
  size_t Index(int column, int row) const { return static_cast<size_t>(row) * columns_ + column; }

  int rows_;
  int columns_;
  std::vector<std::string> cells_;
};
