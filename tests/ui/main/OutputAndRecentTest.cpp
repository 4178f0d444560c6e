// Opening a model file named at start, dropped on the window or picked from
// the recent files, and the report printed, exported as PDF and as text.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "ui/output/ReportBreaks.h"

namespace tarnel::testing {
namespace {

class OutputAndRecentTest : public MainWindowTest {
 protected:
  // The paths the recent-files menu offers, in menu order.
  QStringList RecentPaths() {
    auto* menu = Find<QMenu>(kMenuRecent);
    emit menu->aboutToShow();  // as when the user opens it
    QStringList paths;
    for (QAction* item : menu->actions()) paths << item->data().toString();
    return paths;
  }

  void TriggerRecent(int number) {
    auto* menu = Find<QMenu>(kMenuRecent);
    emit menu->aboutToShow();
    menu->findChild<QAction*>(QString::fromLatin1(kMenuRecentFilePattern).arg(number))->trigger();
    QCoreApplication::processEvents();  // the open runs after the menu closed
  }

  // Drags a file over the window and drops it; true when the window took it.
  bool DropFile(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint where(100, 100);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form_.get(), &drop);
    QCoreApplication::processEvents();
    return drop.isAccepted();
  }

  // Output of pdftotext with these options, or nothing without the tool.
  static std::optional<QString> PdfToText(const QString& pdf, const QStringList& options) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess run;
    run.start(tool, options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!run.waitForFinished(30000) || run.exitCode() != 0) return QString();
    return QString::fromUtf8(run.readAllStandardOutput());
  }

  static std::optional<QString> PdfText(const QString& pdf) {
    return PdfToText(pdf, {QStringLiteral("-layout")});
  }

  // The cells a text takes in the report font: two for a Chinese character.
  static int Cells(const QString& text) {
    int cells = 0;
    for (const QChar c : text) cells += c.unicode() < 0x80 ? 1 : 2;
    return cells;
  }

  // The rows of every page rebuilt from where each word stands: a word
  // starting k cells from the left margin starts at column k. So the rows
  // equal the report's lines only when the PDF keeps its columns.
  static std::optional<QStringList> PdfRows(const QString& pdf) {
    const std::optional<QString> html = PdfToText(pdf, {QStringLiteral("-bbox")});
    if (!html) return std::nullopt;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="[-0-9.]+">([^<]*)</word>)re"));
    QStringList rows;
    double margin = 0;
    double cell = 0;
    for (const QString& page : html->split(QStringLiteral("<page"), Qt::SkipEmptyParts)) {
      struct Word {
        double x, y, right;
        QString text;
      };
      std::vector<Word> words;
      for (auto it = word.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(4);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back(
            {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), text});
      }
      if (words.empty()) continue;
      // The first word of the first page starts at the margin (the report
      // starts at column 0); its width gives the cell.
      if (cell == 0) {
        margin = words.front().x;
        cell = (words.front().right - words.front().x) / Cells(words.front().text);
      }
      double row_y = words.front().y;
      QString row;
      for (const Word& w : words) {
        if (std::abs(w.y - row_y) > cell / 4) {
          rows << row;
          row.clear();
          row_y = w.y;
        }
        const int column = static_cast<int>(std::lround((w.x - margin) / cell));
        row += QString(std::max(0, column - Cells(row)), QLatin1Char(' ')) + w.text;
      }
      rows << row;
    }
    return rows;
  }

  // A model whose report fills several pages and whose objective line is far
  // wider than a page.
  static SampleModel LongSample() {
    SampleModel m = MaxSample();
    ModelStore& s = m.Store;
    s.VarCount = 40;
    s.ConsCount = 150;
    AllocModel(s);
    for (int j = 0; j < s.VarCount; ++j) {
      // Long numbers: a line broken inside one would show part of it.
      s.CostVec[j] = 1000 + j + 0.20302030718483;
      s.VarSign[j] = ">=0";
      // Only the first eight variables appear in the constraints, so those
      // lines fit the page.
      for (int i = 0; i < s.ConsCount; ++i) {
        s.CoefMatrix[j][i] = j >= 8 || (i + j) % 3 == 0 ? 0 : (j % 2 == 0 ? 2.5 : -1);
      }
    }
    for (int i = 0; i < s.ConsCount; ++i) {
      s.RhsVec[i] = 10 + i;
      s.ConsType[i] = "<=";
    }
    return m;
  }
};

