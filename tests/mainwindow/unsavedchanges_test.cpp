// SPDX-License-Identifier: GPL-3.0-or-later
// No unsaved edit is lost without a question: closing the window, Read from
// file, Re-read file, Defaults and Empty ask first, and each answer does
// what it says.
#include <QDir>
#include <functional>

#include "mainwindow/safeguards_fixture.h"
#include "windowrules/errortext.h"

namespace {

using UnsavedChanges = Safeguarded;

// Crosses a table of triggers with a table of scripted answers, so that every pairing runs through
// one loop, which calls SetUp again for each. A trigger acts through Run, and WentOn then tells
// from the state left behind whether its action took place; an answer case prepares the window,
// scripts the boxes and states the outcome. Order matters: the edits are made first, then the
// recorded questions are cleared and the answers scripted, and the trigger runs last. The same
// triggers are later run after edits that leave nothing to save.
struct Trigger {
  const char* Name;
  std::function<void(UnsavedChanges&)> Run;
  std::function<bool(UnsavedChanges&)> WentOn;
};

// The edit puts 0x12 into byte 100, so finding SourceByte(100) or 0xFF there shows that the action
// itself ran. A new trigger needs a WentOn that is false while the edit still stands.
const Trigger kTriggers[] = {
    {"closing the window", [](UnsavedChanges& t) { t.w->close(); },
     [](UnsavedChanges& t) { return !t.w->isVisible(); }},
    {"Escape on the window",
     [](UnsavedChanges& t) {
       // With no widget focused, Escape is tried on the window itself and not on a control that
       // would take the key first. focusWidget() is null when nothing has the focus.
       if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
       QTest::keyClick(t.w, Qt::Key_Escape);
     },
     [](UnsavedChanges& t) { return !t.w->isVisible(); }},
    {"Read from file",
     [](UnsavedChanges& t) {
       // The one scripted answer is used up when the open dialog comes, so an empty queue means
       // that the action got that far, though no file is chosen.
       t.dialogs.OpenAnswers = {std::nullopt};
       t.w->btReadFromFile->click();
     },
     [](UnsavedChanges& t) { return t.dialogs.OpenAnswers.empty(); }},
    {"Re-read file", [](UnsavedChanges& t) { t.w->btReReadFromFile->click(); },
     [](UnsavedChanges& t) { return t.Byte(100) == SourceByte(100); }},
    {"Defaults", [](UnsavedChanges& t) { t.w->btDefaults->click(); },
     [](UnsavedChanges& t) { return t.Byte(100) == 0xFF; }},
    {"Empty", [](UnsavedChanges& t) { t.w->btEmpty->click(); },
     [](UnsavedChanges& t) { return !t.w->cbCurrentTableSet->isEnabled(); }},
};

// Byte 100 of a file written by the window, or -1.
int SavedByte100(const QString& path) {
  // -1 lies outside 0..255, so a missing or unreadable file can't match an expected byte.
  if (!QFile::exists(path)) return -1;
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(QFile::encodeName(path).toStdString());
  return img->Status == 0 ? img->Data[100] : -1;
}

struct AnswerCase {
  const char* Name;
  std::function<void(UnsavedChanges&)> Before;  // before the edits
  // Listed in the order of the questions, and exactly as many as are asked: the test fails if one
  // is left over.
  std::vector<MsgAnswer> Answers;
  const char* SaveAs;  // the save dialog's answer: nullptr none shown, "" cancelled
  bool OutOfRange;     // the edits also put the table out of range
  // False also means that the window stays open with the edit kept and still unsaved.
  bool GoesOn;
  const char* Written;  // the file that must hold the edit, "" for none
  bool ErrorBox;
};

const AnswerCase kAnswers[] = {
    {"Нет", [](UnsavedChanges&) {}, {MsgAnswer::No}, nullptr, false, true, "", false},
    {"Отмена", [](UnsavedChanges&) {}, {MsgAnswer::Cancel}, nullptr, false, false, "", false},
    {"Да, with a name remembered",
     [](UnsavedChanges& t) { t.WriteAs("saved.hex"); },
     {MsgAnswer::Yes},
     nullptr,
     false,
     true,
     "saved.hex",
     false},
    {"Да, without a name", [](UnsavedChanges&) {}, {MsgAnswer::Yes}, "new.hex", false, true, "new.hex", false},
    {"Да, its dialog cancelled", [](UnsavedChanges&) {}, {MsgAnswer::Yes}, "", false, false, "", false},
    {"Да, its write failing",
     [](UnsavedChanges& t) {
       // The folder exists for the first write, so the name is remembered, and is gone for the
       // second, which then fails without a dialog. In the next case the first write fails
       // already, no name is remembered, and "Да" brings up the dialog.
       QDir(t.files.path()).mkdir("gone");
       t.WriteAs("gone/saved.hex");
       QDir(t.files.filePath("gone")).removeRecursively();
     },
     {MsgAnswer::Yes},
     nullptr,
     false,
     false,
     "",
     true},
    {"Да, after the only write, to a new name, failed: the dialog again",
     [](UnsavedChanges& t) { t.WriteAs("missing/saved.hex"); },
     {MsgAnswer::Yes},
     "new.hex",
     false,
     true,
     "new.hex",
     false},
    {"Да, then Нет to a setting out of range",
     [](UnsavedChanges& t) { t.WriteAs("saved.hex"); },
     {MsgAnswer::Yes, MsgAnswer::No},
     nullptr,
     true,
     false,
     "",
     false},
};

TEST_F(UnsavedChanges, EachTriggerAsksAndEachAnswerDoesWhatItSays) {
  for (const Trigger& trigger : kTriggers) {
    for (const AnswerCase& a : kAnswers) {
      SCOPED_TRACE(std::string(trigger.Name) + ", " + a.Name);
      SetUp();
      Read();
      a.Before(*this);
      TypeIntoCell(100, "12");
      // The table setting may be 0..2, so 07 brings a second question after "Да"; "Нет" to it
      // stops the write and with it the trigger's action.
      if (a.OutOfRange) TypeIntoCell(10, "07");
      app.Boxes.Asked.clear();
      app.Boxes.Answers.assign(a.Answers.begin(), a.Answers.end());
      dialogs.SaveAnswers.clear();
      // The first character tells "" from a name: nullptr scripts nothing, "" queues a celled
      // dialog as nullopt, and "new.hex" queues its full path.
      if (a.SaveAs) dialogs.SaveAnswers.push_back(*a.SaveAs ? std::optional<QString>(Path(a.SaveAs)) : std::nullopt);
      // Before may have shown error boxes and save dialogs of its own, as the write to
      // missing/saved.hex does, so only what is added from here on counts.
      const std::size_t shownBefore = app.Boxes.Shown.size();
      const std::size_t saveDialogs = dialogs.SaveShownWith.size();

      trigger.Run(*this);

      ASSERT_GE(app.Boxes.Asked.size(), 1u);
      EXPECT_EQ(app.Boxes.Asked[0].Text, QString("Изменения не записаны в файл. Записать их?"));
      EXPECT_EQ(trigger.WentOn(*this), a.GoesOn);
      if (*a.Written) {
        EXPECT_EQ(SavedByte100(Path(a.Written)), 0x12) << a.Written;
      }
      EXPECT_EQ(dialogs.SaveShownWith.size() - saveDialogs, a.SaveAs ? 1u : 0u) << "save dialogs shown";
      EXPECT_EQ(app.Boxes.Shown.size() > shownBefore, a.ErrorBox) << app.ShownTexts();
      if (!a.GoesOn) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Byte(100), 0x12) << "the edit is kept";
        EXPECT_TRUE(w->HasUnsavedChanges());
      }
      EXPECT_TRUE(app.Boxes.Answers.empty()) << "every scripted answer was asked for";
    }
  }
}

