/*
 * Turns the final basis of a solve into two tables of ranges that can be copied and exported.
 * Refresh is the central path: it answers a model without a usable optimum with a note, takes the
 * basis TakeBasis kept or solves a copy of the model, then analyses it and passes the report to
 * Fill. Every run of Refresh ends in Clear or Fill, and both set current_, by which Open decides
 * whether to compute at all. Refresh does not check a kept basis against the model, so TakeBasis
 * must run on each change of model, before Refresh.
 */
#include "ui/analysis/SensitivityWindow.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/analysis/RangesText.h"
#include "core/files/FileAccess.h"
#include "core/solver/Solve.h"
#include "ui/platform/WindowKeys.h"
#include "ui/shared/SolveRunner.h"

namespace tarnel {
namespace {

constexpr int kMinColumnWidth = 64;
constexpr int kMeasuredRows = 200;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

QTableWidget* MakeTable(QWidget* parent, const char* name) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setSelectionBehavior(QAbstractItemView::SelectItems);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table->setWordWrap(false);
  return table;
}

// The rows of one block of the CSV text (header first): the same columns as
// the table, each number as the shortest text that reads back to its double.
std::vector<QStringList> CsvRows(const QString& block) {
  std::vector<QStringList> rows;
  // Dropping empty parts removes the piece after a final line break, so the result holds the
  // header and the data rows alone and table row r is found at index r + 1.
  for (const QString& line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    rows.push_back(line.split(QLatin1Char(',')));
  }
  return rows;
}

// The full value of a figure whose cell shows it rounded to 15 digits.
QString FullValue(const QStringList& csv_row, int column, const QString& shown,
                  const NumberFormat& format) {
  if (column >= csv_row.size()) return {};
  QString full = csv_row.at(column);
  // The separator is changed before the comparison, or each fraction would differ from its cell in
  // a locale with a decimal comma. With ",", "0.5" becomes "0,5", equals the cell and gives no
  // tooltip, while "0.3333333333333333" beside a cell "0,333333333333333" is returned as
  // "0,3333333333333333".
  full.replace(QLatin1Char('.'), QString::fromStdString(format.DecimalSeparator));
  if (full == shown || full.contains(QStringLiteral("inf")) || full.isEmpty()) return {};
  return full;
}

// Expects csv to hold the same rows as cells with one header row in front; where csv is shorter,
// the cells simply get no tooltip. Each row needs as many cells as the header, because the width
// loop reads an item in every column.
void FillTable(QTableWidget& table, const RangesTable& cells, const std::vector<QStringList>& csv,
               const NumberFormat& format) {
  // Painting stays off until the last line of the function, so a return added in between must turn
  // it on again.
  table.setUpdatesEnabled(false);
  table.clearContents();
  table.setColumnCount(static_cast<int>(cells.Header.size()));
  table.setRowCount(static_cast<int>(cells.Rows.size()));
  QStringList header;
  for (const std::string& text : cells.Header) header << FromUtf8(text);
  table.setHorizontalHeaderLabels(header);
  for (int r = 0; r < static_cast<int>(cells.Rows.size()); ++r) {
    const std::vector<std::string>& row = cells.Rows[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      auto* item = new QTableWidgetItem(FromUtf8(row[static_cast<size_t>(c)]));
      // csv[0] is the header.
      if (c > 0 && static_cast<size_t>(r) + 1 < csv.size()) {
        item->setToolTip(FullValue(csv[static_cast<size_t>(r) + 1], c, item->text(), format));
      }
      // Labels and relations stand left, figures right.
      const bool relation = header[c] == QStringLiteral("关系");
      const Qt::Alignment across = c == 0     ? Qt::AlignLeft
                                   : relation ? Qt::AlignHCenter
                                              : Qt::AlignRight;
      item->setTextAlignment(Qt::AlignVCenter | across);
      // The table takes ownership of the item here and deletes it on the next clearContents.
      table.setItem(r, c, item);
    }
  }
  // Widths from the header and the first rows: measuring every row of a
  // 1000-row table costs more than it gives.
  const QFontMetrics metrics(table.font());
  for (int c = 0; c < table.columnCount(); ++c) {
    // The widest of three: the minimum, the header with 8 pixels to spare and the cell texts with
    // 16. A header hint of 50 gives 58, so 64 holds, until a text of 120 raises the column to 136.
    int width = std::max(kMinColumnWidth, table.horizontalHeader()->sectionSizeHint(c) + 8);
    for (int r = 0; r < std::min(table.rowCount(), kMeasuredRows); ++r) {
      width = std::max(width, metrics.horizontalAdvance(table.item(r, c)->text()) + 16);
    }
    table.setColumnWidth(c, width);
  }
  table.setUpdatesEnabled(true);
}

}  // namespace

