// SPDX-License-Identifier: GPL-3.0-or-later
// Keys the window itself answers: Escape only while it holds the focus, and
// the menu shortcuts only while their items are enabled; and the man page's
// list of them.
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>

#include <set>

#include "mainwindow/window_fixture.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"

namespace {

// Sends synthesized key presses to a freshly opened window and judges them by what changes:
// whether it stays visible, whether the document still holds its image, its block text, its
// controls' enabled state and the signals of its menu items. The fixture opens a new window for
// each test, so nothing carries over between tests. The last test presses no key: it collects one
// set of keys from the man page and one from the live action and shortcut objects, both in Qt's
// portable spelling, and compares them in both directions.
class WindowKeys : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests use the pointer without
  // checking it. The window belongs to the fixture's app member.
  void SetUp() override { ASSERT_NO_THROW(w = &app.Open()); }

  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

TEST_F(WindowKeys, EscapeInAControlLeavesTheWindowOpen) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{w->btReadFromFile, w->cbCurrentTableSet, w->edSubThrottleDiap, w->cbAproxOnOff,
                                       w->edICPBaseSet, w->edSS, w->udSS, w->dg1, w->btDefaults}) {
    control->setFocus();
    // What Escape does depends on who holds the focus, so a control that did not take it would
    // test a different case.
    ASSERT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible()) << control->metaObject()->className();
  }
  // Closing releases the image, as the next test shows, so an image still held means that no close
  // ran.
  EXPECT_NE(w->Document.HexImage(), nullptr);
}

TEST_F(WindowKeys, EscapeOnTheWindowItselfClosesItAndReleasesTheImage) {
  QApplication::focusWidget()->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  // An ordinary key first, so that the close below is due to Escape and not to just any key
  // reaching the window.
  QTest::keyClick(w, Qt::Key_A);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->Document.HexImage(), nullptr);
}

TEST_F(WindowKeys, ShortcutsWorkFromAnyControlWhileTheirItemIsEnabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{w->btReadFromFile, w->edSS, w->edSpeedUserDefined, w->cbCurrentTableSet}) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(w->edSS->isEnabled()) << control->metaObject()->className();
    EXPECT_EQ(BlockText(*w), kEmptyBlockText);
    // Ctrl+E has disabled edSS, which may be the very control under test, so the second key goes
    // to whatever holds the focus now. Ctrl+D also enables edSS again, which the next round needs
    // in order to focus it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(w->edSS->isEnabled());
    EXPECT_EQ(BlockText(*w), kDefaultBlockText);
  }
}

