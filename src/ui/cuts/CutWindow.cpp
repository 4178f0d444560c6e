/*
 * Shows a cutting-plane run step by step: a list of tableaux, the texts and table of the selected
 * one, and a picture of the cuts. Refresh clears the widgets, gives a copy of the model to a pool
 * thread and has the result handed back to the GUI thread, where ShowRun flattens it into steps_,
 * whose entries match the list's rows one to one. Selecting a row leads to ShowStep, which reads
 * steps_ and run_ and goes on to FillTableau and UpdatePicture. A run is replaced whole, and
 * generation_ tells whether an answer still belongs to the latest Refresh.
 */
#include "ui/cuts/CutWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "core/cuts/CutText.h"
#include "core/exact/ExactNumber.h"
#include "core/exact/RationalTableau.h"
#include "core/text/NumberText.h"
#include "ui/platform/JoinedLines.h"
#include "ui/platform/WindowKeys.h"

namespace tarnel {

// The lattice picture with the cuts, drawn to the widget's size.
class CutPictureCanvas : public QWidget {
 public:
  // Keeps a reference, not a copy: the window changes its picture_ in place and then calls
  // update(), and the next paint shows the new content.
  CutPictureCanvas(const GraphPicture& picture, QWidget* parent)
      : QWidget(parent), picture_(picture) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    PaintGraph(painter, QRectF(rect()), picture_);
  }

 private:
  const GraphPicture& picture_;
};

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The cell where the pivot row and column cross gets the stronger colour, the rest of both lines
// the paler one.
const QColor kPivotCell(255, 214, 102);
const QColor kPivotLine(255, 243, 205);

}  // namespace

