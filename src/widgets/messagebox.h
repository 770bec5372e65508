// SPDX-License-Identifier: GPL-3.0-or-later
// Every message box of the program goes through one IMessageBoxes, so that
// tests see what would have been shown without running a modal loop.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class QWidget;

enum class MsgIcon { None, Information, Warning, Error, Question };

enum class MsgAnswer { Yes, No, Cancel };  // "Да", "Нет", "Отмена"

// A question with some of the three answers. Escape gives EscapeAnswer
// (Cancel where it is offered, otherwise No).
struct MsgQuestion {
  QString Title, Text;
  MsgIcon Icon = MsgIcon::Question;
  std::vector<MsgAnswer> Buttons;  // in the order shown
  MsgAnswer Default = MsgAnswer::Yes;
  MsgAnswer EscapeAnswer = MsgAnswer::No;
  // The answer under which the command goes on as if nothing had been asked.
  // A stand-in that does not script questions answers it.
  MsgAnswer Unasked = MsgAnswer::Yes;
};

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // A modal box with one OK button; returns when it is closed.
  virtual void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) = 0;
  // A modal question; returns the answer chosen.
  virtual MsgAnswer Ask(QWidget*, const MsgQuestion& question) { return question.Unasked; }
  // A modal box that asks for one line of text, offered as `text` and
  // selected, with "ОК" and "Отмена"; nullopt after "Отмена" or Escape.
  virtual std::optional<QString> AskText(QWidget*, const QString& /*title*/, const QString& /*label*/,
                                         const QString& /*text*/) {
    return std::nullopt;
  }
};

// The real boxes (QMessageBox).
class QtMessageBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) override;
  MsgAnswer Ask(QWidget* parent, const MsgQuestion& question) override;
  std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                                 const QString& text) override;
};
