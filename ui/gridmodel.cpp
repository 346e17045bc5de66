#include "ui/gridmodel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "ui/plaintext.h"

namespace ui {

GridModel::GridModel(runtime::Screen& screen, runtime::Grid& grid, std::function<bool()> live,
                     QObject* parent)
    : QAbstractTableModel(parent), screen_(screen), grid_(grid), live_(std::move(live)),
      rows_(grid.rowCount()), restarts_(grid.restarts()) {}

bool GridModel::reload() {
  const bool kept = restarts_ == grid_.restarts();
  restarts_ = grid_.restarts();
  if (rows_ == grid_.rowCount()) {
    // Same rows, new values or order: an open cell editor stays open.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    return false;
  }
  if (kept && grid_.rowCount() > rows_) {
    // Rows appended (under a sort, in their places: those before them are drawn again).
    const int before = rows_;
    beginInsertRows({}, before, grid_.rowCount() - 1);
    rows_ = grid_.rowCount();
    endInsertRows();
    if (before > 0) emit dataChanged(index(0, 0), index(before - 1, columnCount() - 1));
    return true;
  }
  beginResetModel();
  rows_ = grid_.rowCount();
  endResetModel();
  return false;
}

void GridModel::rowChanged(int row) {
  if (row >= 0 && row < rows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(grid_.columns().size());
}

runtime::Field* GridModel::cellField(int row, int column) const {
  if (!grid_.editable() || row != grid_.current() || !live_ || !live_()) return nullptr;
  return grid_.editing().cellField(column);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  int r = index.row(), c = index.column();
  if (!index.isValid() || r >= grid_.rowCount() || c >= columnCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
    // The current row of a sub-grid being edited lives in its fields until the pattern
    // stores it; otherwise the row's own data (the fields may still hold another row's).
    auto* f = cellField(r, c);
    // A cell over a list shows its entry's text; a text the cell refused shows as typed.
    const std::string* entry = f && !f->refused() ? grid_.entryText(c, f->value()) : nullptr;
    std::string text = !f ? grid_.cellText(r, c) : entry ? *entry : f->text(true);
    // Texts without their padding blanks, so that an editor has room to type.
    if (grid_.columns()[c].spec.type == db::Type::Text)
      text.erase(text.find_last_not_of(' ') + 1);
    // The whole value, where the cell shows only its start.
    if (role == Qt::ToolTipRole)
      return text.find_first_not_of(' ') == std::string::npos ? QVariant() : plainTip(QString::fromStdString(text));
    return QString::fromStdString(text);
  }
  // A cell that only shows is passed over like a disabled one, yet is read as a read-only
  // field is: in the text colour, not the greyed one.
  if (role == Qt::ForegroundRole && grid_.editable()) {
    auto* field = grid_.editing().cellField(c);
    if (field && field->isDisplayOnly()) return QBrush(QGuiApplication::palette().color(QPalette::Active, QPalette::Text));
    return {};
  }
  if (role == Qt::TextAlignmentRole) {
    auto type = grid_.columns()[c].spec.type;
    // A coded column shows texts, which stand left as texts do.
    bool number = (type == db::Type::Integer || type == db::Type::Decimal) && grid_.columns()[c].entries.empty();
    return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) |
                                             Qt::AlignVCenter));
  }
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(grid_.columns()[section].caption);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (grid_.editable() && index.isValid()) {
    // Any row may be edited: moving to it makes it the current row first.
    // A cell that only shows (an abbreviation) never takes the cursor: Tab passes it.
    if (auto* field = grid_.editing().cellField(index.column()); field && field->isDisplayOnly())
      f &= ~Qt::ItemIsEnabled;
    else if (field && field->isEnabled())
      f |= Qt::ItemIsEditable;
  }
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if ((role != Qt::EditRole && role != kTypedRole) || !grid_.editable() || !index.isValid()) return false;
  auto* field = cellField(index.row(), index.column());
  if (!field) return false;
  // An editor left as it came is no typing: a row only visited stays unchanged. A masked
  // editor gives its text without the mask's blanks ("//" for an empty date): a number or a
  // date is the same when it reads as the value the cell holds.
  if (role == Qt::EditRole && value.toString() == data(index, Qt::DisplayRole).toString()) return true;
  if (role == Qt::EditRole && field->spec().type != db::Type::Text) {
    auto read = runtime::parseValue(value.toString().toStdString(), field->spec(), field->maskText());
    if (read && *read == field->value()) return true;
  }
  bool ok = screen_.type(*field, value.toString().toStdString());
  if (!ok) ++refusals_;
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return ok;
}

namespace {
constexpr const char* kTaken = "quorvelTaken";  // the typed text the cell last took
}  // namespace

bool GridModel::sendTyped(QWidget* editor, QAbstractItemModel& model, const QModelIndex& index) {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line || !line->isModified() || line->property(kTaken).toString() == line->text()) return false;
  line->setProperty(kTaken, line->text());
  model.setData(index, line->text(), kTypedRole);
  return true;
}

void GridModel::keepTyped(QLineEdit& line) {
  line.setModified(true);
  line.setProperty(kTaken, line.text());
}

}  // namespace ui
