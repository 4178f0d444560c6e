/*
 * Shows a recorded simplex run one step at a time. Refresh or ShowSequence stores a StepRecord in
 * record_, ShowRecord lays it out, and changes of step or number mode then go through ShowStep,
 * which rebuilds the table from the record. Exact fractions come from a background replay:
 * WithReplay runs a callback at once or queues it, StartReplay moves replay_ to the worker, and
 * ReplayArrived puts it back and serves the queue. Code that replaces record_ must call
 * CancelReplay first, because queued callbacks read record_ when they run.
 */
#include "ui/steps/StepsWindow.h"

#include <QBrush>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "core/steps/ColumnNames.h"
#include "core/steps/DualSteps.h"
#include "core/steps/StepExport.h"
#include "core/steps/StepSolve.h"
#include "ui/platform/WindowKeys.h"
#include "ui/shared/BackgroundWork.h"

namespace tarnel {
namespace {

const QColor kEnteringColour(0xe3, 0xf0, 0xff);
const QColor kLeavingColour(0xff, 0xf0, 0xd8);
const QColor kPivotColour(0xff, 0xd5, 0x4f);
const QColor kHeaderColour(0xee, 0xee, 0xee);
const QColor kDriftColour(0xc0, 0x00, 0x00);
constexpr int kCellPadding = 12;  // pixels added to each column's content width

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << Text(line);
  return list.join(QLatin1Char('\n'));
}

// The step list's short line: what the step does.
QString ListLine(const StepRecord& record, int32_t index) {
  // index is 0-based and not checked here; the list counts from 1, so index 0 starts with "1. ".
  const TableauStep& step = record.Steps[index];
  QString line = QString::number(index + 1) + QStringLiteral(". ");
  if (step.Phase == 1) line += QStringLiteral("第一阶段 ");
  if (step.Phase == 2) line += QStringLiteral("第二阶段 ");
  switch (step.Kind) {
    case StepKind::kPivot:
      // Entering is a column, but Leaving is a row: BasisCol turns that row into the column that
      // is basic in it.
      line += Text(ColumnName(record, step.Entering)) + QStringLiteral(" 进基，") +
              Text(ColumnName(record, step.BasisCol[step.Leaving])) + QStringLiteral(" 出基");
      break;
    case StepKind::kDriveOut:
      line +=
          QStringLiteral("换出人工变量 ") + Text(ColumnName(record, step.BasisCol[step.Leaving]));
      break;
    case StepKind::kOptimal:
      line += QStringLiteral("最优表");
      break;
    case StepKind::kUnbounded:
      line += QStringLiteral("无界");
      break;
    case StepKind::kDualPivot:
      // The dual simplex picks the leaving row first and then the entering column, so the line
      // names them in the opposite order to kPivot.
      line += Text(ColumnName(record, step.BasisCol[step.Leaving])) + QStringLiteral(" 出基，") +
              Text(ColumnName(record, step.Entering)) + QStringLiteral(" 进基");
      break;
    case StepKind::kDualInfeasible:
      line += QStringLiteral("无可行解");
      break;
  }
  return line;
}

}  // namespace

StepsWindow::StepsWindow(AppState& app, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window),
      app_(app),
      dialogs_(dialogs),
      replay_work_(new BackgroundWork(this)) {
  setObjectName(QStringLiteral("StepsWindow"));
  setWindowTitle(QStringLiteral("单纯形表"));
  // Nothing is solved here: the window stays empty, its step buttons disabled, until Refresh or
  // ShowSequence runs.
  CreateControls();
  resize(900, 520);
}

