// Every message box of the program goes through one IMessageBoxes, so that
// tests see what would have been shown without running a modal loop.
#pragma once

#include <QString>

class QWidget;

enum class MsgIcon { None, Information, Warning, Error };

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // A modal box with one OK button; returns when it is closed.
  virtual void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) = 0;
};

// The real boxes (QMessageBox).
class QtMessageBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) override;
};
