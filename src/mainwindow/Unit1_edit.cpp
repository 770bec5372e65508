// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: the menu "Правка" and how the window cuts its edits into
// steps. A step is opened by a gesture's first byte write (ChangeParams for
// a setting control, dg1SetEditText for a cell) and closed when the focus
// moves to another control, when the cell editor closes, after each step of
// a spin edit's arrows, and before every command.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "widgets/announcer.h"
#include "widgets/drawgrid.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"
#include "widgets/tooltipsource.h"

namespace {

// The Up and Down keys of a spin edit step it before its own key handler
// runs: the step is cut off on either side.
class ArrowKeySteps final : public QObject {
 public:
  ArrowKeySteps(TfrmMain& window, bool& arrowStep) : QObject(&window), window_(window), arrowStep_(arrowStep) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      arrowStep_ = key == Qt::Key_Up || key == Qt::Key_Down;
      if (arrowStep_) RunHandler(window_.MessageBoxes(), &window_, [this] { window_.CommitEdit(); });
    } else if (event->type() == QEvent::KeyRelease) {
      arrowStep_ = false;
    }
    return false;
  }

 private:
  TfrmMain& window_;
  bool& arrowStep_;
};

QString Address(std::uint32_t index) { return QString::fromLatin1(HexDigits(index, 6)); }

// What an undo or redo put back, as a screen reader hears it after `done`
// ("Отменено", "Повторено"): the setting whose control made the step, or
// the bytes it changed, "байт 000041" or "байты с 000040 по 000043".
QString StepText(const TfrmMain& w, const char* done, const EditStep& step) {
  QString what;
  for (std::size_t k = 0; k < kSettingCount; ++k)
    if (w.SettingRows[k].Field == step.Source.Control) what = QString::fromUtf8(kSettings[k].Caption);
  if (what.isEmpty()) {
    // A step that only lowered the lowest saved address changed no byte:
    // the cell typed into says where.
    const auto first = step.Bytes.empty() ? static_cast<std::uint32_t>(step.Source.Cell) : step.Bytes.front().Index;
    const auto last = step.Bytes.empty() ? first : step.Bytes.back().Index;
    what = first == last ? QStringLiteral("байт %1").arg(Address(first))
                         : QStringLiteral("байты с %1 по %2").arg(Address(first), Address(last));
  }
  return QString::fromUtf8(done) + QStringLiteral(": ") + what;
}

}  // namespace

void TfrmMain::BuildEditMenu() {
  N20 = new QMenu(QStringLiteral("Правка"), menuBar());
  menuBar()->insertMenu(N10->menuAction(), N20);
  N21 = N20->addAction(QStringLiteral("Отменить"));
  N21->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  N22 = N20->addAction(QStringLiteral("Повторить"));
  N22->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // A text field keeps its own Ctrl+Z: a focused line edit takes the
  // standard undo keys before a window shortcut sees them.
  for (QAction* action : {N21, N22}) {
    addAction(action);
    action->setEnabled(false);
  }
  N20->addSeparator();
  N23 = N20->addAction(QStringLiteral("Перейти к смещению…"));
  N23->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  addAction(N23);
}

void TfrmMain::WireSafeguards() {
  connect(N21, &QAction::triggered, this, Handler(N21, &TfrmMain::N21Click));
  connect(N22, &QAction::triggered, this, Handler(N22, &TfrmMain::N22Click));
  connect(N23, &QAction::triggered, this, Handler(N23, &TfrmMain::N23Click));

  // Leaving a control ends its step. Connected after the controls' own exit
  // handlers, so that a repair on leaving joins the step it repairs.
  connect(qApp, &QApplication::focusChanged, this, Guard<QWidget*, QWidget*>([this](QWidget*, QWidget* now) {
            if (now == nullptr || now->window() != this || qobject_cast<QMenuBar*>(now)) return;
            if (!Document.History().IsOpen()) return;
            // Focus within the control of the open step (or the grid and its cell
            // editor, for a cell's step) keeps the step open.
            for (QObject* o = now; o; o = o->parent())
              if (Document.History().OpenControl() == o) return;
            CommitEdit();
          }));

  ProvideToolTips(dg1->viewport(), GuardValue<QString, QPoint>(QString(), [this](QPoint pos) {
                    const QPoint cell = dg1->MouseCoord(pos);
                    return dg1CellHint(cell.x(), cell.y());
                  }));
  ProvideToolTips(sb3, GuardValue<QString, QPoint>(QString(), [this](QPoint pos) {
                    return sb3->PanelRect(0).contains(pos) ? sb3Hint() : QString();
                  }));

  auto* keySteps = new ArrowKeySteps(*this, arrowStep_);
  for (const SettingWidgets& row : SettingRows) {
    TSpinEdit* edit = row.Spin;
    if (!edit) continue;
    edit->installEventFilter(keySteps);
    for (QToolButton* arrow : {edit->UpButton(), edit->DownButton()}) {
      // Each press and each auto-repeat emits pressed before the click that
      // steps; this click handler runs after the edit's own.
      connect(arrow, &QToolButton::pressed, this, Guard([this] {
                arrowStep_ = true;
                CommitEdit();
              }));
      connect(arrow, &QToolButton::clicked, this, Guard([this] {
                arrowStep_ = false;
                CommitEdit();
              }));
    }
  }
}

void TfrmMain::BeginEdit(const EditSource& source, std::int32_t first, std::int32_t last) {
  Document.BeginEdit(source, first, last);
  UpdateEditActions();
}

void TfrmMain::CommitEdit() {
  Document.CommitEdit();
  UpdateEditActions();
}

void TfrmMain::UpdateEditActions() {
  const EditHistory& history = Document.History();
  N21->setEnabled(history.CanUndo() || history.IsOpen());
  N22->setEnabled(history.CanRedo());
}

// Each is said, as nothing on the screen at the focus need change: said
// before the controls are refilled, which may fail with the error box.
void TfrmMain::N21Click(QObject*) {
  // The editor's closing report must not store its text after the undo.
  if (dg1->EditorMode()) dg1->HideEditor();
  if (const EditStep* step = Document.Undo()) {
    Announce(this, StepText(*this, "Отменено", *step));
    ApplyHistoryMove();
  } else {
    UpdateEditActions();
  }
}

void TfrmMain::N22Click(QObject*) {
  if (dg1->EditorMode()) dg1->HideEditor();
  if (const EditStep* step = Document.Redo()) {
    Announce(this, StepText(*this, "Повторено", *step));
    ApplyHistoryMove();
  } else {
    UpdateEditActions();
  }
}

// The bytes are back; the controls follow them as after a read. Total does
// not change within one history, so the selection stays valid.
void TfrmMain::ApplyHistoryMove() {
  Refresh({.SelectionMoved = true});
  FillControls();
}