TEST_F(WindowKeys, ADisabledItemsShortcutDoesNothing) {
  QSignalSpy reread(w->N7, &QAction::triggered);
  QSignalSpy rewrite(w->N9, &QAction::triggered);
  QTest::keyClick(w->btReadFromFile, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(w->btReadFromFile, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(reread.count() + rewrite.count(), 0);
  // The counterpart to the zero above: the same key on the same button now counts once, so it was
  // the disabled state that stopped it and not a lost key press.
  w->N7->setEnabled(true);
  QTest::keyClick(w->btReadFromFile, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(reread.count(), 1);
}

TEST_F(WindowKeys, AButtonAndItsMenuItemRunTheSameCommand) {
  struct Row {
    QPushButton* Button;
    QAction* Item;
  } rows[] = {{w->btEmpty, w->N5}, {w->btDefaults, w->N4}};
  for (const Row& r : rows) {
    w->edSubThrottleDiap->setText("7");
    r.Item->trigger();
    const std::string byItem = BlockText(*w);
    const bool enabledByItem = w->edSS->isEnabled();
    // Set again so that the button, too, starts from a changed edit and not from what the item's
    // run left there.
    w->edSubThrottleDiap->setText("7");
    QTest::mouseClick(r.Button, Qt::LeftButton);
    EXPECT_EQ(BlockText(*w), byItem);
    EXPECT_EQ(w->edSS->isEnabled(), enabledByItem);
  }
}

// The keys of the KEYS section of a man page: the words of each .TP item's
// tag line, "Ctrl+Y, Ctrl+Shift+Z" giving two. Each key in Qt's portable
// spelling, so that "Ctrl+Shift+Z" and "Shift+Ctrl+Z" are one; a word Qt does
// not read as a key is kept as it stands, to show up as extra.
std::set<QString> ManPageKeys(const QString& path) {
  QFile file(path);
  // Not an ASSERT, which cannot be used in a function that returns a value. An unopened file
  // yields no lines, hence an empty set.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  std::set<QString> keys;
  bool inKeys = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Any other .SH line ends the section, and only this exact heading starts it.
    if (lines[i].startsWith(u".SH")) inKeys = lines[i] == u".SH KEYS";
    // A .TP on the last line has no tag line after it; skipping it keeps the index i + 1 in range.
    if (!inKeys || lines[i] != u".TP" || i + 1 == lines.size()) continue;
    QString tag = lines[i + 1];
    // The tag line .BR "Ctrl+Y, Ctrl+Shift+Z" loses its macro here and its quotes below, then
    // splits at the comma and space into two words.
    tag.remove(QRegularExpression(QStringLiteral("^\\.BR? ")));
    for (const QString& word :
         tag.remove(u'"').split(QRegularExpression(QStringLiteral("[, ]+")), Qt::SkipEmptyParts)) {
      const QString key =
          QKeySequence::fromString(word, QKeySequence::PortableText).toString(QKeySequence::PortableText);
      keys.insert(key.isEmpty() ? word : key);
    }
  }
  return keys;
}

// The window's keys: every shortcut of its actions and shortcut objects (not
// those of a dialog made its child), and Escape, which FormKeyPress answers.
std::set<QString> ShortcutsOf(const TfrmMain& window) {
  // Climbs from the object to the window and gives up at any other top-level widget on the way,
  // such as a dialog. Menus are top-level widgets to Qt as well, so they are exempt; without that,
  // actions owned by a menu would be lost.
  const auto inWindow = [&window](const QObject* o) {
    for (; o != nullptr && o != &window; o = o->parent()) {
      const auto* widget = qobject_cast<const QWidget*>(o);
      if (widget != nullptr && widget->isWindow() && qobject_cast<const QMenu*>(widget) == nullptr) return false;
    }
    return o == &window;
  };
  std::set<QString> keys = {QKeySequence(Qt::Key_Escape).toString(QKeySequence::PortableText)};
  // The search covers all descendants, and shortcuts count whether or not their action is enabled.
  for (const QAction* action : window.findChildren<QAction*>()) {
    if (!inWindow(action)) continue;
    for (const QKeySequence& key : action->shortcuts()) keys.insert(key.toString(QKeySequence::PortableText));
  }
  for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
    if (!inWindow(shortcut)) continue;
    for (const QKeySequence& key : shortcut->keys()) keys.insert(key.toString(QKeySequence::PortableText));
  }
  return keys;
}

std::string Listed(const std::set<QString>& keys) {
  QStringList list(keys.begin(), keys.end());
  return list.join(QStringLiteral(", ")).toStdString();
}

TEST_F(WindowKeys, TheManPageListsEveryKeyOfTheWindowAndNoOther) {
  const std::set<QString> documented = ManPageKeys(QStringLiteral(CRUISE_MAN_PAGE));
  const std::set<QString> window = ShortcutsOf(*w);
  std::set<QString> undocumented, extra;
  // Needs both ranges sorted alike, which std::set ensures. With window keys {Ctrl+D, Ctrl+E} and
  // documented keys {Ctrl+D, F1}, this gives Ctrl+E as undocumented and the call below gives F1 as
  // extra.
  std::set_difference(window.begin(), window.end(), documented.begin(), documented.end(),
                      std::inserter(undocumented, undocumented.end()));
  std::set_difference(documented.begin(), documented.end(), window.begin(), window.end(),
                      std::inserter(extra, extra.end()));
  EXPECT_TRUE(undocumented.empty()) << "keys of the window that KEYS in docs/cruiseconf.1 leaves out: "
                                    << Listed(undocumented);
  EXPECT_TRUE(extra.empty()) << "keys that KEYS in docs/cruiseconf.1 lists and the window does not have: "
                             << Listed(extra);
}

}  // namespace
