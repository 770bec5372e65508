// SPDX-License-Identifier: GPL-3.0-or-later
// A write puts the image shown into the file the user means: Rewrite asks
// before it writes an image that came from elsewhere over the file it
// remembers, a failed Defaults leaves the image shown alone, and the range
// question speaks only of settings the write puts into the file.
#include <QDir>

#include "mainwindow/safeguards_fixture.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

using ShownImage = Safeguarded;

QString RewriteQuestion(const QString& target, const QString& shown) {
  return "Показан образ " + shown + ", а не из файла " + target + ". Перезаписать файл " + target + " этим образом?";
}

// How the image shown comes to differ from the file Rewrite would write.
struct OriginCase {
  const char* Name;
  std::function<void(ShownImage&)> Act;
  QString Shown;  // how the question names the image shown; empty: no question
};

TEST_F(ShownImage, RewriteAsksBeforeItWritesAnImageFromElsewhere) {
  const OriginCase cases[] = {
      {"another file read", [](ShownImage& t) { t.Read("car2.hex"); }, "из файла %2"},
      {"Defaults", [](ShownImage& t) { t.w->btDefaults->click(); }, "«По умолчанию»"},
      {"Empty", [](ShownImage& t) { t.w->btEmpty->click(); }, "«Пустой»"},
      {"the written file read again", [](ShownImage& t) { t.Read("car1.hex"); }, ""},
      {"a failed read of another file",
       [](ShownImage& t) {
         WriteFile(t.Path("bad.hex"), ":zz\r\n");
         t.dialogs.OpenAnswers.push_back(t.Path("bad.hex"));
         t.w->btReadFromFile->click();
       },
       ""},
  };
  for (const OriginCase& c : cases) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
      SCOPED_TRACE(std::string(c.Name) + (answer == MsgAnswer::Yes ? ", Да" : ", Нет"));
      SetUp();
      QFile::remove(Path("car1.hex"));  // an earlier case may have written another image there
      Read("car1.hex");
      TypeIntoCell(100, "12");
      WriteAs("car1.hex");
      app.Boxes.Answers = {MsgAnswer::No};  // Defaults and Empty ask about nothing unsaved
      c.Act(*this);
      TypeIntoCell(101, "34");
      const QByteArray before = ReadAll(Path("car1.hex"));
      app.Boxes.Asked.clear();
      // Empty's image is out of range: "Да" is asked that question too.
      app.Boxes.Answers = {answer, answer};
      QTest::keyClick(w->dg1, Qt::Key_S, Qt::ControlModifier);
      if (c.Shown.isEmpty()) {
        EXPECT_TRUE(app.Boxes.Asked.empty()) << app.Boxes.Asked[0].Text.toStdString();
        EXPECT_NE(ReadAll(Path("car1.hex")), before);
        break;
      }
      ASSERT_FALSE(app.Boxes.Asked.empty());
      EXPECT_EQ(app.Boxes.Asked.size(), answer == MsgAnswer::No ? 1u : c.Shown == "«Пустой»" ? 2u : 1u);
      const MsgQuestion& q = app.Boxes.Asked[0];
      EXPECT_EQ(q.Text, RewriteQuestion(Path("car1.hex"), QString(c.Shown).replace("%2", Path("car2.hex"))));
      EXPECT_EQ(q.Default, MsgAnswer::No);
      EXPECT_EQ(q.Buttons, (std::vector<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No}));
      EXPECT_EQ(ReadAll(Path("car1.hex")) != before, answer == MsgAnswer::Yes);
      EXPECT_EQ(w->HasUnsavedChanges(), answer == MsgAnswer::No);
    }
  }
}

TEST_F(ShownImage, AFailedDefaultsChangesNothing) {
  Read();
  TypeIntoCell(100, "12");
  WriteAs("unit.hex");
  const QString defaults = app.DefaultsFile();
  ASSERT_TRUE(QFile::remove(defaults));
  ASSERT_TRUE(QDir().mkdir(defaults));  // a folder where the file should be
  const QString shownName = w->sb1->PanelText(0);
  const QString ss = w->edSS->text();
  w->btDefaults->click();
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << "the error box";
  EXPECT_EQ(w->Document.Total(), 512);
  EXPECT_EQ(Byte(100), 0x12);
  EXPECT_EQ(Byte(0), SourceByte(0));
  EXPECT_EQ(w->edSS->text(), ss);
  EXPECT_EQ(w->sb1->PanelText(0), shownName);
  EXPECT_TRUE(w->btReReadFromFile->isEnabled());
  EXPECT_FALSE(w->HasUnsavedChanges());
  // Rewrite still writes the image shown to the file it came from.
  app.Boxes.Asked.clear();
  w->btReWriteFile->click();
  EXPECT_TRUE(app.Boxes.Asked.empty());
}

// Files whose data leaves the settings out of what a write puts in the file.
TEST_F(ShownImage, TheRangeQuestionSpeaksOnlyOfSettingBytesTheWriteIncludes) {
  struct Case {
    const char* Name;
    QByteArray Text;
    const char* Shown;  // the box after the write, "" for none
  } const cases[] = {
      // A failed read (it holds no data): the image shown is written.
      {"only an end record", ":00000001FF\r\n", ""},
      {"data from 0x100 on", ":020100001234B7\r\n:00000001FF\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    WriteFile(Path("part.hex"), c.Text);
    dialogs.OpenAnswers.push_back(Path("part.hex"));
    w->btReadFromFile->click();
    app.Boxes.Shown.clear();
    app.Boxes.Asked.clear();
    WriteAs("out.hex");
    EXPECT_TRUE(app.Boxes.Asked.empty()) << app.Boxes.Asked[0].Text.toStdString();
    EXPECT_EQ(app.ShownTexts(), c.Shown);
    EXPECT_EQ(QFile::exists(Path("out.hex")), std::string(c.Shown).empty());
  }
}

}  // namespace
