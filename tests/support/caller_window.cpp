#include "support/caller_window.h"

#include <algorithm>

namespace vellorim::testing {

CallerWindow::CallerWindow(int rows, int columns) : rows_(rows), columns_(columns) { Clear(); }

void CallerWindow::Clear() {
  cells_.assign(rows_, std::string(columns_, ' '));
  row_ = column_ = 0;
  wrap_pending_ = false;
}

void CallerWindow::LineFeed() {
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.emplace_back(columns_, ' ');
}

void CallerWindow::Put(char byte) {
  if (wrap_pending_) {
    column_ = 0;
    LineFeed();
    wrap_pending_ = false;
  }
  cells_[row_][column_] = byte;
  if (column_ + 1 < columns_) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
}

// ESC [ parameters and a final byte; the length taken.
size_t CallerWindow::EscapeSequence(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[1] != '[') return 1;
  size_t end = 2;
  while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
  if (end == bytes.size()) return bytes.size();
  std::string_view parameters = bytes.substr(2, end - 2);
  switch (bytes[end]) {
    case 'H':
      row_ = column_ = 0;
      wrap_pending_ = false;
      break;
    case 'J':
      if (parameters == "2") {
        int row = row_, column = column_;
        Clear();
        row_ = row;
        column_ = column;
      }
      break;
    case 'K': std::fill(cells_[row_].begin() + column_, cells_[row_].end(), ' '); break;
    default: break;  // colours and the cursor request change no cell
  }
  return end + 1;
}

void CallerWindow::Take(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    char byte = bytes[i];
    if (byte == '\x1b') {
      i += EscapeSequence(bytes.substr(i));
      continue;
    }
    ++i;
    switch (byte) {
      case '\r':
        column_ = 0;
        wrap_pending_ = false;
        break;
      case '\n': LineFeed(); break;
      case '\b':
        if (wrap_pending_) {
          wrap_pending_ = false;
        } else if (column_ > 0) {
          --column_;
        }
        break;
      case '\f': Clear(); break;
      default: Put(byte); break;
    }
  }
}

void CallerWindow::Resize(int rows, int columns) {
  while (static_cast<int>(cells_.size()) > rows) {
    if (row_ > 0) {
      cells_.erase(cells_.begin());
      --row_;
    } else {
      cells_.pop_back();
    }
  }
  while (static_cast<int>(cells_.size()) < rows) cells_.emplace_back(columns_, ' ');
  for (std::string& row : cells_) row.resize(columns, ' ');
  rows_ = rows;
  columns_ = columns;
  column_ = std::min(column_, columns - 1);
}

std::vector<std::string> CallerWindow::Rows() const {
  std::vector<std::string> rows;
  for (const std::string& row : cells_) rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  return rows;
}

}  // namespace vellorim::testing
