// "导入…" and "导出模型…" in the "工程" menu: where they stand, an import as a
// new untitled model behind the save question, the notes and refusals shown,
// and an export that writes the current model and changes nothing else.
#include <QMenu>

#include "MainWindowFixture.h"
#include "ObjectNames.h"
#include "core/interchange/ModelImport.h"

namespace tarnel::testing {
namespace {

// Gathers the text of each prompt since the test began, in call order. Comparing the whole list
// therefore also catches an unexpected extra message, but a later check in the same test still
// sees the earlier prompts.
QStringList PromptTexts(const ScriptedDialogs& dialogs) {
  QStringList texts;
  for (const DialogCall& call : dialogs.CallsOf(DialogKind::kPrompt)) texts << call.Text;
  return texts;
}

TEST_F(MainWindowTest, InterchangeItemsFollowTheProjectItemsAfterASeparator) {
  const QList<QAction*> items = Find<QMenu>(kMenuProject)->actions();
  // Stops here on a shorter menu, because the checks below index up to items[6].
  ASSERT_GE(items.size(), 7);
  QStringList names;
  for (int k = 0; k < 4; ++k) names << items[k]->objectName();
  EXPECT_EQ(names, QStringList({kMenuNew, kMenuOpen, kMenuSave, kMenuSaveAs}))
      << "the original items stay first";
  EXPECT_TRUE(items[4]->isSeparator());
  EXPECT_EQ(items[5]->text(), QStringLiteral("导入…"));
  EXPECT_EQ(items[6]->text(), QStringLiteral("导出模型…"));
  EXPECT_TRUE(items[5]->isEnabled());
  EXPECT_FALSE(items[6]->isEnabled()) << "nothing to export before a model exists";
}

TEST_F(MainWindowTest, ImportShowsTheModelUnsolvedAsANewUntitledProject) {
  // In the expected memo x and y become X1 and X2. The file has three constraints, so the bound y
  // <= 100 becomes the fourth row, X2<=100, and the prompt must report that addition.
  const QString path = WriteBytes(QStringLiteral("demo.lp"),
                                  "max\n obj: 3 x + 5 y\nst\n a: x <= 4\n b: 2 y <= 12\n"
                                  " c: 3 x + 2 y <= 18\nbounds\n y <= 100\nend\n");
  dialogs_.ImportAnswers.push_back(path);
  Trigger(kMenuImport);
  EXPECT_EQ(MemoLines(), QStringList({"数学模型：MaxZ=3X1+5X2", "            X1    <=4",
                                      "               2X2<=12", "           3X1+2X2<=18",
                                      "                X2<=100", "          X1，X2>=0"}));
  EXPECT_EQ(PromptTexts(dialogs_), QStringList({"导入时作了以下改写：\n"
                                                "变量“y”（X2）有上界 100，另加约束4：X2 <= 100"}));
  EXPECT_EQ(form_->ProjectName, QStringLiteral("无工程名"));
  EXPECT_TRUE(app_.Flags.HaveModel);
  EXPECT_TRUE(app_.Flags.Untitled);
  EXPECT_TRUE(app_.Flags.ModelChanged);
  // An import does not solve: the expected memo above ends at the sign line, with no result line.
  EXPECT_EQ(app_.Solver.SolveState, kNotSolved);
  ExpectSavingEnabled(State(), true);
  EXPECT_TRUE(Find<QAction>(kMenuExportModel)->isEnabled());
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(MainWindowTest, ImportAsksBeforeDroppingTheModelAndCancelKeepsIt) {
  MakeUntitledModel(MaxSample());
  const WindowState before = State();
  // Cancel is the only answer queued. The import dialog must not open, so it gets none.
  dialogs_.YesNoCancelAnswers.push_back(SaveAnswer::kCancel);
  Trigger(kMenuImport);
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kAskYesNoCancel).size(), 1u);
  EXPECT_TRUE(dialogs_.CallsOf(DialogKind::kImport).empty());
  ExpectSameState(before, State());
}

TEST_F(MainWindowTest, RefusedImportSaysWhyAndChangesNothing) {
  // A model just opened from a file is neither changed nor untitled, so the import below needs no
  // answer to a save question.
  OpenThroughMenu(WriteSample(QStringLiteral("max.lpd"), MaxSample()));
  const WindowState before = State();
  // The fifth line, "x obj 1 c9 2", uses a row c9 that the ROWS section never declares, hence the
  // line number and name in the expected message.
  const QString bad =
      WriteBytes(QStringLiteral("bad.mps"), "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1 c9 2\nENDATA\n");
  dialogs_.ImportAnswers.push_back(bad);
  Trigger(kMenuImport);
  EXPECT_EQ(PromptTexts(dialogs_), QStringList({"无法导入该文件：第 5 行：找不到行“c9”"}));
  ExpectSameState(before, State());
}

TEST_F(MainWindowTest, ExportWritesTheCurrentModelAndChangesNothing) {
  // This sample has an equality row, a free variable and negative and fractional coefficients, so
  // the read-back below covers more than plain <= rows.
  OpenThroughMenu(WriteSample(QStringLiteral("min.lpd"), MinSample()));
  const WindowState before = State();
  const QString out = PathIn(QStringLiteral("min.mps"));
  dialogs_.ModelExportAnswers.push_back(out);
  Trigger(kMenuExportModel);
  EXPECT_TRUE(PromptTexts(dialogs_).isEmpty());
  // The snapshot includes the project name, path and flags, so an export must not take over as the
  // project's file or count as a save.
  ExpectSameState(before, State());
  ASSERT_EQ(dialogs_.CallsOf(DialogKind::kModelExport).size(), 1u);
  // The dialog is offered the project name "min.lpd" without its extension.
  EXPECT_EQ(dialogs_.CallsOf(DialogKind::kModelExport)[0].FileName, QStringLiteral("min"));
  // Reading the file back compares the model's values rather than the exact text layout.
  const ImportResult back =
      ImportModel(QFile::encodeName(out).toStdString(), ModelFileKind::kFreeMps);
  ASSERT_TRUE(back.Ok) << back.Reason;
  EXPECT_EQ(back.Store.CostVec, MinSample().Store.CostVec);
  EXPECT_EQ(back.Store.CoefMatrix, MinSample().Store.CoefMatrix);
  EXPECT_EQ(back.Store.VarSign, MinSample().Store.VarSign);

  // The missing directory makes the write fail. The first export prompted nothing, so the list
  // holds just this message.
  dialogs_.ModelExportAnswers.push_back(PathIn(QStringLiteral("no/such/dir/x.lp")));
  Trigger(kMenuExportModel);
  EXPECT_EQ(PromptTexts(dialogs_), QStringList({"文件保存失败"}));
}

}  // namespace
}  // namespace tarnel::testing
