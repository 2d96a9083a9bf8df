// The editor's table of loads: a model over the form's loads that tells
// its view only what changed, so that a change costs the same with 2000
// loads as with 20, and whose columns are sized once, never from the rows.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "task/form_edit.h"
#include "task/task_data.h"

class QTableView;

namespace tarvelonda {

using TableCell = FormCell;  // row, column

// A slip shown on a cell: its colour, and why (the tooltip; may be empty).
struct CellMark {
  QColor colour;
  QString why;
  bool operator==(const CellMark&) const = default;
};

class LoadTableModel : public QAbstractTableModel {
 public:
  // Shows `loads`, except where `typed` holds a cell's text that does not
  // read (both outlive the model); a row with such a cell shows no length
  // or intensity. A cell's new text goes to `edited`.
  LoadTableModel(const std::vector<LoadItem>& loads, const std::map<TableCell, std::string>& typed,
                 std::function<void(int row, int column, const QString& text)> edited);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The loads are no longer `before`: the rows that came or went and the
  // rows that show other values are told to the view, nothing more.
  void LoadsChanged(const std::vector<LoadItem>& before);
  // The text shown in the cell changed (typed text came or went), and so
  // may its row's length and intensity.
  void CellChanged(int row, int column);
  // The cells marked from now on; only those whose mark came, went or
  // changed are told to the view.
  void SetMarks(std::map<TableCell, CellMark> marks);
  const CellMark* MarkOf(int row, int column) const;

 private:
  const std::vector<LoadItem>& loads_;
  const std::map<TableCell, std::string>& typed_;
  std::function<void(int, int, const QString&)> edited_;
  int rows_ = 0;  // as the view knows them
  std::map<TableCell, CellMark> marks_;
};

// Sizes the columns once, from their titles and the widest number the
// table is likely to show; the description takes the rest. Rows are not
// looked at, so this costs the same at any size of table.
void SizeLoadColumns(QTableView& table);

}  // namespace tarvelonda
