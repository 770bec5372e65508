// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window tells assistive technology beyond what its controls
// say of themselves: each caption names its field and each field's
// description gives its range and, once changed, its old value; the grid's
// cells read their address and byte; the tooltips of a changed byte and of
// a failed read are descriptions, which a keyboard reaches where a tooltip
// needs a mouse; the selection bar is the status bar a screen reader reads
// out, and a selection made with Shift and the keys is said once the keys
// settle.
#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <array>
#include <exception>

#include "hexfile/hexpairs.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/Unit1.h"
#include "params/settingstable.h"
#include "widgets/announcer.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/menuitem_accessible.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"

namespace {

// How long the keys must rest before a Shift selection is said: auto-repeat
// comes faster than this, so a held Shift+arrow is said once, at its end.
constexpr int kSelectionSettle = 500;  // ms

bool IsNavigationKey(int key) {
  constexpr int kKeys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                           Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// Says the selection bar after a run of Shift+navigation keys in the grid,
// when the selection it ends with differs from the one it started with.
class SelectionSpeaker final : public QObject {
 public:
  explicit SelectionSpeaker(TfrmMain* window) : QObject(window), window_(window) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSelectionSettle);
    connect(&settle_, &QTimer::timeout, this, Guarded(window->MessageBoxes(), window, [this] {
      const std::pair now{window_->State.SelStart, window_->State.SelEnd};
      if (now != before_) Announce(window_->sb3, window_->sb3->PanelText(0));
    }));
    window->dg1->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ShiftModifier) || !IsNavigationKey(key->key())) return false;
    if (!settle_.isActive()) before_ = {window_->State.SelStart, window_->State.SelEnd};
    settle_.start();
    return false;
  }

 private:
  TfrmMain* window_;
  QTimer settle_;
  std::pair<std::int32_t, std::int32_t> before_;
};

// The settings' descriptions are kept only while assistive technology
// listens, so that an edit pays nothing for them otherwise; they are made
// afresh once it starts listening.
class SettingsDescriber final : public QObject, public QAccessible::ActivationObserver {
 public:
  SettingsDescriber(QObject* window, std::function<void()> describe) : QObject(window), describe_(std::move(describe)) {
    QAccessible::installActivationObserver(this);
  }
  ~SettingsDescriber() override { QAccessible::removeActivationObserver(this); }

  void accessibilityActiveChanged(bool active) override {
    if (active) describe_();
  }

 private:
  std::function<void()> describe_;
};

// Qt reports every setting of a description as a change: only a new one
// is set, so that a keystroke does not report the nine fields.
void Describe(QWidget* field, const QString& description) {
  if (field->accessibleDescription() != description) field->setAccessibleDescription(description);
}

}  // namespace

void TfrmMain::DescribeControls() {
  // A check box and the arrows of udSS name themselves by their own text or
  // by nothing: their caption is given outright. udSS steps the same
  // setting as edSS in hundredths, and says so.
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingWidgets& row = SettingRows[k];
    row.Caption->setBuddy(row.Field);
    if (qobject_cast<QCheckBox*>(row.Field)) row.Field->setAccessibleName(row.Caption->text());
    if (row.Spin && row.Spin != row.Field)
      row.Spin->setAccessibleName(QString::fromUtf8(kSettings[k].Caption) + QStringLiteral(", в сотых"));
  }

  dg1->setAccessibleName(QStringLiteral("Байты образа"));
  dg1->AccessibleCellText = GuardValue<QString, int, int>(QString(), [this](int col, int row) {
    const QString text = dg1CellText(col, row);
    if (col == 0 || text.isEmpty()) return text;
    return QString::fromLatin1(HexDigits(static_cast<std::uint32_t>(calc_sel(col, row)), 6)) + QStringLiteral(": ") +
           text;
  });
  dg1->AccessibleCellDescription =
      GuardValue<QString, int, int>(QString(), [this](int col, int row) { return dg1CellHint(col, row); });
  sb3->AccessiblePanelDescription = GuardValue<QString, int>(QString(), [this](int) { return sb3Hint(); });
  dg1->AccessibleSelection = GuardValue<bool, QPoint&, QPoint&>(false, [this](QPoint& first, QPoint& last) {
    first = QPoint(State.SelStart % kDataCols + 1, State.SelStart / kDataCols);
    last = QPoint(State.SelEnd % kDataCols + 1, State.SelEnd / kDataCols);
    return true;
  });
  // Rewrite's menu item says which file it writes, as its button does.
  DescribeByToolTip(N9);
  // A screen reader reads out the status bar it meets first from the end
  // of the window: the selection bar, which says the most, comes last.
  // The bars do not overlap, so this changes nothing on the screen.
  sb3->raise();
  new SelectionSpeaker(this);
  new SettingsDescriber(this, Guard([this] { DescribeSettings(); }));
}

void TfrmMain::DescribeSettings() {
  SettingSet all;
  all.fill(true);
  DescribeSettings(all);
}

// Each setting's description: its range, then, while its bytes differ from
// the image as read, written or built, that it changed and what it was.
void TfrmMain::DescribeSettings(const SettingSet& which) {
  // The block as the baseline has it; a byte beyond the baseline never
  // differs, so the buffer's own stands in for it.
  std::array<std::uint8_t, kBlockLast + 1> was{};
  for (std::size_t i = kBlockFirst; i < was.size(); ++i) {
    const auto at = static_cast<std::int32_t>(i);
    was[i] = at < Document.Baseline().Size() ? Document.Was(at) : Document.Buffer()[i];
  }
  ParamControls old;
  bool decoded = true;
  try {
    DecodeBlock(was.data(), separator_, old);
  } catch (const std::exception&) {
    decoded = false;  // not packed BCD: the old bytes say it
  }
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (!which[k]) continue;
    const SettingRow& field = kSettings[k];
    const SettingWidgets& row = SettingRows[k];
    // The range as spoken, or what a check box says when ticked.
    QString text;
    if (row.Range) {
      text = QString::fromStdString(SpokenRange(field.RangeText));
    } else if (const auto* box = qobject_cast<QCheckBox*>(row.Field)) {
      text = box->text();
    }
    if (Document.RangeDiffers(static_cast<std::int32_t>(field.First), static_cast<std::int32_t>(field.Last))) {
      QString oldValue = QString::fromStdString(OldValueText(field, old));
      if (!decoded || oldValue.isEmpty())
        oldValue = QStringLiteral("байты ") +
                   QString::fromStdString(HexPairsText(was.data() + field.First, field.Last - field.First + 1));
      text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + QStringLiteral("Изменено, было: ") + oldValue;
    }
    if (!rangeHints_[k].isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + rangeHints_[k];
    Describe(row.Field, text);
    if (row.Spin && row.Spin != row.Field)
      Describe(row.Spin, QStringLiteral("от %1 до %2").arg(row.Spin->MinValue()).arg(row.Spin->MaxValue()));
  }
}

// The texts dg1DrawCell paints: the row's address, a byte in two digits, and
// nothing for a cell at Total or beyond.
QString TfrmMain::dg1CellText(int ACol, int ARow) const {
  if (ACol == 0) return QString::fromLatin1(HexDigits(static_cast<std::uint32_t>(ARow) * kDataCols, 6));
  const std::int32_t i = calc_sel(ACol, ARow);
  if (i < 0 || i >= Document.Total()) return {};
  return QString::fromLatin1(HexDigits(Document.Buffer()[static_cast<std::size_t>(i)], 2));
}
