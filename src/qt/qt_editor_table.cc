#include "qt/qt_editor_table.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "qt/qt_screens.h"
#include "task/task_form.h"

namespace tarvelonda {

namespace {

const char* const kTitles[kColumns] = {"NO",          "BASLANGIC (m)",  "BITIS (m)", "UZUNLUK (m)",
                                       "AGIRLIK (t)", "YOGUNLUK (t/m)", "ACIKLAMA"};

// Up to this many rows changed in place are told cell by cell.
constexpr int kCellByCell = 8;

bool Computed(int column) { return column == kNumber || column == kLength || column == kIntensity; }

bool SameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// Whether the row shows the same: the line a load stands on is not shown.
bool SameRow(const LoadItem& a, const LoadItem& b) {
  return SameBits(a.start, b.start) && SameBits(a.end, b.end) && SameBits(a.weight, b.weight) &&
         a.description == b.description;
}

QString CellText(const LoadItem& l, int row, int column) {
  const double length = l.end - l.start;
  switch (column) {
    case kNumber:
      return QString::number(row + 1);
    case kStart:
      return QString::fromStdString(FormNumber(l.start));
    case kEnd:
      return QString::fromStdString(FormNumber(l.end));
    case kLength:
      return QString::number(length, 'f', 3);
    case kWeight:
      return QString::fromStdString(FormNumber(l.weight));
    case kIntensity:
      return length != 0 ? QString::number(l.weight / std::fabs(length), 'f', 3) : QString("-");
    default:
      return ScreenText(l.description);
  }
}

}  // namespace

LoadTableModel::LoadTableModel(const std::vector<LoadItem>& loads,
                               const std::map<TableCell, std::string>& typed,
                               std::function<void(int, int, const QString&)> edited)
    : loads_(loads),
      typed_(typed),
      edited_(std::move(edited)),
      rows_(static_cast<int>(loads.size())) {}

int LoadTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int LoadTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant LoadTableModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), column = index.column();
  if (!index.isValid() || row >= static_cast<int>(loads_.size())) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (auto typed = typed_.find({row, column}); typed != typed_.end()) {
        return QString::fromStdString(typed->second);
      }
      if (column == kLength || column == kIntensity) {
        // Of values the row no longer shows.
        const auto first = typed_.lower_bound({row, 0});
        if (first != typed_.end() && first->first.first == row) return QString("-");
      }
      return CellText(loads_[static_cast<size_t>(row)], row, column);
    case Qt::ForegroundRole:
      return Computed(column) ? QVariant(QColor(90, 90, 90)) : QVariant();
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
    return QString(kTitles[section]);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LoadTableModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  return !index.isValid() || Computed(index.column()) ? flags : flags | Qt::ItemIsEditable;
}

bool LoadTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || Computed(index.column())) return false;
  edited_(index.row(), index.column(), value.toString());
  return true;
}

void LoadTableModel::LoadsChanged(const std::vector<LoadItem>& before) {
  const int was = rows_, now = static_cast<int>(loads_.size());
  // The rows alike at the head and at the tail stay as they are; what
  // lies between changed.
  int head = 0;
  while (head < was && head < now &&
         SameRow(before[static_cast<size_t>(head)], loads_[static_cast<size_t>(head)])) {
    ++head;
  }
  int tail = 0;
  while (tail < was - head && tail < now - head &&
         SameRow(before[static_cast<size_t>(was - 1 - tail)],
                 loads_[static_cast<size_t>(now - 1 - tail)])) {
    ++tail;
  }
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
  if (head > last) return;
  if (now != was || last - head >= kCellByCell) {
    emit dataChanged(index(head, 0), index(last, kColumns - 1));
    return;
  }
  // A few rows edited: each changed cell on its own, as the view repaints
  // a range of cells whole.
  for (int row = head; row <= last; ++row) {
    const LoadItem &a = before[static_cast<size_t>(row)], &b = loads_[static_cast<size_t>(row)];
    const bool span = !SameBits(a.start, b.start) || !SameBits(a.end, b.end);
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
  for (int c : {column, static_cast<int>(kLength), static_cast<int>(kIntensity)}) {
    emit dataChanged(index(row, c), index(row, c));
  }
}

void LoadTableModel::SetMarks(std::map<TableCell, CellMark> marks) {
  std::swap(marks_, marks);
  // `marks` now holds the old ones: each cell in one list and not the
  // other, or marked otherwise, is shown anew.
  auto told = [&](const TableCell& cell) {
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
  const int pad = 2 * table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) +
                  2 * body.horizontalAdvance(' ') + 4;
  for (int c = 0; c < kDescription; ++c) {
    // A number column holds up to a seven-figure number with three
    // decimals; the title may be wider.
    const QString widest = c == kNumber ? "0000" : "-0000000.000";
    const int width =
        std::max(body.horizontalAdvance(widest), titles.horizontalAdvance(kTitles[c]) + 12) + pad;
    header.setSectionResizeMode(c, QHeaderView::Interactive);
    header.resizeSection(c, width);
  }
  header.setSectionResizeMode(kDescription, QHeaderView::Stretch);
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace tarvelonda
