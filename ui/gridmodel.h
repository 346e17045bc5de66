#pragma once
// A runtime::Grid as a Qt table model: its rows as the work table holds them, the
// current row of a sub-grid being edited from the fields that edit it, and cell edits typed into them.
#include <QAbstractTableModel>
#include <QLineEdit>
#include <functional>

#include "runtime/grid.h"
#include "runtime/screen.h"

namespace ui {

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // live: the grid's level has the focus, so its current row lives in the cell fields.
  GridModel(runtime::Screen& screen, runtime::Grid& grid, std::function<bool()> live,
            QObject* parent = nullptr);

  runtime::Grid& grid() const { return grid_; }
  // Re-reads the grid (rows added, removed, sorted). True: rows only came in since the last
  // time, announced as added, so that the views keep their place and their current row.
  bool reload();
  // One row's values changed under the views (the row being edited read again).
  void rowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // EditRole: what a cell's editor holds when it closes (the value it showed is no typing);
  // kTypedRole: a text the user typed, taken as typed even when it gives the same value.
  static constexpr int kTypedRole = Qt::UserRole + 1;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // A cell's line typed in hands its text over as typed, whatever value it gives (the row is
  // changed, and saved as changed), once: the same text handed over again as the editor
  // closes is not typed twice. False: not such a line (the caller hands it over).
  static bool sendTyped(QWidget* editor, QAbstractItemModel& model, const QModelIndex& index);
  // The line in edit shows what the model made of its typing: still typed, and taken.
  static void keepTyped(QLineEdit& line);
  // Texts typed into a cell that its field refused, counted.
  int refusals() const { return refusals_; }

 private:
  runtime::Field* cellField(int row, int column) const;
  runtime::Screen& screen_;
  runtime::Grid& grid_;
  std::function<bool()> live_;
  int rows_ = 0;  // as last announced to the views
  std::uint64_t restarts_ = 0;  // the grid's, then
  int refusals_ = 0;
};

}  // namespace ui