TEST_F(OutputAndRecentTest, OpenFileReadsLikeOpenAndADamagedFileChangesNothing) {
  const QString good = WriteSample(QStringLiteral("good.lpd"), MinSample());
  const QString bad = WriteBytes(QStringLiteral("bad.lpd"), QByteArray("too short"));
  const WindowState start = State();

  form_->OpenFile(bad);
  ASSERT_EQ(dialogs_.Kinds(), std::vector<DialogKind>({DialogKind::kPrompt}));
  EXPECT_EQ(dialogs_.Calls[0].Text, QStringLiteral("该文件已被非法改动"));
  ExpectSameState(start, State());
  EXPECT_TRUE(RecentPaths().isEmpty());

  // A relative name is taken from the working directory.
  const QString saved_dir = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  form_->OpenFile(QStringLiteral("good.lpd"));
  QDir::setCurrent(saved_dir);
  EXPECT_EQ(dialogs_.Calls.size(), 1u);
  EXPECT_EQ(MemoLines(), MinSample().ReportLines);
  EXPECT_EQ(form_->ProjectPath, good);
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Tarnel-good.lpd"));
  const WindowState s = State();
  EXPECT_FALSE(s.ModelChanged);
  EXPECT_TRUE(s.HaveModel);
  ExpectSavingEnabled(s, true);
  EXPECT_EQ(RecentPaths(), QStringList({good}));
}

TEST_F(OutputAndRecentTest, OpenFileAsksFirstWhenTheModelIsUnsaved) {
  const QString good = WriteSample(QStringLiteral("good.lpd"), MinSample());
  MakeUntitledModel(MaxSample());
  const WindowState before = State();
  dialogs_.YesNoCancelAnswers = {SaveAnswer::kCancel, SaveAnswer::kNo};
  form_->OpenFile(good);
  ExpectSameState(before, State());
  form_->OpenFile(good);
  EXPECT_EQ(dialogs_.Kinds(),
            std::vector<DialogKind>({DialogKind::kAskYesNoCancel, DialogKind::kAskYesNoCancel}));
  EXPECT_EQ(MemoLines(), MinSample().ReportLines);
}

TEST_F(OutputAndRecentTest, RecentFilesMostRecentFirstAtMostEightWithoutMissingOnes) {
  auto* menu = Find<QMenu>(kMenuRecent);
  EXPECT_EQ(menu->title(), QStringLiteral("最近打开的文件"));
  EXPECT_FALSE(menu->menuAction()->isEnabled());  // nothing yet

  QStringList paths;
  for (int k = 0; k < 10; ++k) {
    paths << WriteSample(QStringLiteral("m%1.lpd").arg(k), MaxSample());
    OpenThroughMenu(paths.last());
  }
  // Newest first, cut at eight.
  QStringList expected;
  for (int k = 9; k >= 2; --k) expected << paths[k];
  EXPECT_EQ(RecentPaths(), expected);
  EXPECT_TRUE(menu->menuAction()->isEnabled());
  EXPECT_EQ(menu->actions().constFirst()->text(), QStringLiteral("1 ") + paths[9]);

  // Opening an older one again moves it to the front; a saved file counts too.
  OpenThroughMenu(paths[5]);
  const QString saved = PathIn(QStringLiteral("saved as.lpd"));
  dialogs_.SaveAnswers.push_back(saved);
  Trigger(kMenuSaveAs);
  expected = {saved, paths[5], paths[9], paths[8], paths[7], paths[6], paths[4], paths[3]};
  EXPECT_EQ(RecentPaths(), expected);

  // A file deleted meanwhile is dropped, from the settings as well.
  ASSERT_TRUE(QFile::remove(paths[9]));
  expected.removeAll(paths[9]);
  EXPECT_EQ(RecentPaths(), expected);
  EXPECT_EQ(RecentFiles().Existing(), expected);

  // The list lives in the settings: a new window offers the same files.
  TForm1 second(app_, dialogs_);
  auto* second_menu = second.findChild<QMenu*>(QString::fromLatin1(kMenuRecent));
  ASSERT_EQ(second_menu->actions().size(), expected.size());
  EXPECT_EQ(second_menu->actions().constFirst()->data().toString(), saved);
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(OutputAndRecentTest, RecentEntryOpensThroughTheSaveQuestion) {
  const QString a = WriteSample(QStringLiteral("a.lpd"), MinSample());
  const QString b = WriteSample(QStringLiteral("b.lpd"), MaxSample());
  OpenThroughMenu(a);
  OpenThroughMenu(b);
  ASSERT_EQ(RecentPaths(), QStringList({b, a}));

  // Unchanged project: no question.
  TriggerRecent(2);
  EXPECT_EQ(form_->ProjectPath, a);
  EXPECT_EQ(MemoLines(), MinSample().ReportLines);

  // A changed model: Cancel keeps everything, No opens.
  MakeUntitledModel(MaxSample());
  const WindowState before = State();
  dialogs_.YesNoCancelAnswers = {SaveAnswer::kCancel};
  TriggerRecent(2);
  ExpectSameState(before, State());
  dialogs_.YesNoCancelAnswers = {SaveAnswer::kNo};
  TriggerRecent(2);
  EXPECT_EQ(form_->ProjectPath, b);
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(OutputAndRecentTest, RecentEntryThatCannotBeReadIsReportedAndDropped) {
  const QString a = WriteSample(QStringLiteral("a.lpd"), MinSample());
  const QString b = WriteSample(QStringLiteral("b.lpd"), MaxSample());
  OpenThroughMenu(a);
  OpenThroughMenu(b);
  // Damaged after it was opened: the read fails, nothing changes.
  WriteBytes(QStringLiteral("a.lpd"), QByteArray(30, '\xff'));
  const WindowState before = State();
  TriggerRecent(2);
  ExpectSameState(before, State());
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kPrompt).size(), 1u);
  EXPECT_EQ(dialogs_.Calls.back().Text, QStringLiteral("该文件已被非法改动"));
  EXPECT_EQ(RecentPaths(), QStringList({b}));
}