void StepsWindow::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  // The method, where the model lets the dual simplex start from the slacks.
  methods_ = new QWidget(this);
  auto* methods = new QHBoxLayout(methods_);
  methods->setContentsMargins(0, 0, 0, 0);
  method_simplex_ = new QRadioButton(QStringLiteral("单纯形法"), methods_);
  method_simplex_->setObjectName(QStringLiteral("MethodSimplex"));
  method_simplex_->setChecked(true);
  method_dual_ = new QRadioButton(QStringLiteral("对偶单纯形法"), methods_);
  method_dual_->setObjectName(QStringLiteral("MethodDual"));
  // One connection serves both directions, since picking the other button unchecks this one and
  // emits toggled(false).
  connect(method_dual_, &QRadioButton::toggled, this, &StepsWindow::SetDualMethod);
  // A group of their own: radio buttons without one are exclusive with
  // every radio button below the same window (the number switch too).
  auto* method_group = new QButtonGroup(methods_);
  method_group->addButton(method_simplex_);
  method_group->addButton(method_dual_);
  methods->addWidget(method_simplex_);
  methods->addWidget(method_dual_);
  methods->addStretch(1);
  methods_->hide();
  layout->addWidget(methods_);
  sequence_notes_ = new QLabel(this);
  sequence_notes_->setObjectName(QStringLiteral("SequenceNotes"));
  sequence_notes_->setWordWrap(true);
  layout->addWidget(sequence_notes_);

  auto* splitter = new QSplitter(this);
  list_ = new QListWidget(splitter);
  list_->setObjectName(QStringLiteral("StepList"));
  // Row -1 means that the list has no current row, and a row equal to current_ is already on
  // screen; neither needs a redraw.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != current_) ShowStep(row);
  });
  auto* right = new QWidget(splitter);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  notes_ = new QLabel(right);
  notes_->setObjectName(QStringLiteral("StepNotes"));
  notes_->setWordWrap(true);
  notes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  right_layout->addWidget(notes_);
  table_ = new QTableWidget(right);
  table_->setObjectName(QStringLiteral("StepTable"));
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  // Large enough to read on a projector.
  QFont font = table_->font();
  font.setPointSizeF(font.pointSizeF() * 1.4);
  table_->setFont(font);
  right_layout->addWidget(table_, 1);
  splitter->addWidget(list_);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 700});
  layout->addWidget(splitter, 1);

  auto* buttons = new QHBoxLayout;
  // Each call appends to the row at once, so the order of the calls below is the order of the
  // buttons on screen.
  const auto add_button = [this, buttons](const char* name, const QString& caption, auto handler) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, handler);
    buttons->addWidget(button);
    return button;
  };
  first_ = add_button("FirstButton", QStringLiteral("第一步"), [this] { ShowStep(0); });
  // ShowStep ignores an index outside the record, so stepping past either end does nothing.
  prev_ = add_button("PrevButton", QStringLiteral("上一步"), [this] { ShowStep(current_ - 1); });
  next_ = add_button("NextButton", QStringLiteral("下一步"), [this] { ShowStep(current_ + 1); });
  last_ = add_button("LastButton", QStringLiteral("最后一步"), [this] {
    if (record_) ShowStep(static_cast<int32_t>(record_->Steps.size()) - 1);
  });
  buttons->addSpacing(16);
  decimals_ = new QRadioButton(QStringLiteral("小数"), this);
  decimals_->setObjectName(QStringLiteral("DecimalsButton"));
  decimals_->setChecked(true);
  fractions_button_ = new QRadioButton(QStringLiteral("分数"), this);
  fractions_button_->setObjectName(QStringLiteral("FractionsButton"));
  connect(fractions_button_, &QRadioButton::toggled, this, &StepsWindow::SetFractions);
  buttons->addWidget(decimals_);
  buttons->addWidget(fractions_button_);
  buttons->addStretch(1);
  export_html_ =
      add_button("ExportHtmlButton", QStringLiteral("导出 HTML"), [this] { ExportHtml(); });
  export_latex_ =
      add_button("ExportLatexButton", QStringLiteral("导出 LaTeX"), [this] { ExportLatex(); });
  copy_ = add_button("CopyButton", QStringLiteral("复制本步"), [this] { CopyStep(); });
  buttons->addWidget(MakeCloseButton(*this));
  layout->addLayout(buttons);
  CloseOnEscape(*this);
  // Must stay last: UpdateButtons touches the list, the table and the buttons, which all have to
  // exist by then.
  UpdateButtons();
}

