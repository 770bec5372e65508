// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo through the menu "Правка": each gesture is one step, and
// every step taken back restores the bytes and the controls exactly.
#include <QAction>
#include <functional>

#include "mainwindow/safeguards_fixture.h"

namespace {

using EditCommands = Safeguarded;

// What the tests compare after each step: the block, two bytes typed into
// cells, the controls, and the guard flag.
std::string Snapshot(TfrmMain& w) {
  const ParamControls c = w.ReadControls();
  char bytes[16];
  std::snprintf(bytes, sizeof bytes, "%02X %02X", w.Document.Buffer()[100], w.Document.Buffer()[101]);
  // The suffix appears just while the guard flag is set. As no expected text contains it, a flag
  // left on after a gesture, undo or redo makes the comparison fail.
  return BlockText(w) + " | " + bytes + " | " + std::to_string(c.TableIndex) + " " + c["close_range"] + " " +
         c["open_range"] + " " + c["speed_kmh"] + " " + c["throttle_correction"] + " " + (c.AproxOnOff ? "on" : "off") +
         " " + c["measurement_base"] + " " + c["pulses_per_metre"] + (w.State.Updating ? " UPDATING" : "");
}

// Both ends are inclusive, so SelEnd must stay below Total(); with a total of 0 no selection
// passes.
bool SelectionValid(const TfrmMain& w) {
  const EditorState& s = w.State;
  return 0 <= s.SelStart && s.SelStart <= s.SelEnd && s.SelEnd < w.Document.Total();
}

struct Gesture {
  const char* Name;
  // Takes the fixture as an argument, so the gesture works on the window of the running test.
  std::function<void(EditCommands&)> Act;
  const char* After;  // the snapshot it leads to
};

TEST_F(EditCommands, EachGestureIsOneStepBackAndForth) {
  // In the snapshots below, words have the low byte first: F6 FF is -10, and an arrow step of 5
  // makes it FB FF, or -5. 82 06 is 1666 and AE 08 is 2222, which match 60 and 80 km/h in
  // centimetres per second.
  Read();
  const Gesture gestures[] = {
      {"two digits into a cell", [](EditCommands& t) { t.TypeIntoCell(100, "12"); },
       "01 28 00 3C 00 82 06 F6 FF FF 10 06 50 | 12 9E | 1 40 60 60 -10 on 10 6,50"},
      {"into the next cell", [](EditCommands& t) { t.TypeIntoCell(101, "34"); },
       "01 28 00 3C 00 82 06 F6 FF FF 10 06 50 | 12 34 | 1 40 60 60 -10 on 10 6,50"},
      {"the speed typed", [](EditCommands& t) { t.TypeIntoControl(t.w->edSpeedUserDefined, "80"); },
       "01 28 00 3C 00 AE 08 F6 FF FF 10 06 50 | 12 34 | 1 40 60 80 -10 on 10 6,50"},
      {"an arrow step", [](EditCommands& t) { t.ClickArrow(t.w->edThrottleShft_Corr); },
       "01 28 00 3C 00 AE 08 FB FF FF 10 06 50 | 12 34 | 1 40 60 80 -5 on 10 6,50"},
      {"another arrow step", [](EditCommands& t) { t.ClickArrow(t.w->edThrottleShft_Corr); },
       "01 28 00 3C 00 AE 08 00 00 FF 10 06 50 | 12 34 | 1 40 60 80 0 on 10 6,50"},
      {"an Up key in a spin edit",
       [](EditCommands& t) {
         // The control keeps the focus after this key, so the next gesture continues the same
         // visit. Each Up key must still be a step of its own.
         t.w->edICPBaseSet->setFocus();
         QTest::keyClick(t.w->edICPBaseSet, Qt::Key_Up);
       },
       "01 28 00 3C 00 AE 08 00 00 FF 11 06 50 | 12 34 | 1 40 60 80 0 on 11 6,50"},
      {"the Up key again, in the same visit",
       [](EditCommands& t) {
         QTest::keyClick(t.w->edICPBaseSet, Qt::Key_Up);
         // Leaving ends the visit, so the next gesture does not join this step.
         t.Leave();
       },
       "01 28 00 3C 00 AE 08 00 00 FF 12 06 50 | 12 34 | 1 40 60 80 0 on 12 6,50"},
      {"the pulses typed, repaired on leaving", [](EditCommands& t) { t.TypeIntoControl(t.w->edSS, "70"); },
       "01 28 00 3C 00 AE 08 00 00 FF 12 06 00 | 12 34 | 1 40 60 80 0 on 12 6,00"},
      {"the table chosen",
       [](EditCommands& t) {
         t.w->cbCurrentTableSet->setFocus();
         QTest::keyClick(t.w->cbCurrentTableSet, Qt::Key_Down);
         t.Leave();
       },
       "02 28 00 3C 00 AE 08 00 00 FF 12 06 00 | 12 34 | 2 40 60 80 0 on 12 6,00"},
      {"a block byte typed", [](EditCommands& t) { t.TypeIntoCell(16, "00"); },
       "02 28 00 3C 00 AE 00 00 00 FF 12 06 00 | 12 34 | 2 40 60 6 0 on 12 6,00"},
  };
  // states[0] is the image before any gesture and states[k] the one after gestures[k - 1], so the
  // list is one longer than the table.
  std::vector<std::string> states{Snapshot(*w)};
  for (const Gesture& g : gestures) {
    g.Act(*this);
    EXPECT_EQ(Snapshot(*w), g.After) << g.Name;
    // The state actually reached is kept, not the expected text, so undo and redo are measured
    // against what really happened.
    states.push_back(Snapshot(*w));
  }
  EXPECT_FALSE(w->N22->isEnabled());
  // Stops at k = 1, whose undo leads back to states[0].
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(w->N21->isEnabled()) << gestures[k - 1].Name;
    Undo();
    EXPECT_EQ(Snapshot(*w), states[k - 1]) << "undo of " << gestures[k - 1].Name;
    // Putting bytes back must also leave a selection that fits the image.
    EXPECT_TRUE(SelectionValid(*w));
  }
  // After one undo per gesture nothing may be left. This is what shows that two typed digits, or a
  // typed value and its repair on leaving, make a single step.
  EXPECT_FALSE(w->N21->isEnabled());
  // Only the repair of edSS spoke; no undo showed a box.
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  EXPECT_TRUE(app.Boxes.Shown[0].Text.startsWith(QString::fromUtf8("Значение \"Количество импульсов")));
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(w->N22->isEnabled()) << gestures[k - 1].Name;
    Redo();
    EXPECT_EQ(Snapshot(*w), states[k]) << "redo of " << gestures[k - 1].Name;
  }
  EXPECT_FALSE(w->N22->isEnabled());
}

