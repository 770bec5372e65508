// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/accessiblefactory.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include "widgets/combobox.h"
#include "widgets/combobox_accessible.h"
#include "widgets/drawgrid.h"
#include "widgets/drawgrid_accessible.h"
#include "widgets/lineedit_accessibletext.h"
#include "widgets/link_accessible.h"
#include "widgets/menuitem_accessible.h"
#include "widgets/spinedit.h"
#include "widgets/spinedit_accessible.h"
#include "widgets/statusbar.h"
#include "widgets/statusbar_accessible.h"

namespace {

// The grid owning this line edit as its cell editor, or null.
TDrawGrid* GridOfEditor(QLineEdit* edit) {
  QWidget* viewport = edit->parentWidget();
  auto* grid = qobject_cast<TDrawGrid*>(viewport ? viewport->parentWidget() : nullptr);
  return grid && grid->InplaceEditor() == edit ? grid : nullptr;
}

// Qt asks for each class of the object's hierarchy, most derived first; the
// answer goes by the object, so the first question gets it.
QAccessibleInterface* WidgetsFactory(const QString&, QObject* object) {
  if (auto* grid = qobject_cast<TDrawGrid*>(object)) return new TDrawGridAccessible(grid);
  if (auto* bar = qobject_cast<TStatusBar*>(object)) return new TStatusBarAccessible(bar);
  if (auto* spin = qobject_cast<TSpinEdit*>(object)) return new TSpinEditAccessible(spin);
  if (auto* combo = qobject_cast<TComboBox*>(object)) return new TComboBoxAccessible(combo);
  if (auto* edit = qobject_cast<QLineEdit*>(object)) {
    if (TDrawGrid* grid = GridOfEditor(edit)) return new TDrawGridEditorAccessible(edit, grid);
    // Any other line edit (the plain edit, the combo box's, a dialog's):
    // Qt's own answers a word query by spinning for ever. A hidden text
    // (a password) keeps Qt's, which tells nothing of it.
    if (edit->echoMode() == QLineEdit::Normal) return new TLineEditAccessible(edit, QAccessible::EditableText);
  }
  if (QAccessibleInterface* item = DescribedMenuItemAccessible(object)) return item;
  if (auto* label = qobject_cast<QLabel*>(object))
    if (auto* link = dynamic_cast<IAccessibleLink*>(object)) return new TLinkAccessible(label, link);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(WidgetsFactory);
    return true;
  }();
  (void)installed;
}
