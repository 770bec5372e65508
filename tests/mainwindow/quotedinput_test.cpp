// SPDX-License-Identifier: GPL-3.0-or-later
// A message that quotes what the user typed or pasted quotes its start, and
// the box, shown as the program shows it, fits the screen however long the
// text was.
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <deque>

#include "mainwindow/safeguards_fixture.h"

namespace {

// The program's own boxes (QtMessageBoxes), each closed as soon as it
// stands on the screen, its text and size noted; a text asked for is
// answered from TextAnswers.
class MeasuredBoxes final : public IMessageBoxes {
 public:
  struct Box {
    QString Text;
    QSize Size;
    QRect Screen;
    bool Literal;  // its text stands as typed, not taken for markup
  };
  void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) override {
    QTimer::singleShot(0, [this] { CloseShown(); });
    real_.Show(parent, title, text, icon);
  }
  std::optional<QString> AskText(QWidget*, const QString&, const QString&, const QString&) override {
    if (TextAnswers.empty()) return std::nullopt;
    const QString answer = TextAnswers.front();
    TextAnswers.pop_front();
    return answer;
  }
  std::vector<Box> Shown;
  std::deque<QString> TextAnswers;

 private:
  void CloseShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      const bool literal = label && (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()));
      Shown.push_back({box->text(), box->frameGeometry().size(), box->screen()->availableGeometry(), literal});
      box->done(QMessageBox::Ok);
      return;
    }
    QTimer::singleShot(10, [this] { CloseShown(); });  // not shown yet
  }
  QtMessageBoxes real_;
};

QString Times(int n, const QString& piece) { return piece.repeated(n); }

class QuotedInput : public Safeguarded {
 public:
  void SetUp() override {
    app.MessageBoxes = &boxes;
    Safeguarded::SetUp();
    Read();
  }
  MeasuredBoxes boxes;
};

TEST_F(QuotedInput, AMessageQuotesTheStartOfALongTextAndItsBoxFitsTheScreen) {
  const QString ellipsis = QStringLiteral("…");
  const struct {
    const char* Name;
    std::function<void(QuotedInput&)> Act;
    QString Text;
  } cases[] = {
      {"11,000 pairs pasted into a cell",
       [](QuotedInput& t) {
         t.w->dg1->setFocus();
         t.w->dg1->FocusCell(1, 3);
         QTest::keyClick(t.w->dg1, Qt::Key_F2);
         QApplication::clipboard()->setText(Times(11000, "AB "));
         QWidget* editor = t.w->dg1->InplaceEditor();
         QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
         QTest::keyClick(editor, Qt::Key_Return);
       },
       "'$" + Times(21, "AB ") + ellipsis + "' is not a valid integer value."},
      {"15,000 letters typed as an offset",
       [](QuotedInput& t) {
         t.boxes.TextAnswers.push_back(Times(15000, "Z "));
         t.w->N23->trigger();
       },
       QStringLiteral("Переход не выполнен: \"") + Times(32, "Z ") + ellipsis +
           "\" не смещение. Введите шестнадцатеричное число (например, 1A) или десятичное после # (#26)."},
      {"an offset of 20,000 digits",
       [](QuotedInput& t) {
         t.boxes.TextAnswers.push_back("#" + QString(20000, u'9'));
         t.w->N23->trigger();
       },
       "Переход не выполнен: смещения \"#" + QString(63, u'9') + ellipsis +
           "\" в образе нет. Последний байт образа: 0001FF (#511)."},
      {"markup typed as an offset",
       [](QuotedInput& t) {
         t.boxes.TextAnswers.push_back("<h1>1A</h1>");
         t.w->N23->trigger();
       },
       QStringLiteral("Переход не выполнен: \"<h1>1A</h1>\" не смещение. Введите шестнадцатеричное число (например, "
                      "1A) или десятичное после # (#26).")},
      {"pulses pasted over two lines, the field left",
       [](QuotedInput& t) {
         QApplication::clipboard()->setText("6,00 per metre\n" + Times(3000, "and more "));
         t.w->edSS->setFocus();
         t.w->edSS->selectAll();
         // Its key filter drops the characters of Ctrl+V.
         QTest::keyClick(t.w->edSS, Qt::Key_Insert, Qt::ShiftModifier);
         t.w->dg1->setFocus();
       },
       "'6,00 per metre" + ellipsis + "' is not a valid floating point value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    boxes.Shown.clear();
    // Each box took the activation from the window for its time.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    c.Act(*this);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    const MeasuredBoxes::Box& box = boxes.Shown[0];
    EXPECT_EQ(box.Text.left(200), c.Text);
    EXPECT_LE(box.Size.height(), box.Screen.height());
    EXPECT_LE(box.Size.width(), box.Screen.width());
    EXPECT_TRUE(box.Literal);
  }
}

}  // namespace
