// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the hex grid dg1: painting the address column and one byte
// a cell, writing a typed byte, the key filter of the cell editor, and the
// selection with the status line.
#include <QPainter>
#include <QPalette>

#include "hexfile/bufferexchange.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "params/conversions.h"
#include "widgets/changecolour.h"
#include "widgets/drawgrid.h"
#include "widgets/statusbar.h"

namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Backspace, Tab, Enter and Escape.
bool IsEditorControl(char16_t c) { return c == 8 || c == 9 || c == 13 || c == 27; }

}  // namespace

// The grid has filled the cell with its background and set the grid font
// and its colour before this runs. Texts are placed by their top edge, with
// halves that drop the remainder.
void TfrmMain::dg1DrawCell(QObject*, int ACol, int ARow, const QRect& Rect, QPainter& Canvas) {
  const QFontMetrics metrics = Canvas.fontMetrics();
  const int top = Rect.top() + Rect.height() / 2 - metrics.height() / 2;
  // The texts are the ones assistive technology reads.
  if (ACol == 0) {
    Canvas.drawText(Rect.left() + metrics.horizontalAdvance(QChar(u' ')), top + metrics.ascent(),
                    dg1CellText(ACol, ARow));
    return;
  }
  const std::int32_t i = calc_sel(ACol, ARow);
  if (i >= Document.Total()) return;
  const QPalette& palette = dg1->palette();
  QColor brush = palette.color(QPalette::Base);
  if (State.SelStart <= i && i <= State.SelEnd) {
    brush = palette.color(QPalette::Highlight);
    Canvas.setPen(palette.color(QPalette::HighlightedText));
    Canvas.fillRect(Rect, brush);
  } else if (Document.Differs(i)) {
    Canvas.setPen(ChangedTextColour(brush));
  }
  Canvas.setBackground(brush);
  Canvas.setBackgroundMode(Qt::OpaqueMode);
  const QString text = dg1CellText(ACol, ARow);
  Canvas.drawText(Rect.left() + Rect.width() / 2 - metrics.horizontalAdvance(text) / 2, top + metrics.ascent(), text);
}

// The editor reports its whole text after every change and once more when it
// closes; every non-empty text is stored at once. The digits typed into one
// cell are one edit step, closed with the editor.
void TfrmMain::dg1SetEditText(QObject*, int ACol, int ARow, const QString& Value) {
  const bool closing = !dg1->EditorMode();
  State.EditLen = static_cast<std::int32_t>(Value.size());
  const std::int32_t i = calc_sel(ACol, ARow);
  const bool repeatsFailure = closing && i == dg1FailedIndex_ && Value == dg1FailedText_;
  dg1FailedIndex_ = -1;
  dg1FailedText_.clear();
  // The last row of a grid of 0x100000 bytes or more has cells beyond Buffer.
  if (!Value.isEmpty() && !repeatsFailure && i >= 0 && static_cast<std::size_t>(i) < kImageSize) {
    try {
      const std::int32_t value = StrToInt("$" + Value.toStdString());
      Document.BeginEdit(EditSource{dg1, i}, i, i);
      // Kept in the next save even when the refill below fails on it.
      Document.StoreByte(static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(value & 0xFF));
      Refresh();
      FillControls();
    } catch (...) {
      dg1FailedIndex_ = i;
      dg1FailedText_ = Value;
      throw;
    }
  }
  if (closing) CommitEdit();
}

// A cell takes at most two hexadecimal digits.
void TfrmMain::dg1KeyPress(QObject*, QChar& Key) {
  const char16_t c = Key.unicode();
  if (IsEditorControl(c)) return;
  if (!IsHexDigit(c) || State.EditLen >= 2) Key = QChar();
}

void TfrmMain::dg1SelectCell(QObject*, int ACol, int ARow, bool&) {
  sb2->SetPanelText(1, QString());
  sb2->SetPanelText(2, QString());
  cellShown_ = false;
  const CellStatus status = AcceptCell(State, Document.Buffer(), Document.Total(), ACol, ARow);
  if (status.Accepted) ShowCellStatus(status);
}

void TfrmMain::ShowCellStatus(const CellStatus& status) {
  sb2->SetPanelText(1, QString::fromStdString(status.BytePanel));
  sb2->SetPanelText(2, QString::fromStdString(status.AddressPanel));
  sb3->SetPanelText(0, QString::fromStdString(status.SelectionPanel));
  cellShown_ = true;
  readErrorShown_ = false;
  Document.DismissReadFailure();
  dg1->Repaint();
}

void TfrmMain::ClearCellStatus() {
  sb2->SetPanelText(1, QString());
  sb2->SetPanelText(2, QString());
  sb3->SetPanelText(0, QString());
  cellShown_ = false;
  readErrorShown_ = false;
}

// Only a panel that describes a written byte is composed: a typed byte costs
// its own panel and the selection's. Emptied panels (before a cell is taken,
// after a read) and the read error in the selection panel are kept.
void TfrmMain::RefreshCellStatus(std::int32_t first, std::int32_t last) {
  if (!cellShown_) return;
  const std::int32_t n = calc_sel(dg1->Col(), dg1->Row());
  if (n < 0 || n >= Document.Total() || static_cast<std::size_t>(n) >= kImageSize) return;
  const std::uint8_t* buffer = Document.Buffer();
  if (first <= n && n <= last) sb2->SetPanelText(1, QString::fromStdString(BytePanelText(buffer[n])));
  if (first <= State.SelEnd && State.SelStart <= last && !readErrorShown_)
    sb3->SetPanelText(0, QString::fromStdString(SelectionPanelText(buffer, State.SelStart, State.SelEnd)));
}

// Qt reports the Shift key's own press with Shift among its modifiers, so
// pressing Shift alone counts, as the selection gestures need.
void TfrmMain::dg1KeyDown(QObject*, int&, Qt::KeyboardModifiers Shift) {
  if (Shift & Qt::ShiftModifier) State.ShiftHeld = true;
}

void TfrmMain::dg1KeyUp(QObject*, int&, Qt::KeyboardModifiers) { State.ShiftHeld = false; }

void TfrmMain::dg1MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { State.MouseHeld = true; }

void TfrmMain::dg1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { State.MouseHeld = false; }

// Left unhandled, the notch then moves the current cell one row.
void TfrmMain::dg1MouseWheelDown(QObject*, Qt::KeyboardModifiers, QPoint, bool&) { State.WheelMoved = true; }

void TfrmMain::dg1MouseWheelUp(QObject*, Qt::KeyboardModifiers, QPoint, bool&) { State.WheelMoved = true; }