// Leaving a control for the grid ends its step, so a second visit to the
// same control is a step of its own.
TEST_F(EditCommands, TwoVisitsToOneControlAreTwoSteps) {
  Read();
  // The text goes from 60 to 90 to 100. Were both visits one step, the first undo would lead
  // straight back to 60.
  TypeIntoControl(w->edSpeedUserDefined, "90");
  TypeIntoControl(w->edSpeedUserDefined, "100");
  Undo();
  EXPECT_EQ(w->edSpeedUserDefined->text(), QString("90"));
  Undo();
  EXPECT_EQ(w->edSpeedUserDefined->text(), QString("60"));
}

TEST_F(EditCommands, ANewStepDropsTheRedoSteps) {
  Read();
  TypeIntoCell(100, "12");
  TypeIntoCell(100, "13");
  Undo();
  EXPECT_TRUE(w->N22->isEnabled());
  // Cell 101 holds 9E as read, so typing 00 is a real change and starts a new step after the
  // undone 13.
  TypeIntoCell(101, "00");
  EXPECT_FALSE(w->N22->isEnabled());
  // Two undos take back the 00 and then the 12. The dropped 13 must not turn up between them.
  Undo();
  Undo();
  EXPECT_EQ(Byte(100), SourceByte(100));
  EXPECT_EQ(Byte(101), SourceByte(101));
}