void StepsWindow::Refresh() {
  // Comes before the record is dropped, so that no callback queued for the old steps runs on the
  // new ones. The view is then emptied before the checks below, so an early return leaves just a
  // message, with current_ at -1.
  CancelReplay();
  record_.reset();
  replay_.reset();
  current_ = -1;
  given_title_.clear();
  list_->clear();
  table_->clear();
  table_->setRowCount(0);
  table_->setColumnCount(0);
  methods_->hide();
  if (!app_.Flags.HaveModel) {
    ShowMessage(QStringLiteral("当前无模型"));
    return;
  }
  // Tested before recording, so a model too large for the view is not solved here at all.
  if (!FitsStepView(TableauSizeOf(app_.Store))) {
    ShowMessage(Text(TooLargeText()));
    return;
  }
  const bool dual_offered = !HasIntegerVariables(app_.Store) && DualStartOffered(app_.Store);
  methods_->setVisible(dual_offered);
  // dual_method_ outlives a model that does not offer the method: the choice takes effect again
  // with the next model that does.
  if (dual_offered && dual_method_) {
    std::optional<DualSequence> dual = RecordDualSteps(app_.Store);
    record_ = std::make_shared<const StepRecord>(std::move(dual->Record));
    // The exact values come with the dual record, so the worker is needed only for steps they do
    // not reach.
    replay_ = std::move(dual->Exact);
    ShowRecord({});
    return;
  }
  // replay_ stays empty on this path; the replay starts when fractions are first asked for.
  record_ = std::make_shared<const StepRecord>(RecordAnswerSteps(app_.Store));
  QStringList extra;
  // The note appears when the fresh solve ends differently from the outcome stored in app_.Solver.
  // Records marked as a relaxation are exempt from the comparison.
  if (!record_->Relaxation && !(record_->Outcome == OutcomeOf(app_.Solver))) {
    extra << QStringLiteral("注意：这是按当前模型重新求解的过程，其结果与报告中的结果不同");
  }
  ShowRecord(extra);
}

void StepsWindow::ShowSequence(StepRecord record, ExactReplay exact, const QString& title) {
  CancelReplay();
  record_ = std::make_shared<const StepRecord>(std::move(record));
  replay_ = std::move(exact);
  // The old table is not cleared here: a sequence with steps overwrites it, and one without steps
  // leaves current_ at -1, which makes UpdateButtons hide it.
  current_ = -1;
  given_title_ = title;
  list_->clear();
  methods_->hide();
  ShowRecord({});
}

void StepsWindow::SetDualMethod(bool dual) {
  // Reached both from code and from the button's toggled signal. SetDualMethod(true) with the
  // button unchecked checks it, toggled calls this method again, the states now agree, and that
  // inner call does the Refresh; the outer one just returns.
  if (method_dual_->isChecked() != dual) {
    method_dual_->setChecked(dual);  // comes back through toggled
    // Needed for the way back to false: Qt does not let the checked button of an exclusive group
    // be unchecked directly, so checking its partner is what unchecks it and emits toggled.
    method_simplex_->setChecked(!dual);
    return;
  }
  dual_method_ = dual;
  Refresh();
}

QString StepsWindow::WindowTitle() const {
  return given_title_.isEmpty() ? QStringLiteral("单纯形表") : given_title_;
}

void StepsWindow::ShowRecord(const QStringList& extra_notes) {
  QStringList notes;
  for (const std::string& note : SequenceNotes(*record_, nullptr, NumberMode::kDecimal)) {
    notes << Text(note);
  }
  notes << extra_notes;
  // A record without steps shows its solve message, or a fixed text if that is empty; the notes
  // gathered above are not used.
  if (record_->Steps.empty()) {
    const std::string_view message = SolveMessageText(record_->Message);
    ShowMessage(message.empty() ? QStringLiteral("该模型没有单纯形表")
                                : Text(std::string(message)));
    return;
  }
  sequence_notes_->setText(notes.join(QLatin1Char('\n')));
  sequence_notes_->setVisible(!notes.isEmpty());
  // The order matters: ReserveNoteLines leaves the longest notes in the label, which ShowStep then
  // overwrites, and ShowStep needs the list filled to select its row.
  ReserveNoteLines();
  FillList();
  ShowStep(0);
}