TEST_F(OutputAndRecentTest, DroppedModelFileOpensOtherFilesAreRefused) {
  const QString model = WriteSample(QStringLiteral("dropped.lpd"), MinSample());
  const QString text = WriteBytes(QStringLiteral("notes.txt"), QByteArray("x"));
  EXPECT_FALSE(DropFile(text));
  EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("当前无模型"));

  MakeUntitledModel(MaxSample());
  dialogs_.YesNoCancelAnswers = {SaveAnswer::kCancel};
  EXPECT_TRUE(DropFile(model));
  EXPECT_EQ(MemoLines(), MaxSample().ReportLines);  // Cancel: the model stays
  dialogs_.YesNoCancelAnswers = {SaveAnswer::kNo};
  EXPECT_TRUE(DropFile(model));
  EXPECT_EQ(MemoLines(), MinSample().ReportLines);
  EXPECT_EQ(form_->ProjectPath, model);
  EXPECT_EQ(dialogs_.Kinds(),
            std::vector<DialogKind>({DialogKind::kAskYesNoCancel, DialogKind::kAskYesNoCancel}));
}

TEST_F(OutputAndRecentTest, OutputItemsNeedAReport) {
  struct Item {
    const char* name;
    QString caption;
  };
  const Item items[] = {
      {.name = kMenuPrint, .caption = QStringLiteral("打印…")},
      {.name = kMenuExportPdf, .caption = QStringLiteral("导出为PDF…")},
      {.name = kMenuExportText, .caption = QStringLiteral("导出为文本…")},
  };
  auto* project = Find<QMenu>(kMenuProject);
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    auto* action = Find<QAction>(item.name);
    EXPECT_EQ(action->text(), item.caption);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(project->actions().contains(action));
  }
  OpenThroughMenu(WriteSample(QStringLiteral("m.lpd"), MaxSample()));
  for (const Item& item : items) EXPECT_TRUE(Find<QAction>(item.name)->isEnabled()) << item.name;
}

