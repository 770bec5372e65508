// SPDX-License-Identifier: GPL-3.0-or-later
// Copying out of the window and pasting bytes into the grid. The grid's
// context menu copies the selected bytes ("02 32 00 4B", also Ctrl+C), the
// current cell's address or the selection's length and CRCs, and pastes
// hexadecimal pairs at the current cell (also Ctrl+V); the status bars'
// menu copies the text of a panel. A paste is one edit step, written as
// typed bytes are, and only when all of it fits before Total.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "hexfile/bufferexchange.h"
#include "hexfile/hexpairs.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "widgets/announcer.h"
#include "widgets/drawgrid.h"
#include "widgets/messagebox.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

constexpr const char* kNoPairsText =
    "Байты не вставлены: текст в буфере обмена не пары шестнадцатеричных цифр вида \"02 32 00 4B\".";
constexpr const char* kPastTotalText =
    "Байты не вставлены: в буфере обмена их %1, а от адреса %2 до конца образа помещается %3.";

void CopyText(const std::string& text) { QApplication::clipboard()->setText(QString::fromStdString(text)); }

// A paste as a screen reader hears it: "Вставлен 1 байт с 000040",
// "Вставлено 4 байта с 000040", "Вставлено 5 байт с 000040".
QString PastedText(std::int64_t count, std::uint32_t first) {
  const std::int64_t last = count % 10, tens = count % 100;
  const char* form = "Вставлено %1 байт с %2";
  if (last == 1 && tens != 11)
    form = "Вставлен %1 байт с %2";
  else if (last >= 2 && last <= 4 && (tens < 12 || tens > 14))
    form = "Вставлено %1 байта с %2";
  return QString::fromUtf8(form).arg(QString::number(count), QString::fromLatin1(HexDigits(first, 6)));
}

}  // namespace

void TfrmMain::BuildClipboardMenus() {
  PopupMenu1 = new QMenu(this);
  N24 = PopupMenu1->addAction(QStringLiteral("Копировать байты"));
  N24->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  N25 = PopupMenu1->addAction(QStringLiteral("Копировать адрес"));
  N26 = PopupMenu1->addAction(QStringLiteral("Копировать длину и CRC"));
  PopupMenu1->addSeparator();
  N27 = PopupMenu1->addAction(QStringLiteral("Вставить байты"));
  N27->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  // The grid's keys, not the window's: elsewhere Ctrl+C and Ctrl+V are the
  // focused control's, and the open cell editor takes them as a text field.
  for (QAction* action : {N24, N27}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dg1->addAction(action);
  }
  dg1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dg1, &QWidget::customContextMenuRequested, this, Handler(dg1, &TfrmMain::dg1ContextPopup));
  connect(N24, &QAction::triggered, this, Handler(N24, &TfrmMain::N24Click));
  connect(N25, &QAction::triggered, this, Handler(N25, &TfrmMain::N25Click));
  connect(N26, &QAction::triggered, this, Handler(N26, &TfrmMain::N26Click));
  connect(N27, &QAction::triggered, this, Handler(N27, &TfrmMain::N27Click));

  PopupMenu2 = new QMenu(this);
  N28 = PopupMenu2->addAction(QStringLiteral("Копировать"));
  connect(N28, &QAction::triggered, this, Handler(N28, &TfrmMain::N28Click));
  for (TStatusBar* bar : {sb1, sb2, sb3}) {
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, Handler(bar, &TfrmMain::sbContextPopup));
  }
}

void TfrmMain::dg1ContextPopup(QObject*, QPoint Pos) {
  N25->setEnabled(calc_sel(dg1->Col(), dg1->Row()) < Document.Total());
  PopupMenu1->popup(dg1->viewport()->mapToGlobal(Pos));
}

void TfrmMain::sbContextPopup(QObject* Sender, QPoint Pos) {
  popupBar_ = static_cast<TStatusBar*>(Sender);
  popupPanel_ = -1;
  for (int i = 0; i < popupBar_->PanelCount() && popupPanel_ < 0; ++i)
    if (Pos.x() <= popupBar_->PanelRect(i).right()) popupPanel_ = i;
  N28->setEnabled(popupPanel_ >= 0 && !popupBar_->PanelText(popupPanel_).isEmpty());
  PopupMenu2->popup(popupBar_->mapToGlobal(Pos));
}

void TfrmMain::N24Click(QObject*) {
  CopyText(
      HexPairsText(Document.Buffer() + State.SelStart, static_cast<std::size_t>(State.SelEnd - State.SelStart + 1)));
}

// A cell beyond the image has no address to copy.
void TfrmMain::N25Click(QObject*) {
  const std::int32_t n = calc_sel(dg1->Col(), dg1->Row());
  if (n < Document.Total()) CopyText(HexDigits(static_cast<std::uint32_t>(n), 6));
}

void TfrmMain::N26Click(QObject*) { CopyText(SelectionPanelText(Document.Buffer(), State.SelStart, State.SelEnd)); }

void TfrmMain::N28Click(QObject*) {
  if (popupBar_ && popupPanel_ >= 0) QApplication::clipboard()->setText(popupBar_->PanelText(popupPanel_));
}

// Written as typed bytes are: each stored for the next save, the marks and
// the settings refreshed; the pasted bytes then are the selection.
void TfrmMain::N27Click(QObject*) {
  if (dg1->EditorMode()) dg1->HideEditor();
  CommitEdit();
  const std::optional<std::vector<std::uint8_t>> bytes = ParseHexPairs(QApplication::clipboard()->text().toStdString());
  const QString title = QString::fromUtf8(kApplicationTitle);
  if (!bytes) {
    boxes_->Show(this, title, QString::fromUtf8(kNoPairsText), MsgIcon::Warning);
    return;
  }
  const std::int32_t first = calc_sel(dg1->Col(), dg1->Row());
  const std::int64_t room = std::max<std::int64_t>(0, static_cast<std::int64_t>(Document.Total()) - first);
  const auto count = static_cast<std::int64_t>(bytes->size());
  if (count > room) {
    boxes_->Show(this, title,
                 QString::fromUtf8(kPastTotalText)
                     .arg(QString::number(count), QString::fromLatin1(HexDigits(static_cast<std::uint32_t>(first), 6)),
                          QString::number(room)),
                 MsgIcon::Warning);
    return;
  }
  const auto last = static_cast<std::int32_t>(first + count - 1);
  BeginEdit(EditSource{N27, first}, first, last);
  try {
    for (std::int32_t i = first; i <= last; ++i)
      Document.StoreByte(static_cast<std::uint32_t>(i), (*bytes)[static_cast<std::size_t>(i - first)]);
    SelectBytes(first, last);
    Refresh({.StatusComposed = true, .GridPainted = true});
    // Said before the controls are refilled, which may fail with the error box.
    Announce(this, PastedText(count, static_cast<std::uint32_t>(first)));
    FillControls();
  } catch (...) {
    CommitEdit();
    throw;
  }
  CommitEdit();
}
