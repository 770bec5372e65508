// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/messagebox.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <map>

namespace {

// Runs the program's modal boxes with Qt dialogs and translates between its enums and Qt's. Each
// call builds a dialog on the stack, blocks in exec() and reads the result before the dialog is
// destroyed, so no state is kept between calls.
QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None:
      return QMessageBox::NoIcon;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void QtMessageBoxes::Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) {
  QMessageBox box(parent);
  box.setWindowTitle(title);
  // Texts quote file names and what the user typed: never markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setIcon(BoxIcon(icon));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

// The captions are set here: no Qt translation is loaded.
MsgAnswer QtMessageBoxes::Ask(QWidget* parent, const MsgQuestion& question) {
  QMessageBox box(parent);
  box.setWindowTitle(question.Title);
  box.setTextFormat(Qt::PlainText);
  box.setText(question.Text);
  box.setIcon(BoxIcon(question.Icon));
  std::map<QAbstractButton*, MsgAnswer> answers;
  for (const MsgAnswer answer : question.Buttons) {
    QPushButton* button = nullptr;
    switch (answer) {
      case MsgAnswer::Yes:
        button = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        break;
      case MsgAnswer::No:
        button = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        break;
      case MsgAnswer::Cancel:
        button = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        break;
    }
    answers[button] = answer;
    if (answer == question.Default) box.setDefaultButton(button);
    if (answer == question.EscapeAnswer) box.setEscapeButton(button);
  }
  box.exec();
  const auto chosen = answers.find(box.clickedButton());
  return chosen != answers.end() ? chosen->second : question.EscapeAnswer;
}

std::optional<QString> QtMessageBoxes::AskText(QWidget* parent, const QString& title, const QString& label,
                                               const QString& text) {
  QInputDialog box(parent);
  box.setWindowTitle(title);
  box.setLabelText(label);
  box.setTextValue(text);
  box.setOkButtonText(QStringLiteral("ОК"));
  box.setCancelButtonText(QStringLiteral("Отмена"));
  // Refusal and empty input stay distinct: OK on an empty field returns an empty string, not
  // nullopt.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}
