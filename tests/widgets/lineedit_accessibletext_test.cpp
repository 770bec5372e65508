// SPDX-License-Identifier: GPL-3.0-or-later
// The text of every line edit as a screen reader walks it: a character, a
// word or the line before, at and after any offset, in the spin edit, the
// plain edit, any other line edit and the grid's cell editor. Every question
// is answered, at once: a watchdog ends the program when one does not come
// back (Qt's default answer spins for ever on some of them).
#include <gtest/gtest.h>

#include <QAccessibleTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <functional>

#include "support/accessibility_events.h"
#include "support/watchdog.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"

// gtest finds this by argument-dependent lookup, so it has to be in the global namespace, where
// QString is, and not in the unnamed one below.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

constexpr QAccessible::TextBoundaryType kBoundaries[] = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                                                         QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                         QAccessible::LineBoundary,     QAccessible::NoBoundary};

enum class Where { Before, At, After };

// Start and End form a half-open range of QChar positions, so Text is the End - Start characters
// from Start. Both are -1 for an offset outside the text.
struct Answer {
  QString Text;
  int Start, End;
};

Answer Ask(QAccessibleTextInterface* text, Where where, int offset, QAccessible::TextBoundaryType boundary) {
  // -7 is no valid answer, so a call that leaves its output parameters unset fails the range
  // checks and cannot pass for the -1, -1 of an outside offset.
  Answer a{{}, -7, -7};
  switch (where) {
    case Where::Before:
      a.Text = text->textBeforeOffset(offset, boundary, &a.Start, &a.End);
      break;
    case Where::At:
      a.Text = text->textAtOffset(offset, boundary, &a.Start, &a.End);
      break;
    case Where::After:
      a.Text = text->textAfterOffset(offset, boundary, &a.Start, &a.End);
      break;
  }
  return a;
}

const char* Name(Where where) { return where == Where::Before ? "Before" : where == Where::At ? "At" : "After"; }

// The line edits of this folder, each in a shown window with its text set
// by `set` and its text interface from `text`.
struct Host {
  const char* Name;
  std::function<void(const QString&)> Set;
  std::function<QAccessibleTextInterface*()> Text;
};

class LineEditText : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(spin);
    layout->addWidget(edit);
    layout->addWidget(plain);
    layout->addWidget(grid);
    spin->SetRange(-50, 50, 5);
    grid->SetColCount(17);
    grid->SetRowCount(2);
    grid->setFixedSize(628, 81);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->setFocus();
    grid->FocusCell(2, 0);
    // The cell editor is one of the hosts, so it has to be open before Hosts() is used; the
    // assertion below stops the test if it is not.
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
  }

  // The lambdas outlive this call, so they copy textOf, a local, and keep no reference to it. They
  // also hold the fixture pointer and are valid only as long as the fixture.
  std::vector<Host> Hosts() {
    auto textOf = [](QWidget* w) { return Accessible(w)->textInterface(); };
    return {
        {"TSpinEdit", [this](const QString& t) { spin->setText(t); }, [=, this] { return textOf(spin); }},
        {"TEdit", [this](const QString& t) { edit->setText(t); }, [=, this] { return textOf(edit); }},
        {"QLineEdit", [this](const QString& t) { plain->setText(t); }, [=, this] { return textOf(plain); }},
        {"cell editor", [this](const QString& t) { grid->InplaceEditor()->setText(t); },
         [=, this] { return textOf(grid->InplaceEditor()); }},
    };
  }

  AccessibilityEvents events;
  // Holds the four controls below once SetUp() has added them to its layout, and deletes them with
  // itself.
  QWidget window;
  TSpinEdit* spin = new TSpinEdit;
  TEdit* edit = new TEdit;
  QLineEdit* plain = new QLineEdit;
  TDrawGrid* grid = new TDrawGrid;
};

}  // namespace

// Every offset from -2 to past the end, with every boundary, before, at and
// after: an answer that lies inside the text and names its own text, or
// -1, -1 for an offset outside it.
TEST_F(LineEditText, EveryOffsetAndBoundaryIsAnswered) {
  Watchdog dog(std::chrono::seconds(10));
  const QString texts[] = {"", "6,00", "-50", "254", "1,00 и 50,00", "x"};
  for (Host& host : Hosts()) {
    for (const QString& value : texts) {
      host.Set(value);
      QAccessibleTextInterface* text = host.Text();
      ASSERT_NE(text, nullptr) << host.Name;
      const int length = int(value.size());
      // For "254" this runs from -2 to 4: the two special values, the three characters, the end
      // position 3, and 4, which lies outside.
      for (int offset = -2; offset <= length + 1; ++offset) {
        for (QAccessible::TextBoundaryType boundary : kBoundaries) {
          for (Where where : {Where::Before, Where::At, Where::After}) {
            const std::string what = std::string(host.Name) + " text" + Name(where) + "Offset(" +
                                     std::to_string(offset) + ", boundary " + std::to_string(int(boundary)) +
                                     ") on \"" + value.toStdString() + "\"";
            SCOPED_TRACE(what);
            dog.Arm(what);
            const Answer a = Ask(text, where, offset, boundary);
            dog.Disarm();
            // Resolves the special values first: -1 is the end of the text and -2 the cursor, so
            // neither counts as outside. The rules below apply to the resolved position.
            const int at = offset == -1 ? length : offset == -2 ? text->cursorPosition() : offset;
            if (at < 0 || at > length) {
              EXPECT_EQ(a.Start, -1);
              EXPECT_EQ(a.End, -1);
              EXPECT_EQ(a.Text, "");
              continue;
            }
            // These are assertions because the mid() below only makes sense for a valid range.
            ASSERT_LE(0, a.Start);
            ASSERT_LE(a.Start, a.End);
            ASSERT_LE(a.End, length);
            EXPECT_EQ(a.Text, value.mid(a.Start, a.End - a.Start));
            // The item before need not touch the offset: in "-50" the word before 2 is "-", which
            // ends at 1, because 2 lies inside "50".
            if (where == Where::Before) {
              EXPECT_LE(a.End, at);
            }
            if (where == Where::After) {
              EXPECT_GE(a.Start, at);
            }
            // The end position is left out because the answers differ there: a word query gives an
            // empty item, while a line query gives the whole text.
            if (where == Where::At && at < length) {
              EXPECT_LE(a.Start, at);
              EXPECT_LT(at, a.End);
            }
          }
        }
      }
    }
  }
}

