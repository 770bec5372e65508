// A message-box stand-in for widget tests: records every box instead of showing it.
#pragma once

#include <vector>

#include "widgets/messagebox.h"

struct ShownMessage {
  QString Title, Text;
  MsgIcon Icon;
};

class RecordingMessageBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget*, const QString& title, const QString& text, MsgIcon icon) override {
    Shown.push_back({title, text, icon});
  }
  std::vector<ShownMessage> Shown;
};