// The notes above the table take the room of the longest notes of any step,
// so that the table keeps its place while the user steps through.
void StepsWindow::ReserveNoteLines() {
  QString longest;
  std::size_t most = 0;
  for (int32_t s = 0; s < static_cast<int32_t>(record_->Steps.size()); ++s) {
    const StepTable step = BuildStepTable(*record_, nullptr, s, NumberMode::kDecimal, app_.Format);
    // Longest means the most notes, not the most characters, and a tie keeps the earlier step:
    // with 2, 3 and 3 notes, the second step's are measured.
    if (step.Notes.size() <= most) continue;
    most = step.Notes.size();
    longest = JoinLines(step.Notes);
  }
  // Measured as the label lays it out: at its width once shown, unwrapped
  // before (ShowStep then puts the step's own notes).
  notes_->setMinimumHeight(0);
  notes_->setText(longest);
  // 65536 pixels, so wide that wrapping adds no lines and the number of notes alone sets the
  // height.
  constexpr int kUnwrapped = 1 << 16;
  notes_->setMinimumHeight(notes_->heightForWidth(isVisible() ? notes_->width() : kUnwrapped));
}

void StepsWindow::ShowMessage(const QString& text) {
  setWindowTitle(WindowTitle());
  sequence_notes_->setText(text);
  sequence_notes_->setVisible(true);
  notes_->clear();
  // The callers reach this with current_ at -1, so this call disables the step controls and hides
  // the table.
  UpdateButtons();
}

void StepsWindow::FillList() {
  // Keeps a change of the current row during filling from calling ShowStep half-way. Items are
  // appended, so the caller must have cleared the list.
  const QSignalBlocker block(list_);
  for (int32_t s = 0; s < static_cast<int32_t>(record_->Steps.size()); ++s) {
    list_->addItem(ListLine(*record_, s));
  }
}

void StepsWindow::MarkDriftInList(const ExactReplay& replay) {
  // A partial replay marks just the steps it has: 3 replayed steps of 10 touch rows 0 to 2. Marks
  // are only added, so repeating this on each ShowStep does no harm; a new sequence gets new
  // items.
  for (int s = 0; s < static_cast<int>(replay.Steps.size()) && s < list_->count(); ++s) {
    if (replay.Steps[s].Drift.empty()) continue;
    QListWidgetItem* item = list_->item(s);
    item->setForeground(kDriftColour);
    item->setToolTip(QStringLiteral("此步有数与精确值相差超过舍入误差"));
  }
}

NumberMode StepsWindow::Mode() const {
  return fractions_ ? NumberMode::kFraction : NumberMode::kDecimal;
}

bool StepsWindow::Replaying() const { return replay_work_->Running(); }

bool StepsWindow::ReplayCovers(int32_t index) const {
  // While the worker runs, replay_ is empty, so this gives false and the request is queued.
  if (!record_ || !replay_) return false;
  const auto last = static_cast<int32_t>(record_->Steps.size()) - 1;
  // With 5 steps, -1 becomes 4 and needs all 5 replayed, 2 needs at least 3, and 9 is clamped to
  // 4.
  const int32_t through = index < 0 ? last : std::min(index, last);
  // A cut replay goes no further (ContinueReplay leaves it as it is).
  const bool cut = replay_->Cut != ReplayCut::kNone && replay_->Cut != ReplayCut::kStepsCut;
  // A cut replay counts as covering, although it may hold fewer steps than asked for. Otherwise
  // ReplayArrived would queue the same wait again and restart the worker without end.
  return cut || static_cast<int32_t>(replay_->Steps.size()) > through;
}

