// The real Qt dialogs behind the Dialogs seam, as the user sees them: the
// save question's line break, the model-file type in the file dialogs, and
// the toolbar pictures at a high pixel density.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "MainWindowFixture.h"
#include "ModalWatch.h"
#include "ui/main/Pictures.h"
#include "ui/platform/dialogs/QtDialogs.h"

namespace tarnel::testing {
namespace {

// The message carries a line feed and a carriage return between its two
// sentences; the box draws one line break there, not an empty line.
TEST(QtDialogsTest, SaveQuestionDrawsOneLineBreak) {
  const QString message = QStringLiteral("/tmp/a.lpd 文件中的模型已经改动。\n\r想保存文件吗？");
  EXPECT_EQ(MessageBoxText(message),
            QStringLiteral("/tmp/a.lpd 文件中的模型已经改动。\n想保存文件吗？"));

  QtDialogs dialogs;
  QString drawn;
  ModalWatch watch([&drawn](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      drawn = label->text();
    }
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(dialogs.AskYesNoCancel(nullptr, message), SaveAnswer::kCancel);
  EXPECT_TRUE(watch.Acted());
  EXPECT_EQ(drawn, QStringLiteral("/tmp/a.lpd 文件中的模型已经改动。\n想保存文件吗？"));
}

// The type column of the open dialog names model files and folders in
// Chinese; the filter text stays as it is.
TEST(QtDialogsTest, FileDialogDescribesModelFilesAndFolders) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  QFile file(dir.filePath(QStringLiteral("m.lpd")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  QtDialogs dialogs;
  QString file_type;
  QString folder_type;
  QStringList filters;
  ModalWatch watch([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // The model gathers the file details on its own thread.
    const auto type_of = [model, &dir](const char* name) {
      return model->index(dir.filePath(QString::fromLatin1(name)), 2).data().toString();
    };
    (void)QTest::qWaitFor([&] { return !type_of("m.lpd").isEmpty() && !type_of("sub").isEmpty(); },
                          3000);
    file_type = type_of("m.lpd");
    folder_type = type_of("sub");
    dialog->reject();
  });
  EXPECT_FALSE(dialogs.GetOpenFileName(nullptr, dir.path() + QLatin1Char('/'), QString()));
  EXPECT_TRUE(watch.Acted());
  EXPECT_EQ(filters, QStringList{QStringLiteral("LP Files (*.lpd)")});
  EXPECT_EQ(file_type, QStringLiteral("LP 模型文件"));
  EXPECT_EQ(folder_type, QStringLiteral("文件夹"));
}

// The import and model-export dialogs are titled by their commands, not by
// the dialog's kind ("打开", "另存为").
TEST(QtDialogsTest, InterchangeDialogsAreTitledByTheirCommands) {
  QtDialogs dialogs;
  QString title;
  {
    ModalWatch watch([&title](QWidget* modal) {
      title = modal->windowTitle();
      qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(dialogs.GetImportFileName(nullptr, QDir::tempPath()));
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(title, QStringLiteral("导入"));
  }
  {
    ModalWatch watch([&title](QWidget* modal) {
      title = modal->windowTitle();
      qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(dialogs.GetModelExportFileName(nullptr, QDir::tempPath(), QStringLiteral("m")));
    EXPECT_TRUE(watch.Acted());
    EXPECT_EQ(title, QStringLiteral("导出模型"));
  }
}

// At 144 and 192 DPI each toolbar picture is drawn on 24 or 32 device pixels.
TEST(PicturesTest, ToolPicturesAreDrawnForThePixelRatio) {
  for (const ToolPicture picture :
       {ToolPicture::kNew, ToolPicture::kOpen, ToolPicture::kSave, ToolPicture::kEdit}) {
    const QIcon icon = ToolPictureIcon(picture);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
      SCOPED_TRACE(ratio);
      const QPixmap shown = icon.pixmap(QSize(16, 16), ratio);
      const int side = static_cast<int>(16 * ratio);
      EXPECT_EQ(shown.size(), QSize(side, side));
      EXPECT_EQ(shown.toImage(), ToolPicturePixmap(picture, ratio).toImage());
    }
  }
  const QPixmap icon = ProgramIconPixmap(32, 2.0);
  EXPECT_EQ(icon.size(), QSize(64, 64));
  EXPECT_EQ(icon.devicePixelRatio(), 2.0);
}

}  // namespace
}  // namespace tarnel::testing