// A comma between digits stays inside the word, whereas a minus sign and a space are items of
// their own. Line, sentence and paragraph all mean the whole text, so before it there is an empty
// item at 0 and after it one at the end. Where no item is left the answer is empty with a valid
// position; only an offset outside the text gives -1, -1.
TEST_F(LineEditText, ItemsAreCharactersWordsAndTheLine) {
  struct Case {
    const char* text;
    Where where;
    int offset;
    QAccessible::TextBoundaryType boundary;
    const char* expected;
    int start, end;
  };
  const Case cases[] = {
      {"6,00", Where::At, 2, QAccessible::WordBoundary, "6,00", 0, 4},
      {"6,00", Where::At, 4, QAccessible::WordBoundary, "", 4, 4},  // the end: past the last word
      {"6,00", Where::Before, 4, QAccessible::WordBoundary, "6,00", 0, 4},
      {"6,00", Where::At, -1, QAccessible::CharBoundary, "", 4, 4},
      {"6,00", Where::At, 1, QAccessible::CharBoundary, ",", 1, 2},
      {"6,00", Where::Before, 1, QAccessible::CharBoundary, "6", 0, 1},
      {"6,00", Where::After, 3, QAccessible::CharBoundary, "", 4, 4},
      {"-50", Where::At, 0, QAccessible::WordBoundary, "-", 0, 1},
      {"-50", Where::After, 0, QAccessible::WordBoundary, "50", 1, 3},
      {"-50", Where::Before, 2, QAccessible::WordBoundary, "-", 0, 1},
      {"1,00 и 50,00", Where::At, 5, QAccessible::WordBoundary, "и", 5, 6},
      {"1,00 и 50,00", Where::After, 5, QAccessible::WordBoundary, " ", 6, 7},
      {"1,00 и 50,00", Where::At, 3, QAccessible::LineBoundary, "1,00 и 50,00", 0, 12},
      {"1,00 и 50,00", Where::At, 12, QAccessible::SentenceBoundary, "1,00 и 50,00", 0, 12},
      {"1,00 и 50,00", Where::Before, 3, QAccessible::LineBoundary, "", 0, 0},  // one line
      {"1,00 и 50,00", Where::After, 3, QAccessible::ParagraphBoundary, "", 12, 12},
      {"254", Where::At, 1, QAccessible::NoBoundary, "254", 0, 3},
      {"254", Where::At, 4, QAccessible::WordBoundary, "", -1, -1},
      {"", Where::At, 0, QAccessible::WordBoundary, "", 0, 0},
      {"", Where::At, 0, QAccessible::LineBoundary, "", 0, 0},
      {"", Where::At, -1, QAccessible::CharBoundary, "", 0, 0},
  };
  Watchdog dog(std::chrono::seconds(10));
  for (Host& host : Hosts()) {
    for (const Case& c : cases) {
      const std::string what =
          std::string(host.Name) + " " + Name(c.where) + " " + std::to_string(c.offset) + " on \"" + c.text + "\"";
      SCOPED_TRACE(what);
      // Positions count QChars and not UTF-8 bytes: the Cyrillic letter takes two bytes but one
      // position, so "1,00 и 50,00" has length 12.
      host.Set(QString::fromUtf8(c.text));
      dog.Arm(what);
      const Answer a = Ask(host.Text(), c.where, c.offset, c.boundary);
      dog.Disarm();
      EXPECT_EQ(a.Text, QString::fromUtf8(c.expected));
      EXPECT_EQ(a.Start, c.start);
      EXPECT_EQ(a.End, c.end);
    }
  }
}

// -2 stands for the cursor: Ctrl+Left from the end asks for the word there.
TEST_F(LineEditText, MinusTwoIsTheCursor) {
  Watchdog dog(std::chrono::seconds(10));
  spin->setText("-50");
  spin->setFocus();
  QTest::keyClick(spin, Qt::Key_End);
  // From the end at 3 the cursor goes to 1, the start of "50", since the minus sign is a word of
  // its own. The query for -2 must then give "50"; an offset taken as the end of the text would
  // give an empty word.
  QTest::keyClick(spin, Qt::Key_Left, Qt::ControlModifier);
  QAccessibleTextInterface* text = Accessible(spin)->textInterface();
  dog.Arm("textAtOffset(-2, Word)");
  const Answer a = Ask(text, Where::At, -2, QAccessible::WordBoundary);
  dog.Disarm();
  EXPECT_EQ(text->cursorPosition(), 1);
  EXPECT_EQ(a.Text, "50");
}