void StepsWindow::WithReplay(int32_t index, std::function<void(const ExactReplay&)> then) {
  if (!record_) return;
  // The callback may therefore run before WithReplay returns, or much later from the event loop;
  // one that depends on the current view has to check it again.
  if (ReplayCovers(index)) {
    then(*replay_);
    return;
  }
  replay_waits_.push_back({index, std::move(then)});
  StartReplay();
}

void StepsWindow::StartReplay() {
  // One worker at a time: a request made during a run waits in the queue until ReplayArrived calls
  // this again.
  if (replay_work_->Running() || replay_waits_.empty()) return;
  const auto last = static_cast<int32_t>(record_->Steps.size()) - 1;
  int32_t through = 0;
  for (const ReplayWait& wait : replay_waits_) {
    // One run serves the whole queue. With 8 steps and waits for 2, 5 and -1, through goes 2, 5,
    // 7.
    through = std::max(through, wait.Through < 0 ? last : wait.Through);
  }
  // The worker goes on from where the replay stands and hands it back.
  auto replay = std::make_shared<ExactReplay>(replay_ ? std::move(*replay_) : ExactReplay{});
  // A moved-from optional still holds a value, so the reset is what makes replay_ read as absent
  // for ReplayCovers and ShowStep.
  replay_.reset();
  setCursor(Qt::BusyCursor);
  // The worker gets the record, the replay and the pause as captures and touches no member of the
  // window. Its shared pointer keeps the old record alive even if Refresh replaces record_
  // meanwhile.
  replay_work_->Start<ExactReplay>(
      [record = record_, replay, through,
       pause = replay_pause_](SolveProgress& progress) -> std::optional<ExactReplay> {
        ReplayLimits limits;
        limits.Stop = progress.Stop();
        limits.BeforeStep = pause;
        ContinueReplay(*record, *replay, through, limits);
        if (progress.Stop().StopRequested()) return std::nullopt;
        return std::move(*replay);
      },
      [this](ExactReplay&& replay) { ReplayArrived(std::move(replay)); });
}

void StepsWindow::ReplayArrived(ExactReplay&& replay) {
  unsetCursor();
  replay_ = std::move(replay);
  std::vector<ReplayWait> waits;
  // The queue is emptied before the callbacks run, because a callback may call WithReplay and
  // append to replay_waits_, which would invalidate a loop over it. If one starts the worker
  // again, replay_ is gone and the remaining waits go back into the queue.
  waits.swap(replay_waits_);
  for (ReplayWait& wait : waits) {
    if (ReplayCovers(wait.Through)) {
      wait.Then(*replay_);
    } else {
      replay_waits_.push_back(std::move(wait));  // asked for while the worker ran
    }
  }
  // Returns at once when nothing was put back.
  StartReplay();
}

void StepsWindow::CancelReplay() {
  // A replay cancelled half-way is dropped; a later one starts afresh.
  if (replay_work_->Running()) replay_.reset();
  replay_work_->Cancel();
  // Waiting callbacks are dropped without being called, so a pending copy or export does not
  // happen. A replay that had already finished is kept.
  replay_waits_.clear();
  unsetCursor();
}

void StepsWindow::closeEvent(QCloseEvent* event) {
  CancelReplay();
  QWidget::closeEvent(event);
}

