// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/handlerboundary.h"

#include <exception>
#include <new>

#include "widgets/messagebox.h"
#include "windowrules/errortext.h"

void ShowStandardError(IMessageBoxes& boxes, QWidget* parent, const std::string& message) {
  boxes.Show(parent, QString::fromUtf8(kApplicationTitle), QString::fromStdString(StandardErrorText(message)),
             MsgIcon::Error);
}

void RunHandler(IMessageBoxes& boxes, QWidget* parent, const std::function<void()>& handler) noexcept {
  std::string message;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    message = kOutOfMemoryText;
  } catch (const std::exception& e) {
    try {
      message = e.what();
    } catch (...) {
      message = kOutOfMemoryText;
    }
  } catch (...) {
    message = "Unknown error";
  }
  try {
    ShowStandardError(boxes, parent, message);
  } catch (...) {
    // Nothing is left to tell the user with; the program goes on.
  }
}