TEST_F(UnsavedChanges, TheQuestionIsTitledAndDefaultsToYes) {
  Read();
  TypeIntoCell(100, "12");
  app.Boxes.Answers = {MsgAnswer::Cancel};
  w->btDefaults->click();
  ASSERT_EQ(app.Boxes.Asked.size(), 1u);
  const MsgQuestion& q = app.Boxes.Asked[0];
  EXPECT_EQ(q.Title, QString::fromUtf8(kApplicationTitle));
  EXPECT_EQ(q.Buttons, (std::vector<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}));
  EXPECT_EQ(q.Default, MsgAnswer::Yes);
  // Dismissing the box must count as Cancel, the answer that neither writes nor discards.
  EXPECT_EQ(q.EscapeAnswer, MsgAnswer::Cancel);
}

TEST_F(UnsavedChanges, NothingUnsavedAsksNothing) {
  EXPECT_TRUE(app.Boxes.Asked.empty()) << "the Defaults of the start";
  const std::function<void(UnsavedChanges&)> edits[] = {
      [](UnsavedChanges&) {},
      [](UnsavedChanges& t) {
        t.TypeIntoCell(100, "12");
        // 79 is what the file holds at byte 100, so the image equals the file again although two
        // edits were made.
        t.TypeIntoCell(100, "79");
      },  // typed back
      [](UnsavedChanges& t) {
        t.TypeIntoCell(100, "12");
        t.Undo();
      },
      [](UnsavedChanges& t) {
        t.TypeIntoCell(100, "12");
        t.WriteAs("saved.hex");
      },
  };
  for (const Trigger& trigger : kTriggers) {
    for (const auto& edit : edits) {
      SCOPED_TRACE(trigger.Name);
      SetUp();
      Read();
      edit(*this);
      app.Boxes.Asked.clear();
      trigger.Run(*this);
      EXPECT_TRUE(app.Boxes.Asked.empty());
      EXPECT_TRUE(trigger.WentOn(*this));
    }
  }
}

}  // namespace
