/*
 * Shows the form's loads by reference through LoadCellText, keeps no copy, and hands typed text to
 * the edited callback without changing anything itself. rows_ holds the row count the view was
 * last told, so LoadsChanged can compare it with loads_.size() and announce only the insertions,
 * removals and cells that differ. SetMarks swaps in a new set of cell marks and repaints only the
 * cells whose mark differs. SizeLoadColumns sets widths from font metrics alone.
 */
#include "qt/qt_editor_table.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "editor/load_table.h"

namespace tarvelonda {

namespace {

// Up to this many rows changed in place are told cell by cell.
constexpr int kCellByCell = 8;

// == alone counts 0.0 and -0.0 as equal; the sign check makes them differ. A NaN never compares
// equal, so a NaN value always counts as changed.
bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

LoadTableModel::LoadTableModel(const std::vector<LoadItem>& loads,
                               const std::map<TableCell, std::string>& typed,
                               std::function<void(int, int, const QString&)> edited)
    : loads_(loads),
      typed_(typed),
      edited_(std::move(edited)),
      rows_(static_cast<int>(loads.size())) {}

int LoadTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent has no children.
  return parent.isValid() ? 0 : rows_;
}

int LoadTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant LoadTableModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), column = index.column();
  // Rows past loads_ answer nothing, for instance while rows_ still holds a larger count than the
  // loads.
  if (!index.isValid() || row >= static_cast<int>(loads_.size())) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(LoadCellText(loads_, typed_, row, column));
    case Qt::ForegroundRole:
      return IsComputedColumn(column) ? QVariant(QColor(90, 90, 90)) : QVariant();
    case Qt::BackgroundRole:
      if (const CellMark* mark = MarkOf(row, column)) return mark->colour;
      return {};
    case Qt::ToolTipRole:
      if (const CellMark* mark = MarkOf(row, column); mark && !mark->why.isEmpty()) {
        return mark->why;
      }
      return {};
    default:
      return {};
  }
}

QVariant LoadTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kColumns) {
    return QString(kLoadColumnTitles[section]);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LoadTableModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Computed columns stay read-only; an invalid index keeps the base flags.
  return !index.isValid() || IsComputedColumn(index.column()) ? flags : flags | Qt::ItemIsEditable;
}

bool LoadTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The model itself does not change here; the text only goes to edited_.
  if (role != Qt::EditRole || !index.isValid() || IsComputedColumn(index.column())) return false;
  edited_(index.row(), index.column(), value.toString());
  return true;
}

void LoadTableModel::LoadsChanged(const std::vector<LoadItem>& before) {
  const int was = rows_, now = static_cast<int>(loads_.size());
  // The rows alike at the head and at the tail stay as they are; what
  // lies between changed.
  const auto [head, tail] = ChangedLoadRows(before, loads_);
  // The new rows sit at head. For example, was 5, now 7, head 1 announces rows 1 to 2.
  if (now > was) {
    beginInsertRows({}, head, head + now - was - 1);
    rows_ = now;
    endInsertRows();
  } else if (now < was) {
    beginRemoveRows({}, head, head + was - now - 1);
    rows_ = now;
    endRemoveRows();
  }
  // After a row came or went, every row below it has another number.
  const int last = now == was ? now - 1 - tail : now - 1;
  // No rows lie between the unchanged head and tail.
  if (head > last) return;
  // A count change, or more than kCellByCell rows, is announced as one range.
  if (now != was || last - head >= kCellByCell) {
    emit dataChanged(index(head, 0), index(last, kColumns - 1));
    return;
  }
  // A few rows edited: each changed cell on its own, as the view repaints
  // a range of cells whole.
  for (int row = head; row <= last; ++row) {
    // Indexing before by row is in range here, because the count is unchanged.
    const LoadItem &a = before[static_cast<size_t>(row)], &b = loads_[static_cast<size_t>(row)];
    const bool span = !SameBits(a.start, b.start) || !SameBits(a.end, b.end);
    // Column 0 is the row number and never changes in place. Columns 3 and 5 depend on start and
    // end, and column 5 also on weight.
    const bool changed[kColumns] = {false,
                                    !SameBits(a.start, b.start),
                                    !SameBits(a.end, b.end),
                                    span,
                                    !SameBits(a.weight, b.weight),
                                    span || !SameBits(a.weight, b.weight),
                                    a.description != b.description};
    for (int column = 0; column < kColumns; ++column) {
      if (changed[column]) emit dataChanged(index(row, column), index(row, column));
    }
  }
}

void LoadTableModel::CellChanged(int row, int column) {
  if (row < 0 || row >= rows_) return;
  // Text typed into any cell can blank the row's length and intensity, so those cells repaint too.
  for (int c : {column, static_cast<int>(kLength), static_cast<int>(kIntensity)}) {
    emit dataChanged(index(row, c), index(row, c));
  }
}

void LoadTableModel::SetMarks(std::map<TableCell, CellMark> marks) {
  // After the swap, marks holds the old set. The first loop finds cells whose mark went or
  // changed, the second finds new ones.
  std::swap(marks_, marks);
  // `marks` now holds the old ones: each cell in one list and not the
  // other, or marked otherwise, is shown anew.
  auto told = [&](const TableCell& cell) {
    // Marks on rows the view does not know are skipped.
    if (cell.first >= 0 && cell.first < rows_) {
      const QModelIndex at = index(cell.first, cell.second);
      emit dataChanged(at, at, {Qt::BackgroundRole, Qt::ToolTipRole});
    }
  };
  for (const auto& [cell, mark] : marks) {
    const auto now = marks_.find(cell);
    if (now == marks_.end() || !(now->second == mark)) told(cell);
  }
  for (const auto& [cell, mark] : marks_) {
    if (!marks.count(cell)) told(cell);
  }
}

const CellMark* LoadTableModel::MarkOf(int row, int column) const {
  const auto found = marks_.find({row, column});
  return found == marks_.end() ? nullptr : &found->second;
}

void SizeLoadColumns(QTableView& table) {
  QHeaderView& header = *table.horizontalHeader();
  const QFontMetrics body(table.font()), titles(header.font());
  // Padding covers the focus frame on both sides, two spaces and 4 pixels.
  const int pad = 2 * table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) +
                  2 * body.horizontalAdvance(' ') + 4;
  // The description column is left out of the loop; it stretches to fill the rest.
  for (int c = 0; c < kDescription; ++c) {
    // A number column holds up to a seven-figure number with three
    // decimals; the title may be wider.
    const QString widest = c == kNumber ? "0000" : "-0000000.000";
    const int width = std::max(body.horizontalAdvance(widest),
                               titles.horizontalAdvance(kLoadColumnTitles[c]) + 12) +
                      pad;
    header.setSectionResizeMode(c, QHeaderView::Interactive);
    header.resizeSection(c, width);
  }
  header.setSectionResizeMode(kDescription, QHeaderView::Stretch);
  // Fixed row heights spare the view from measuring each row.
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace tarvelonda
