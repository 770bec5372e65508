// SPDX-License-Identifier: GPL-3.0-or-later
// A message-box stand-in for widget tests: records every box instead of
// showing it, and answers questions from a queue.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "widgets/messagebox.h"

struct ShownMessage {
  QString Title, Text;
  MsgIcon Icon;
  // The box's own text: what stands above the blank line before the lines
  // that explain it, if any.
  QString OwnText() const { return Text.section(QStringLiteral("\n\n"), 0, 0); }
};

class RecordingMessageBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget*, const QString& title, const QString& text, MsgIcon icon) override {
    Shown.push_back({title, text, icon});
  }
  // With no answer queued, a question gets its Unasked answer, so that tests
  // written before the window asked anything see the commands go on as then.
  MsgAnswer Ask(QWidget*, const MsgQuestion& question) override {
    Asked.push_back(question);
    if (Answers.empty()) return question.Unasked;
    const MsgAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  // A text is asked for: the next of TextAnswers, where a null QString() is
  // "Отмена"; cancelled too when none is queued.
  std::optional<QString> AskText(QWidget*, const QString& title, const QString& label, const QString& text) override {
    AskedTexts.push_back({title, label + " [" + text + "]", MsgIcon::Question});
    if (TextAnswers.empty()) return std::nullopt;
    const QString answer = TextAnswers.front();
    TextAnswers.pop_front();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
  std::vector<ShownMessage> Shown;
  std::vector<MsgQuestion> Asked;
  std::deque<MsgAnswer> Answers;
  std::vector<ShownMessage> AskedTexts;  // Text: the label, then the offered text in []
  std::deque<QString> TextAnswers;
};
