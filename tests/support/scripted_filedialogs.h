// SPDX-License-Identifier: GPL-3.0-or-later
// A file-dialog stand-in for window tests: each dialog and question takes
// its answer from a queue and records what it was shown. Like the real
// dialogs it remembers the last confirmed name of each dialog. A dialog
// shown without an answer queued fails the test and cancels.
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include <deque>
#include <optional>
#include <vector>

#include "widgets/filedialogs.h"

class ScriptedFileDialogs final : public IFileDialogs {
 public:
  using Answer = std::optional<QString>;  // nullopt: the user cancels

  std::optional<QString> OpenDialog1(QWidget*) override {
    return Run("OpenDialog1", OpenAnswers, OpenShownWith, openName_);
  }
  std::optional<QString> SaveDialog1(QWidget*) override {
    return Run("SaveDialog1", SaveAnswers, SaveShownWith, SaveName);
  }
  QString SaveFileName() const override { return SaveName; }
  void SetSaveFileName(const QString& name) override { SaveName = name; }
  bool ConfirmReplace(QWidget*, const QString& name) override {
    Questions.push_back(name);
    if (ReplaceAnswers.empty()) {
      ADD_FAILURE() << "unexpected question about " << name.toStdString();
      return false;
    }
    const bool yes = ReplaceAnswers.front();
    ReplaceAnswers.pop_front();
    return yes;
  }

  void SetStartFolder(const QString& folder) override { StartFolder = folder; }

  std::deque<Answer> OpenAnswers, SaveAnswers;
  std::deque<bool> ReplaceAnswers;
  // The remembered name each dialog opened on, one entry per showing.
  std::vector<QString> OpenShownWith, SaveShownWith;
  std::vector<QString> Questions;  // the names ConfirmReplace asked about
  QString SaveName;                // what SaveDialog1 remembers
  QString StartFolder;             // the folder the window last set

 private:
  static Answer Run(const char* dialog, std::deque<Answer>& answers, std::vector<QString>& shown, QString& remembered) {
    shown.push_back(remembered);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected " << dialog;
      return std::nullopt;
    }
    Answer answer = answers.front();
    answers.pop_front();
    // Qt's dialogs give names with "/" on every system.
    if (answer) answer = QDir::fromNativeSeparators(*answer);
    if (answer) remembered = *answer;
    return answer;
  }

  QString openName_;
};