void StepsWindow::ShowStep(int32_t index) {
  // Also catches the -1 that SetFractions passes on when no step is shown.
  if (!record_ || index < 0 || index >= static_cast<int32_t>(record_->Steps.size())) return;
  // Set first, because the list's handler and the callback below compare against it.
  current_ = index;
  // Fractions not yet replayed: the decimals until they come.
  const bool exact_ready = !fractions_ || ReplayCovers(index);
  // Has to come before replay_ is read below, since WithReplay may move it to the worker. The
  // callback redraws only if the user is still on this step and still wants fractions; by then
  // ReplayCovers is true, so it does not queue itself again.
  if (!exact_ready) {
    WithReplay(index, [this, index](const ExactReplay&) {
      if (current_ == index && fractions_) ShowStep(index);
    });
  }
  // Drift is marked once the replay exists (in fractions, or after them).
  const ExactReplay* replay = replay_ ? &*replay_ : nullptr;
  if (replay) MarkDriftInList(*replay);
  const NumberMode mode = exact_ready ? Mode() : NumberMode::kDecimal;
  const StepTable table = BuildStepTable(*record_, replay, index, mode, app_.Format);
  setWindowTitle(WindowTitle() + QStringLiteral(" - ") + Text(table.Title));
  notes_->setText(JoinLines(table.Notes));
  FillTable(table);
  {
    // Selecting the row from code must not come back as a user's choice.
    const QSignalBlocker block(list_);
    list_->setCurrentRow(index);
  }
  UpdateButtons();
}

void StepsWindow::FillTable(const StepTable& table) {
  const int rows = static_cast<int>(table.Cells.size());
  // Needs at least one row, and each row must be as wide as the first.
  const int columns = static_cast<int>(table.Cells.front().size());
  // Spans outlive a change of content, so without this the merged cells of the previous step would
  // cover cells of this one.
  table_->clearSpans();
  table_->setRowCount(rows);
  table_->setColumnCount(columns);
  QFont bold = table_->font();
  bold.setBold(true);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const StepCell& cell = table.Cells[r][c];
      auto* item = new QTableWidgetItem(Text(cell.Text));
      // Numbers and the missing-ratio mark are aligned right, other kinds are centred.
      const bool label = cell.Kind != CellKind::kNumber && cell.Kind != CellKind::kNoRatio;
      item->setTextAlignment(label ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
      const bool label_row = table.Cells[r][0].Kind == CellKind::kSigmaLabel ||
                             table.Cells[r][0].Kind == CellKind::kDualRatioLabel;
      // Shaded as header: the first two rows, the first two columns and each row that starts with
      // a label kind.
      const bool header = r <= 1 || label_row || c <= 1;
      // Later colours replace earlier ones, so the order sets the priority: a cell flagged as
      // entering, leaving and pivot ends in kPivotColour.
      if (header) item->setBackground(kHeaderColour);
      if (cell.Entering) item->setBackground(kEnteringColour);
      if (cell.Leaving) item->setBackground(kLeavingColour);
      if (cell.Pivot) {
        item->setBackground(kPivotColour);
        item->setFont(bold);
      }
      if (cell.Kind == CellKind::kName || cell.Kind == CellKind::kSigmaLabel ||
          cell.Kind == CellKind::kDualRatioLabel) {
        item->setFont(bold);
      }
      if (cell.Drift) {
        item->setForeground(kDriftColour);
        item->setToolTip(QStringLiteral("与精确值相差超过舍入误差"));
      }
      // The table takes ownership of the item and deletes the one it replaces.
      table_->setItem(r, c, item);
    }
  }
  // "检验数 σ" (and the dual ratio label) under C_B, X_B and b.
  for (int r = 0; r < rows; ++r) {
    const CellKind kind = table.Cells[r][0].Kind;
    if (kind == CellKind::kSigmaLabel || kind == CellKind::kDualRatioLabel) {
      // One row high and three columns wide: the cell in column 0 covers columns 1 and 2.
      table_->setSpan(r, 0, 1, 3);
    }
  }
  // Widths are fitted to the content afresh each time, so the padding does not add up: 48 pixels
  // become 60 on each visit, not 72 on the second.
  table_->resizeColumnsToContents();
  table_->resizeRowsToContents();
  for (int c = 0; c < columns; ++c) {
    table_->setColumnWidth(c, table_->columnWidth(c) + kCellPadding);
  }
}