TEST_F(OutputAndRecentTest, TextExportWritesTheReportLinesInUtf8) {
  const QString model = WriteSample(QStringLiteral("min model.lpd"), MinSample());
  OpenThroughMenu(model);
  const QString out = PathIn(QStringLiteral("报告.txt"));
  dialogs_.ReportExportAnswers = {std::nullopt, out};
  Trigger(kMenuExportText);  // cancelled: nothing written
  EXPECT_FALSE(QFile::exists(out));
  Trigger(kMenuExportText);
  ASSERT_EQ(dialogs_.Exports.size(), 2u);
  const ExportCall& call = dialogs_.Exports[1];
  EXPECT_EQ(call.Title, QStringLiteral("导出为文本"));
  EXPECT_EQ(call.Filter, QStringLiteral("文本文件 (*.txt)"));
  EXPECT_EQ(call.Suggested, PathIn(QStringLiteral("min model.txt")));
  EXPECT_EQ(call.Suffix, QStringLiteral("txt"));
  EXPECT_EQ(ReadBytes(out), (MinSample().ReportLines.join(QLatin1Char('\n')) + "\n").toUtf8());

  // A file that cannot be written is reported.
  dialogs_.ReportExportAnswers = {PathIn(QStringLiteral("no such dir/r.txt"))};
  Trigger(kMenuExportText);
  EXPECT_EQ(dialogs_.Calls.back().Kind, DialogKind::kPrompt);
  EXPECT_EQ(dialogs_.Calls.back().Text, QStringLiteral("文件保存失败"));
}

TEST_F(OutputAndRecentTest, PdfExportShowsEveryLineInColumnsWithPageNumbers) {
  MakeUntitledModel(LongSample());
  const QStringList report = MemoLines();
  const QString out = PathIn(QStringLiteral("report.pdf"));
  dialogs_.ReportExportAnswers = {out};
  Trigger(kMenuExportPdf);
  ASSERT_EQ(dialogs_.Exports.size(), 1u);
  const ExportCall& call = dialogs_.Exports[0];
  EXPECT_EQ(call.Title, QStringLiteral("导出为PDF"));
  EXPECT_EQ(call.Filter, QStringLiteral("PDF 文件 (*.pdf)"));
  EXPECT_EQ(call.Suggested.toStdString(),
            (StartPath() + QStringLiteral("无工程名.pdf")).toStdString());
  EXPECT_EQ(call.Suffix, QStringLiteral("pdf"));
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kPrompt).size(), 0u);
  ASSERT_TRUE(ReadBytes(out).startsWith("%PDF"));

  const std::optional<QString> text = PdfText(out);
  const std::optional<QStringList> rows = PdfRows(out);
  if (!text || !rows) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  // 150 constraint lines at 9 points: three A4 pages, each numbered.
  for (int page = 1; page <= 3; ++page) {
    EXPECT_TRUE(text->contains(QStringLiteral("第 %1 页，共 3 页").arg(page))) << page;
  }
  // Every line stands in its own rows, its terms in exactly the report's
  // columns; a line wider than the page (the objective, the sign line, the
  // result) goes on in the next rows, nothing cut.
  QStringList body;
  for (const QString& row : *rows) {
    if (!row.contains(QStringLiteral("页，共"))) body << row;
  }
  QStringList rebuilt;
  int wrapped = 0;
  for (qsizetype r = 0; r < body.size();) {
    QString line = body.at(r++);
    while (r < body.size() && rebuilt.size() < report.size() &&
           line.size() < report.at(rebuilt.size()).size()) {
      const qsizetype join = line.size();
      line += body.at(r++);
      ++wrapped;
      // Lines go on between terms, never inside a number or a name.
      EXPECT_TRUE(ReportBreakBefore(line, join))
          << line.left(join).right(12).toStdString() << " | " << line.mid(join, 12).toStdString();
    }
    rebuilt << line;
  }
  EXPECT_GE(wrapped, 3);
  EXPECT_EQ(rebuilt.join(QLatin1Char('\n')).toStdString(),
            report.join(QLatin1Char('\n')).toStdString());
}

TEST_F(OutputAndRecentTest, PrintShowsThePreviewOfTheReport) {
  OpenThroughMenu(WriteSample(QStringLiteral("m.lpd"), MaxSample()));
  Trigger(kMenuPrint);
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kPrintPreview).size(), 1u);
  ASSERT_TRUE(dialogs_.LastPrint);
  // What the preview would print, sent to a PDF printer.
  const QString out = PathIn(QStringLiteral("printed.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    dialogs_.LastPrint(printer);
  }
  ASSERT_TRUE(ReadBytes(out).startsWith("%PDF"));
  const std::optional<QString> text = PdfText(out);
  if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  for (const QString& line : MaxSample().ReportLines) {
    EXPECT_TRUE(text->contains(line.trimmed())) << line.toStdString();
  }
  EXPECT_TRUE(text->contains(QStringLiteral("第 1 页，共 1 页")));
}

}  // namespace
}  // namespace tarnel::testing