TEST_F(EditCommands, TheShortcutsActOnTheImageAndATextFieldKeepsItsOwnUndo) {
  Read();
  TypeIntoCell(100, "12");
  // In a text field, Ctrl+Z is the field's: it takes back its own typing.
  w->edSpeedUserDefined->setFocus();
  // With the text selected, the 9 replaces it, and the field's own undo has to bring back the
  // whole 60.
  w->edSpeedUserDefined->selectAll();
  QTest::keyClicks(w->edSpeedUserDefined, "9");
  QTest::keyClick(w->edSpeedUserDefined, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w->edSpeedUserDefined->text(), QString("60"));
  EXPECT_EQ(Byte(100), 0x12) << "the image's step is still there";
  // In the grid, Ctrl+Z and Ctrl+Y are the menu's.
  w->dg1->setFocus();
  QTest::keyClick(w->dg1, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Byte(100), SourceByte(100));
  QTest::keyClick(w->dg1, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Byte(100), 0x12);
  QTest::keyClick(w->dg1, Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Shift+Z is a second shortcut for redo, next to Ctrl+Y.
  QTest::keyClick(w->dg1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Byte(100), 0x12);
}

TEST_F(EditCommands, UndoWhileTypingInACellTakesBackThatCell) {
  Read();
  w->dg1->setFocus();
  w->dg1->FocusCell(100 % 16 + 1, 100 / 16);
  // One digit opens the editor and is stored at once, so there is a step to take back although the
  // cell has not been left.
  QTest::keyClicks(w->dg1, "4");
  ASSERT_TRUE(w->dg1->EditorMode());
  Undo();
  EXPECT_FALSE(w->dg1->EditorMode());
  EXPECT_EQ(Byte(100), SourceByte(100));
}

TEST_F(EditCommands, ReadsDefaultsAndEmptyStartANewHistory) {
  const std::function<void(EditCommands&)> commands[] = {
      [](EditCommands& t) { t.Read(); },
      [](EditCommands& t) { t.w->btReReadFromFile->click(); },
      [](EditCommands& t) { t.w->btDefaults->click(); },
      [](EditCommands& t) { t.w->btEmpty->click(); },
  };
  for (const auto& command : commands) {
    Read();
    // Undoing one edit and making another leaves a step that could still be undone, so a command
    // that kept the history would be noticed.
    TypeIntoCell(100, "12");
    Undo();
    TypeIntoCell(101, "12");
    // Puts a No in the queue for a question the command may ask about the unsaved edit.
    app.Boxes.Answers.push_back(MsgAnswer::No);
    command(*this);
    EXPECT_FALSE(w->N21->isEnabled());
    EXPECT_FALSE(w->N22->isEnabled());
    // With the history gone this must do nothing; in particular it must not bring back the 12 that
    // the command replaced.
    Undo();
    EXPECT_NE(Byte(101), 0x12);
  }
}

TEST_F(EditCommands, UndoAfterAWriteMarksTheBytesAgainAndAsks) {
  Read();
  TypeIntoCell(100, "12");
  WriteAs("out.hex");
  EXPECT_FALSE(w->HasUnsavedChanges());
  // The undone image differs from the one just written, so it counts as unsaved. The state depends
  // on this comparison and not on whether an edit came last.
  Undo();
  EXPECT_TRUE(w->HasUnsavedChanges());
  Redo();
  EXPECT_FALSE(w->HasUnsavedChanges()) << "back at the written image";
}

TEST_F(EditCommands, NothingToUndoOrRedoChangesNothingAndShowsNoBox) {
  Read();
  // The handlers run as the menu runs them, also where the menu would not
  // offer them, and so does the Redo after the last step came back.
  const std::string before = Snapshot(*w);
  // Calling the handlers directly gets past the disabled menu items, so they have to cope with an
  // empty history themselves.
  w->N21Click(w->N21);
  w->N22Click(w->N22);
  EXPECT_EQ(Snapshot(*w), before);
  TypeIntoCell(100, "12");
  Undo();
  // The single step is already undone, so this second call must leave the image as it was read.
  w->N21Click(w->N21);
  EXPECT_EQ(Snapshot(*w), before);
  Redo();
  w->N22Click(w->N22);
  EXPECT_EQ(Byte(100), 0x12);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

}  // namespace