SensitivityWindow::SensitivityWindow(const AppState& app, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), dialogs_(dialogs) {
  setObjectName(QStringLiteral("SensitivityWindow"));
  setWindowTitle(QStringLiteral("灵敏度分析"));
  resize(720, 520);

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("Note"));
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::PlainText);
  variables_ = MakeTable(this, "VariableTable");
  constraints_ = MakeTable(this, "ConstraintTable");
  export_ = new QPushButton(QStringLiteral("导出 CSV..."), this);
  export_->setObjectName(QStringLiteral("ExportCsv"));
  QPushButton* close = MakeCloseButton(*this);

  auto* variables_box = new QWidget(this);
  auto* variables_layout = new QVBoxLayout(variables_box);
  variables_layout->setContentsMargins(0, 0, 0, 0);
  variables_layout->addWidget(new QLabel(QStringLiteral("变量"), variables_box));
  variables_layout->addWidget(variables_);
  auto* constraints_box = new QWidget(this);
  auto* constraints_layout = new QVBoxLayout(constraints_box);
  constraints_layout->setContentsMargins(0, 0, 0, 0);
  constraints_layout->addWidget(new QLabel(QStringLiteral("约束"), constraints_box));
  constraints_layout->addWidget(constraints_);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(variables_box);
  split->addWidget(constraints_box);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(export_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);

  // The views take the copy key for themselves (they would copy the
  // current cell alone): their key presses pass through eventFilter first.
  variables_->installEventFilter(this);
  constraints_->installEventFilter(this);
  connect(export_, &QPushButton::clicked, this, &SensitivityWindow::ExportCsv);
  CloseOnEscape(*this);
  // Comes last because Clear uses the note, both tables and the export button. The empty text
  // leaves current_ false, so the first Open computes.
  Clear(QString());
}