void StepsWindow::UpdateButtons() {
  const int32_t count = record_ ? static_cast<int32_t>(record_->Steps.size()) : 0;
  // With 3 steps, step 0 enables just next and last, step 1 all four, and step 2 just first and
  // previous.
  const bool any = current_ >= 0 && count > 0;
  first_->setEnabled(any && current_ > 0);
  prev_->setEnabled(any && current_ > 0);
  next_->setEnabled(any && current_ + 1 < count);
  last_->setEnabled(any && current_ + 1 < count);
  decimals_->setEnabled(any);
  fractions_button_->setEnabled(any);
  export_html_->setEnabled(any);
  export_latex_->setEnabled(any);
  copy_->setEnabled(any);
  list_->setEnabled(any);
  table_->setVisible(any);
}

void StepsWindow::SetFractions(bool fractions) {
  // Works like SetDualMethod: a call from code flips the buttons, and the toggled signal brings it
  // back here to do the work.
  if (fractions_button_->isChecked() != fractions) {
    fractions_button_->setChecked(fractions);  // comes back through toggled
    decimals_->setChecked(!fractions);
    return;
  }
  fractions_ = fractions;
  // With no step shown this does nothing, but fractions_ is kept and applies to the next sequence.
  ShowStep(current_);
}

void StepsWindow::CopyStep() {
  if (!record_ || current_ < 0) return;
  // Step and mode are fixed at the click, so moving on while the replay runs does not change what
  // is copied.
  const auto copy = [this, index = current_, mode = Mode()](const ExactReplay* replay) {
    const StepTable table = BuildStepTable(*record_, replay, index, mode, app_.Format);
    QGuiApplication::clipboard()->setText(Text(TabSeparatedText(table)));
  };
  if (!fractions_) {
    copy(nullptr);
    return;
  }
  WithReplay(current_, [copy](const ExactReplay& replay) { copy(&replay); });
}

void StepsWindow::ExportHtml() {
  Export(QStringLiteral(".html"), QStringLiteral("HTML 文件 (*.html *.htm)"), false);
}

void StepsWindow::ExportLatex() {
  Export(QStringLiteral(".tex"), QStringLiteral("LaTeX 文件 (*.tex)"), true);
}

void StepsWindow::Export(const QString& suffix, const QString& filter, bool latex) {
  if (!record_ || current_ < 0) return;
  std::optional<QString> chosen =
      dialogs_.GetExportFileName(this, QStringLiteral("单纯形表") + suffix, filter);
  // No value means that no file was chosen.
  if (!chosen) return;
  QString path = *chosen;
  // For HTML, "plan" becomes "plan.html", "plan.htm" stays as it is, and "plan.tex" becomes
  // "plan.tex.html".
  if (!path.endsWith(suffix, Qt::CaseInsensitive) &&
      !(suffix == QStringLiteral(".html") &&
        path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))) {
    path += suffix;
  }
  if (!fractions_) {
    WriteExport(path, latex, nullptr);
    return;
  }
  // -1 asks for the whole sequence, so the file is written only when the replay is through or cut;
  // a Refresh or close before that drops the export.
  WithReplay(-1,
             [this, path, latex](const ExactReplay& replay) { WriteExport(path, latex, &replay); });
}

void StepsWindow::WriteExport(const QString& path, bool latex, const ExactReplay* replay) {
  // The replay pointer alone picks the mode: null writes decimals.
  const NumberMode mode = replay ? NumberMode::kFraction : NumberMode::kDecimal;
  const std::string text = latex ? LatexStepsText(*record_, replay, mode, app_.Format)
                                 : HtmlStepsText(*record_, replay, mode, app_.Format);
  // Written whole to a temporary file and renamed: a failed export leaves
  // an earlier file of that name as it was.
  QSaveFile file(path);
  // The chain stops at the first failure, a short write included. Without commit, QSaveFile
  // discards its temporary file when it is destroyed.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) ==
                           static_cast<qint64>(text.size()) &&
                       file.commit();
  if (!written) dialogs_.Prompt(this, QStringLiteral("文件保存失败"));
}

}  // namespace tarnel