// run_ starts as an empty run rather than null, because Run() and the slots dereference it without
// a check.
CutWindow::CutWindow(const AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), run_(std::make_shared<CutRun>()) {
  setObjectName(QStringLiteral("CutWindow"));
  setWindowTitle(QStringLiteral("割平面法"));
  setAttribute(Qt::WA_DeleteOnClose);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("CutSummary"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  mode_ = new QComboBox(this);
  mode_->setObjectName(QStringLiteral("NumberModeBox"));
  mode_->addItems({QStringLiteral("分数"), QStringLiteral("小数")});
  // Connected after addItems, since filling an empty combo box selects its first entry and would
  // call ShowStep while list_ is still null.
  connect(mode_, &QComboBox::currentIndexChanged, this, [this] { ShowStep(); });

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("CutSteps"));
  connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowStep(); });
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("CutText"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("CutTableau"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  canvas_ = new CutPictureCanvas(picture_, this);
  canvas_->setObjectName(QStringLiteral("CutPicture"));
  canvas_->setMinimumSize(320, 280);

  auto* right = new QSplitter(Qt::Vertical, this);
  right->addWidget(text_);
  right->addWidget(table_);
  right->setStretchFactor(1, 1);
  auto* main = new QSplitter(Qt::Horizontal, this);
  main->addWidget(list_);
  main->addWidget(right);
  main->addWidget(canvas_);
  main->setStretchFactor(1, 2);
  main->setStretchFactor(2, 1);
  main->setSizes({170, 470, 480});

  auto* top = new QHBoxLayout;
  top->addWidget(summary_, 1);
  top->addWidget(new QLabel(QStringLiteral("数值："), this));
  top->addWidget(mode_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(MakeCloseButton(*this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(main, 1);
  layout->addLayout(buttons);
  CloseOnEscape(*this);
  resize(1120, 620);
}

CutWindow::~CutWindow() = default;

bool CutWindow::CanShow(const ModelStore& store) {
  // Without this test a model with no variables would pass, as the loop would find nothing to
  // reject.
  if (store.VarCount < 1) return false;
  for (int32_t j = 0; j < store.VarCount; ++j) {
    if (!IsIntegerKind(KindOf(store, j))) return false;
  }
  return true;
}

void CutWindow::Refresh() {
  // Each call takes a new number, and an answer is shown only if its number is still current. If
  // calls 4 and 5 overlap, the answer to 4 is dropped even when it arrives last.
  const int generation = ++generation_;
  run_ = std::make_shared<CutRun>();
  // Emptied before the list, so a row change signalled by clear() finds no step in ShowStep and
  // returns there.
  steps_.clear();
  list_->clear();
  text_->clear();
  table_->clear();
  table_->setRowCount(0);
  table_->setColumnCount(0);
  summary_->setText(QStringLiteral("正在计算割平面……"));
  picture_ = {};
  // UpdatePicture relies on this visibility to know that the model has exactly two variables.
  canvas_->setVisible(app_.Store.VarCount == 2);
  if (app_.Store.VarCount == 2) {
    picture_ = MakeGraphPicture(app_.Store, app_.Format);
    ShowIntegerPoints(picture_, true);
  }
  canvas_->update();

  // The worker works on its own copy: the main window may show another
  // model meanwhile (it then calls Refresh, whose answer alone is shown).
  QPointer<CutWindow> self(this);
  QThreadPool::globalInstance()->start([self, generation, store = app_.Store] {
    auto run = std::make_shared<const CutRun>(RunGomoryCuts(store));
    // Widgets may be touched only on the GUI thread, so the result is queued to it. The receiver
    // is qApp because the window may have been closed, and so deleted, by then.
    QMetaObject::invokeMethod(
        qApp,
        [self, generation, run] {
          // The null test must come first, as generation_ can be read only from a living window.
          if (self.isNull() || self->generation_ != generation) return;
          self->ShowRun(run);
        },
        Qt::QueuedConnection);
  });
}

void CutWindow::ShowRun(std::shared_ptr<const CutRun> run) {
  run_ = std::move(run);
  const CutRun& r = *run_;
  summary_->setText(Text(CutEndText(r)));
  steps_.clear();
  QStringList items;
  // A relaxation without a basis has no tableau to show, so it gets no row.
  if (!r.Relaxation.BasisCol.empty()) {
    steps_.push_back({.Cut = -1, .Tableau = 0});
    items << QStringLiteral("线性松弛的最优表");
  }
  for (size_t k = 0; k < r.Cuts.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    steps_.push_back({.Cut = static_cast<int>(k), .Tableau = 0});
    items << QStringLiteral("割平面 %1：加入后").arg(number);
    // A cut with n pivots yields n + 1 steps: tableau 0 with the cut just added, then one after
    // each pivot. Two pivots give tableaux 0, 1 and 2, so the cut's Tableaux must hold one entry
    // more than its Pivots.
    for (size_t p = 0; p < r.Cuts[k].Pivots.size(); ++p) {
      steps_.push_back({.Cut = static_cast<int>(k), .Tableau = static_cast<int>(p) + 1});
      items << QStringLiteral("割平面 %1：第 %2 次换基后").arg(number).arg(p + 1);
    }
  }
  // Signals stay off while the rows are replaced, so ShowStep runs once, for the row selected
  // below, and not for states in between.
  list_->blockSignals(true);
  list_->clear();
  list_->addItems(items);
  list_->blockSignals(false);
  if (!steps_.empty()) {
    // Opens on the last step, where the run ended; the row change calls ShowStep.
    list_->setCurrentRow(static_cast<int>(steps_.size()) - 1);
  } else {
    // With no step there is no row change, so the picture is brought up to date directly.
    UpdatePicture(0);
  }
  emit Finished();
}

// Works through the list's row-change signal, so the list's highlight and the shown step stay
// together.
void CutWindow::SelectStep(int k) { list_->setCurrentRow(k); }

QString CutWindow::Number(const mpq_class& value) const {
  // Index 0 is the fraction entry, by the order of addItems in the constructor. The other entry
  // rounds to the nearest double for display only; the stored value stays exact.
  if (mode_->currentIndex() == 0) return Text(FractionText(value));
  return Text(NumberToText(NearestDouble(value), app_.Format));
}

void CutWindow::ShowStep() {
  const int index = list_->currentRow();
  // The row is -1 while nothing is selected, for example when the number mode is changed before a
  // result has arrived.
  if (index < 0 || index >= static_cast<int>(steps_.size())) return;
  const CutRun& r = *run_;
  const Step step = steps_[static_cast<size_t>(index)];
  std::vector<std::string> lines;
  if (step.Cut < 0) {
    lines.push_back("线性松弛最优解：" + CutPointText(r, r.Relaxation));
    FillTableau(r.Relaxation, -1, -1);
    UpdatePicture(0);
  } else {
    const GomoryCut& cut = r.Cuts[static_cast<size_t>(step.Cut)];
    lines.push_back(CutTitle(r, step.Cut));
    lines.push_back("单纯形表中：" + CutTableauText(r, cut));
    lines.push_back("用原变量表示：" + CutOriginalText(cut));
    // Every pivot of the cut is listed at each of its steps, so between those steps only the last
    // text line and the table change. Pivot p is described from Tableaux[p], the tableau it is
    // applied to.
    for (size_t p = 0; p < cut.Pivots.size(); ++p) {
      lines.push_back("对偶单纯形法：" + CutPivotText(r, cut.Tableaux[p], cut.Pivots[p]));
    }
    const RationalTableau& t = cut.Tableaux[static_cast<size_t>(step.Tableau)];
    lines.push_back("此表的解：" + CutPointText(r, t));
    // The highlighted pivot is the one that leads from this tableau to the next. With two pivots,
    // tableaux 0 and 1 show pivots 0 and 1, and tableau 2 passes -1, which matches no row or
    // column.
    const bool pivots_next = step.Tableau < static_cast<int>(cut.Pivots.size());
    const CutPivot* pivot = pivots_next ? &cut.Pivots[static_cast<size_t>(step.Tableau)] : nullptr;
    FillTableau(t, pivot ? pivot->Row : -1, pivot ? pivot->Column : -1);
    // Step.Cut counts from 0, so selecting the cut with index 2 draws three lines: its own and the
    // two before it.
    UpdatePicture(step.Cut + 1);
  }
  text_->setPlainText(JoinedLines(lines));
}

void CutWindow::FillTableau(const RationalTableau& t, int pivot_row, int pivot_column) {
  const CutRun& r = *run_;
  // Maps table columns to tableau columns, leaving out the artificial ones. If column 2 of five is
  // artificial this holds 0, 1, 3, 4, and tableau column 3 lands in table column 5, after the
  // three leading ones.
  std::vector<int> columns;
  for (int j = 0; j < t.ColCount; ++j) {
    if (!r.Artificial[static_cast<size_t>(j)]) columns.push_back(j);
  }
  std::vector<mpq_class> sigma;
  // Priced over all columns, artificial ones included, so sigma can be read by tableau column
  // number.
  PriceExact(t, t.ColCount, sigma);
  table_->clear();
  table_->setRowCount(t.RowCount + 1);
  table_->setColumnCount(static_cast<int>(columns.size()) + 3);
  QStringList header{QStringLiteral("C_B"), QStringLiteral("X_B"), QStringLiteral("b")};
  for (int j : columns) header << Text(r.ColumnNames[static_cast<size_t>(j)]);
  table_->setHorizontalHeaderLabels(header);
  auto put = [this](int row, int column, const QString& text, const QColor& background) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    if (background.isValid()) item->setBackground(background);
    // The table takes ownership of the item and deletes it on the next clear().
    table_->setItem(row, column, item);
  };
  for (int i = 0; i < t.RowCount; ++i) {
    const auto at = static_cast<size_t>(i);
    const QColor line = i == pivot_row ? kPivotLine : QColor();
    put(i, 0, Number(t.BasisCost[at]), line);
    put(i, 1, Text(r.ColumnNames[static_cast<size_t>(t.BasisCol[at])]), line);
    put(i, 2, Number(t.Rhs[at]), line);
    for (size_t c = 0; c < columns.size(); ++c) {
      const int j = columns[c];
      // pivot_column is a tableau column, so it is compared with j and not with the table position
      // c.
      const bool pivot = i == pivot_row && j == pivot_column;
      const QColor colour = pivot                                   ? kPivotCell
                            : (i == pivot_row || j == pivot_column) ? kPivotLine
                                                                    : QColor();
      put(i, static_cast<int>(c) + 3, Number(t.Coef[static_cast<size_t>(j)][at]), colour);
    }
  }
  put(t.RowCount, 1, QStringLiteral("检验数 σ"), QColor());
  for (size_t c = 0; c < columns.size(); ++c) {
    put(t.RowCount, static_cast<int>(c) + 3, Number(sigma[static_cast<size_t>(columns[c])]),
        QColor());
  }
}

void CutWindow::UpdatePicture(int cuts_drawn) {
  // isVisibleTo ignores whether the window itself is shown yet, so cut lines are also prepared
  // beforehand. A hidden canvas means the model does not have two variables, and Original[0] and
  // Original[1] below could not be relied on.
  if (!canvas_->isVisibleTo(this)) return;
  picture_.CutLines.clear();
  const CutRun& r = *run_;
  // Rebuilt from the first cut each time, so going back to an earlier step removes the later
  // lines.
  for (int k = 0; k < cuts_drawn && k < static_cast<int>(r.Cuts.size()); ++k) {
    const GomoryCut& cut = r.Cuts[static_cast<size_t>(k)];
    picture_.CutLines.push_back({.A = mpq_class(cut.Original[0]),
                                 .B = mpq_class(cut.Original[1]),
                                 .C = mpq_class(cut.OriginalRhs),
                                 .Label = QStringLiteral("割%1").arg(k + 1)});
  }
  canvas_->update();
}

}  // namespace tarnel
