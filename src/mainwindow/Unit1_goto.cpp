// SPDX-License-Identifier: GPL-3.0-or-later
// "Правка → Перейти к смещению…" (Ctrl+G): asks for an offset, hexadecimal
// or decimal after "#" as the address panel shows both, and selects that
// byte. An offset that is none or lies beyond the image is refused with a
// box; the selection stays.
#include "hexfile/quotedtext.h"
#include "hexview/offsettext.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "widgets/drawgrid.h"
#include "widgets/messagebox.h"
#include "windowrules/errortext.h"

namespace {

constexpr const char* kOffsetLabel = "Смещение (шестнадцатеричное, или десятичное после #):";
constexpr const char* kNoOffsetText =
    "Переход не выполнен: \"%1\" не смещение. Введите шестнадцатеричное число (например, 1A) или десятичное "
    "после # (#26).";
constexpr const char* kOutsideText =
    "Переход не выполнен: смещения \"%1\" в образе нет. Последний байт образа: %2 (#%3).";

}  // namespace

void TfrmMain::N23Click(QObject*) {
  if (dg1->EditorMode()) dg1->HideEditor();
  CommitEdit();
  const std::int32_t current = calc_sel(dg1->Col(), dg1->Row());
  const QString offered =
      current < Document.Total() ? QString::fromLatin1(HexDigits(static_cast<std::uint32_t>(current), 6)) : QString();
  const QString title = QString::fromUtf8(kApplicationTitle);
  // The dialog is titled for what it does, as its menu item reads.
  QString purpose = N23->text();
  if (purpose.endsWith(QChar(0x2026))) purpose.chop(1);
  const std::optional<QString> typed = boxes_->AskText(this, purpose, QString::fromUtf8(kOffsetLabel), offered);
  if (!typed) return;
  const std::optional<std::uint64_t> offset = ParseOffset(typed->toStdString());
  const QString quoted = QString::fromStdString(QuotedText(typed->trimmed().toStdString()));
  if (!offset) {
    boxes_->Show(this, title, QString::fromUtf8(kNoOffsetText).arg(quoted), MsgIcon::Warning);
    return;
  }
  if (*offset >= static_cast<std::uint64_t>(Document.Total())) {
    const std::int32_t last = Document.Total() - 1;
    boxes_->Show(
        this, title,
        QString::fromUtf8(kOutsideText)
            .arg(quoted, QString::fromLatin1(HexDigits(static_cast<std::uint32_t>(last), 6)), QString::number(last)),
        MsgIcon::Warning);
    return;
  }
  const auto n = static_cast<std::int32_t>(*offset);
  SelectBytes(n, n);
  dg1->setFocus();
}

void TfrmMain::SelectBytes(std::int32_t first, std::int32_t last) {
  const int col = first % kDataCols + 1, row = first / kDataCols;
  // The move is an ordinary one (its own select-cell event); the selection
  // is then set over whatever that made of it.
  if (!dg1->FocusCell(col, row) && (row < dg1->TopRow() || row >= dg1->TopRow() + dg1->VisibleRowCount()))
    dg1->SetTopRow(row);
  State.SelStart = first;
  State.SelEnd = last;
  ShowCellStatus(StatusOf(State, Document.Buffer(), first));
}
