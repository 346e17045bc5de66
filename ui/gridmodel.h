#pragma once
// A runtime::Grid as a Qt table model: its rows as the work table holds them, the
// current row of a sub-grid from the fields that edit it, and cell edits typed into them.
#include <QAbstractTableModel>

#include "runtime/grid.h"
#include "runtime/screen.h"

namespace ui {

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  GridModel(runtime::Screen& screen, runtime::Grid& grid, QObject* parent = nullptr);

  runtime::Grid& grid() const { return grid_; }
  // Re-reads the grid (rows added, removed, sorted).
  void reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  runtime::Field* cellField(int row, int column) const;
  runtime::Screen& screen_;
  runtime::Grid& grid_;
  int rows_ = 0;  // as last announced to the views
};

}  // namespace ui
