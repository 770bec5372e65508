// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file dialogs as the window gets them: their settings, the names they
// remember, and the replace question.
#include "widgets/filedialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// Readable failures: names as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Runs `act` on the modal dialog once it is up, then closes it the way `act` chose.
template <class Dialog>
void WhenShown(const std::function<void(Dialog&)>& act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    act(*dialog);
  });
}

void Confirm(QFileDialog& dialog, const QString& name) {
  dialog.selectFile(name);
  static_cast<QDialog&>(dialog).accept();  // protected in QFileDialog
}

class FileDialogs : public ::testing::Test {
 protected:
  QtFileDialogs dialogs{QStringLiteral("Title")};
  QTemporaryDir dir;
};

TEST_F(FileDialogs, OpenDialogFiltersIntelHexStartsInTheWorkingFolderAndRemembersItsName) {
  const QString name = dir.filePath("typed, not existing.hex");
  QString objectName, startFolder;
  QStringList filters;
  bool opens = false;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    objectName = d.objectName();
    startFolder = d.directory().absolutePath();
    filters = d.nameFilters();
    opens = d.acceptMode() == QFileDialog::AcceptOpen;
    Confirm(d, name);
  });
  EXPECT_EQ(dialogs.OpenDialog1(nullptr), name);
  EXPECT_EQ(objectName, "OpenDialog1");
  EXPECT_TRUE(opens);
  EXPECT_EQ(startFolder, QDir::current().absolutePath());
  EXPECT_EQ(filters, (QStringList{"Intel HEX (*.hex *.ihx *.ihex)", "Все файлы (*)"}));

  // Opens on the remembered name; cancelling keeps it.
  QStringList preselected;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    preselected = d.selectedFiles();
    d.reject();
  });
  EXPECT_EQ(dialogs.OpenDialog1(nullptr), std::nullopt);
  EXPECT_EQ(preselected, QStringList{name});
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    preselected = d.selectedFiles();
    d.reject();
  });
  dialogs.OpenDialog1(nullptr);
  EXPECT_EQ(preselected, QStringList{name});
}

TEST_F(FileDialogs, SaveDialogFiltersHexAsksBeforeReplacingAndAddsNoExtension) {
  // A bare typed name comes back as a full one, in the working folder.
  const QString working = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString name = QDir(dir.path()).absoluteFilePath("chosen");
  QStringList filters;
  QString suffix = "unset";
  bool saves = false, confirms = false;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    filters = d.nameFilters();
    suffix = d.defaultSuffix();
    saves = d.acceptMode() == QFileDialog::AcceptSave;
    confirms = !d.testOption(QFileDialog::DontConfirmOverwrite);
    Confirm(d, "chosen");
  });
  const std::optional<QString> chosen = dialogs.SaveDialog1(nullptr);
  QDir::setCurrent(working);
  EXPECT_EQ(chosen, name);
  EXPECT_EQ(filters, QStringList{"*.hex"});
  EXPECT_EQ(suffix, "");
  EXPECT_TRUE(saves);
  EXPECT_TRUE(confirms);
  EXPECT_EQ(dialogs.SaveFileName(), name);

  // A stored name is the one it opens on next.
  dialogs.SetSaveFileName(name + ".hex");
  QStringList preselected;
  WhenShown<QFileDialog>([&](QFileDialog& d) {
    preselected = d.selectedFiles();
    d.reject();
  });
  EXPECT_EQ(dialogs.SaveDialog1(nullptr), std::nullopt);
  EXPECT_EQ(preselected, QStringList{name + ".hex"});
  EXPECT_EQ(dialogs.SaveFileName(), name + ".hex");
}

// Until a dialog remembers a name it opens in the start folder: the folder
// last used, or the working folder when that is unset or gone.
TEST_F(FileDialogs, DialogsWithoutANameOpenInTheStartFolder) {
  const QString gone = dir.filePath("gone");
  const struct {
    QString start, expected;
  } cases[] = {{dir.path(), dir.path()}, {gone, QDir::currentPath()}, {QString(), QDir::currentPath()}};
  for (const auto& c : cases) {
    QtFileDialogs fresh{QStringLiteral("Title")};
    fresh.SetStartFolder(c.start);
    for (bool open : {true, false}) {
      QString folder;
      WhenShown<QFileDialog>([&](QFileDialog& d) {
        folder = d.directory().absolutePath();
        d.reject();
      });
      open ? fresh.OpenDialog1(nullptr) : fresh.SaveDialog1(nullptr);
      EXPECT_EQ(folder, QDir(c.expected).absolutePath()) << c.start.toStdString() << (open ? " open" : " save");
    }
  }
}

TEST_F(FileDialogs, ReplaceQuestionNamesTheFileAndAnswersYesOrNo) {
  for (const bool yes : {false, true}) {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      buttons = box.standardButtons();
      box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.ConfirmReplace(nullptr, "/d/a.hex"), yes);
    EXPECT_EQ(title, "Title");
    EXPECT_TRUE(text.contains("/d/a.hex")) << text.toStdString();
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  }
}

}  // namespace