bool SensitivityWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    if (watched == variables_ || watched == constraints_) {
      CopySelection(*static_cast<QTableWidget*>(watched));
      // Returning true keeps the key press from the table, whose own copy would otherwise replace
      // the clipboard text just set.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Leaves basis_ alone, so a basis survives a failed analysis and only TakeBasis drops it. The row
// count goes to zero but the columns and their headers stay.
void SensitivityWindow::Clear(const QString& why) {
  report_.reset();
  for (QTableWidget* table : {variables_, constraints_}) {
    table->clearContents();
    table->setRowCount(0);
  }
  note_->setText(why);
  note_->setVisible(!why.isEmpty());
  export_->setEnabled(false);
  // An explanation belongs to the current model; an empty window to none.
  current_ = !why.isEmpty();
}

// With false, the kept basis is dropped and none replaces it, which makes the next Refresh that
// finds an optimum solve a copy of the model.
void SensitivityWindow::TakeBasis(bool solver_holds_basis) {
  basis_.reset();
  if (!solver_holds_basis) return;
  // Only what the analysis reads: the outcome, the layout sizes and BasisCol.
  SolverState basis;
  basis.SolveState = app_.Solver.SolveState;
  basis.ObjValue = app_.Solver.ObjValue;
  basis.IsMin = app_.Solver.IsMin;
  basis.StdModel.ColCount = app_.Solver.StdModel.ColCount;
  basis.StdModel.RowCount = app_.Solver.StdModel.RowCount;
  basis.ArtCount = app_.Solver.ArtCount;
  basis.BasisCol = app_.Solver.BasisCol;
  basis_ = std::move(basis);
}

// While current_ is true the argument is ignored and the window only comes to the front. Otherwise
// the basis is taken first, since Refresh reads it, and the window is shown before Refresh so that
// a long solve has a visible parent for its progress dialog.
void SensitivityWindow::Open(bool solver_holds_basis) {
  if (!current_) TakeBasis(solver_holds_basis);
  show();
  raise();
  activateWindow();
  if (!current_) Refresh();
}

void SensitivityWindow::ModelChanged(bool solver_holds_basis) {
  TakeBasis(solver_holds_basis);
  if (isVisible()) {
    Refresh();
  } else {
    Clear(QString());
  }
}

void SensitivityWindow::Refresh() {
  const QString no_analysis = QStringLiteral("，无法进行灵敏度分析。");
  if (!app_.Flags.HaveModel) {
    Clear(QStringLiteral("尚未建立模型") + no_analysis);
    return;
  }
  // Tested before the outcome, so an integer model gets this note whether or not it has an
  // optimum.
  if (HasIntegerVariables(app_.Store)) {
    Clear(FromUtf8(std::string(kIntegerNoAnalysisText)) + QStringLiteral("。"));
    return;
  }
  // The outcome the report shows decides whether there is anything to analyse.
  const OutcomeCode shown = app_.Solver.SolveState;
  if (shown == kNotSolved && !basis_) {
    // No solve of this model in this run (an import, or a file that holds
    // no outcome): "no optimum found" would read as "there is none".
    Clear(QStringLiteral("此模型尚未求解") + no_analysis +
          QStringLiteral("请先在编辑向导中按“计算”。"));
    return;
  }
  if (shown != kUniqueOptimum && shown != kManyOptima) {
    Clear(FromUtf8(NoAnalysisText(shown)) + no_analysis);
    return;
  }
  if (!basis_) {
    ModelStore store = app_.Store;
    // Clears the old values in the copy, so that the comparison below looks at what this solve
    // wrote and not at figures carried over from the report.
    std::fill(store.Solution.begin(), store.Solution.end(), 0.0);
    SolverState state;
    const SolveMessage message = RunSolveWithProgress(store, state, this, app_.Format);
    if (message == SolveMessage::kCancelled) {
      // A note counts as current, so opening the window again shows it without a new solve;
      // ModelChanged or a direct Refresh tries again.
      Clear(QStringLiteral("求解已取消") + no_analysis);
      return;
    }
    // Compared bit for bit, since the basis must belong to the very point the report shows. The
    // objective alone would not do: maximising x + y under x + y <= 4 gives 4 at both (4, 0) and
    // (0, 4), whose bases and ranges differ.
    if (state.SolveState != shown || state.ObjValue != app_.Solver.ObjValue ||
        store.Solution != app_.Store.Solution) {
      // A model file that holds an outcome this program does not reach for it.
      Clear(QStringLiteral("重新求解的结果与报告中的结果不同") + no_analysis);
      return;
    }
    // Kept so that another Refresh of the same model goes straight to the analysis.
    basis_ = std::move(state);
  }
  SensitivityReport report = AnalyseSensitivity(app_.Store, *basis_);
  if (report.Status != AnalysisStatus::kDone) {
    Clear(QStringLiteral("数值误差过大") + no_analysis);
    return;
  }
  // Fill must read the report before the next line moves it away.
  Fill(report);
  report_ = std::move(report);
}

void SensitivityWindow::Fill(const SensitivityReport& report) {
  // A blank line parts the variables from the constraints in the CSV text. value() yields an empty
  // string for a block that is not there, which leaves that table without tooltips.
  const QStringList csv = QString::fromStdString(RangesCsv(report)).split(QStringLiteral("\n\n"));
  FillTable(*variables_, VariableTable(report, app_.Format), CsvRows(csv.value(0)), app_.Format);
  FillTable(*constraints_, ConstraintTable(report, app_.Format), CsvRows(csv.value(1)),
            app_.Format);
  // Only after both tables are filled, as it measures their final column widths.
  WidenToTables();
  const QString note = report.Degenerate ? FromUtf8(DegenerateNote()) : QString();
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
  export_->setEnabled(true);
  current_ = true;
}

// Wide enough for both tables, as far as the screen allows: figures of 15
// digits in eight columns are wider than the window's first size.
void SensitivityWindow::WidenToTables() {
  int wanted = width();
  for (const QTableWidget* table : {variables_, constraints_}) {
    const int columns = table->horizontalHeader()->length();
    const int chrome = table->frameWidth() * 2 + table->verticalScrollBar()->sizeHint().width();
    // What the window spends beside the table, such as layout margins. With a width of 720, a
    // viewport of 680 and chrome of 16 this is 24, so columns of 900 ask for 900 + 16 + 24 = 940.
    const int outside = width() - table->viewport()->width() - chrome;
    wanted = std::max(wanted, columns + chrome + std::max(0, outside));
  }
  if (const QScreen* where = screen())
    wanted = std::min(wanted, where->availableGeometry().width());
  // Only ever widens, so a size the user has chosen is not reduced.
  if (wanted > width()) resize(wanted, height());
}

QString SensitivityWindow::SelectionText(const QTableWidget& table) {
  const QList<QTableWidgetSelectionRange> ranges = table.selectedRanges();
  if (ranges.isEmpty()) return {};
  // The box starts inside out, so the first range sets all four edges.
  int top = table.rowCount();
  int bottom = -1;
  int left = table.columnCount();
  int right = -1;
  for (const QTableWidgetSelectionRange& range : ranges) {
    top = std::min(top, range.topRow());
    bottom = std::max(bottom, range.bottomRow());
    left = std::min(left, range.leftColumn());
    right = std::max(right, range.rightColumn());
  }
  QString text;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // The tab is written for unselected cells too, which keeps the columns aligned: A at (0, 0)
      // and B at (1, 2) give "A\t\t\n\t\tB\n".
      if (c > left) text += QLatin1Char('\t');
      const QTableWidgetItem* item = table.item(r, c);
      if (item != nullptr && item->isSelected()) text += item->text();
    }
    text += QLatin1Char('\n');
  }
  return text;
}

void SensitivityWindow::CopySelection(const QTableWidget& table) {
  const QString text = SelectionText(table);
  // Without a selection the clipboard keeps what it held.
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void SensitivityWindow::ExportCsv() {
  if (!report_) return;
  const std::optional<QString> chosen =
      dialogs_.GetCsvSaveFileName(this, export_dir_, QStringLiteral("灵敏度分析.csv"));
  if (!chosen) return;
  // Remembered before the write, so the next dialog starts in this folder even if saving fails.
  export_dir_ = QFileInfo(*chosen).absolutePath();
  const std::string csv = RangesCsv(*report_);
  // A view into csv, which has to live until the write is done.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(csv.data()), csv.size());
  const FileResult written = ReplaceFileContents(QFile::encodeName(*chosen).toStdString(), bytes);
  if (!written) {
    // The reason goes to the log alone; the user sees a general message.
    qWarning("cannot save %s: %s", qPrintable(*chosen), written.Reason().c_str());
    dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
  }
}

}  // namespace tarnel
