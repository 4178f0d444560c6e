/*
 * Keeps each row as one "key=value" string and splits it whenever a key or value is read, so the
 * two cannot drift apart. A view sees two columns; an edit of the value column enters through
 * setData, which rebuilds the line and hands it to SetLine to store and announce. Adding a line or
 * clearing the list is wrapped in the model's insert and reset calls.
 */
#include "ui/platform/controls/ValueListModel.h"

#include <QGuiApplication>
#include <QPalette>

namespace tarnel {
namespace {

// The first equals sign splits the line, so "a=b=c" has the key "a" and the value "b=c". Without
// one, both parts are empty.
QString KeyOf(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals < 0 ? QString() : line.left(equals);
}

QString ValueOf(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  return equals < 0 ? QString() : line.mid(equals + 1);
}

}  // namespace

// A new list holds its single empty design row.
ValueListModel::ValueListModel(QObject* parent)
    : QAbstractTableModel(parent), lines_{QStringLiteral("=")} {}

QString ValueListModel::Key(int line) const {
  return line >= 0 && line < LineCount() ? KeyOf(Line(line)) : QString();
}

QString ValueListModel::Value(int line) const {
  return line >= 0 && line < LineCount() ? ValueOf(Line(line)) : QString();
}

void ValueListModel::SetLine(int line, const QString& text) {
  if (line < 0 || line >= LineCount()) return;
  // Storing the same text again sends no signal.
  if (lines_[static_cast<size_t>(line)] == text) return;
  lines_[static_cast<size_t>(line)] = text;
  // A line holds key and value together, so both columns are announced.
  emit dataChanged(index(line, 0), index(line, 1));
}

void ValueListModel::AppendLine(const QString& text) {
  // The new row's number is the count before the push: with 3 lines, row 3 is inserted. The call
  // must come before lines_ changes.
  beginInsertRows(QModelIndex(), LineCount(), LineCount());
  lines_.push_back(text);
  endInsertRows();
}

void ValueListModel::ClearLines() {
  // The reset invalidates the views' indexes, so no current cell outlives the lines.
  beginResetModel();
  lines_.clear();
  endResetModel();
}

int ValueListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : LineCount();
}

int ValueListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ValueListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return index.column() == 0 ? Key(index.row()) : Value(index.row());
    case Qt::BackgroundRole:
      if (index.column() == 0) return QGuiApplication::palette().button();
      return {};
    case Qt::ForegroundRole:
      // The key column cannot take the focus, but its text must not look disabled.
      if (index.column() == 0) return QGuiApplication::palette().buttonText();
      return {};
    default:
      return {};
  }
}

bool ValueListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
  // The value may itself contain an equals sign: "x=y" under the key "a" is stored as "a=x=y" and
  // reads back whole.
  SetLine(index.row(), Key(index.row()) + QLatin1Char('=') + value.toString());
  return true;
}

QVariant ValueListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return section == 0 ? QStringLiteral("Key") : QStringLiteral("Value");
}

Qt::ItemFlags ValueListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Without the enabled, selectable and editable flags a key cannot be picked or typed over, and
  // the block paste and delete in CellEditView skip it.
  if (index.column() == 0) return Qt::ItemNeverHasChildren;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

}  // namespace tarnel
