// SPDX-License-Identifier: GPL-3.0-or-later
// The About window driven through its real window: mouse events go in at
// the window as the platform would deliver them, so child picking, the
// mouse grab of a pressed label and enter/leave are Qt's own.
#include <gtest/gtest.h>

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "about/Unit2.h"
#include "about/bevel.h"
#include "about/linklabel.h"
#include "support/accessibility_events.h"
#include "support/recording_messageboxes.h"
#include "windowrules/errortext.h"

namespace {

// Shows the About dialog and checks its layout, link colours, opened addresses, closing rules,
// placing, accessibility and keyboard use. Most tests build an AboutUnderTest, which wires a
// TfrmAbout to a RecordingOpener, act on it at fixed client points, and then read back palette
// colours, the recorded URLs and visibility. The table kLinks ties each link to a point inside it
// and to the AboutLinks field it has to open, so one loop body serves all four links. Mouse button
// state belongs to the application and not to one window, so a test that leaves a button down has
// to release it before the next window is made.
const QColor kBlue("#0000FF");
const QColor kHover("#5B5D98");
const QColor kRed("#FF0000");
const QColor kPurple("#800080");

// The colour is read from the palette and not from drawn pixels, so a change is seen as soon as
// the label makes it, with no repaint to wait for.
QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// where QColor is declared; inside the unnamed namespace it would be passed over. A failed colour
// check then prints a value such as #5B5D98.
void PrintTo(const QColor& colour, std::ostream* os) { *os << colour.name(QColor::HexRgb).toUpper().toStdString(); }

namespace {

// Records the addresses asked for, and the colour a watched link had at
// that moment, which shows whether mouse down came before the click.
class RecordingOpener final : public IUrlOpener {
 public:
  void Open(const QUrl& url) override {
    Opened.push_back(url);
    // Watched stays null in the tests that do not look at colours, and ColourAtOpen is then left
    // an invalid QColor.
    if (Watched != nullptr) ColourAtOpen = TextColour(Watched);
  }
  std::vector<QUrl> Opened;
  // Not owned: it has to point to a living label for as long as a click can reach Open().
  const QWidget* Watched = nullptr;
  QColor ColourAtOpen;
};

// Collects the warnings written while it lives.
class WarningCapture {
 public:
  // Installing a handler returns the one it replaces, which is kept for the destructor. While this
  // object lives the old handler is not called, so messages are collected here instead of printed.
  WarningCapture() { previous_ = qInstallMessageHandler(&Collect); }
  // The old handler goes back first, then the list is emptied. The list is static and outlives the
  // object, so without the clear the next capture would start with this one's warnings.
  ~WarningCapture() {
    qInstallMessageHandler(previous_);
    Messages().clear();
  }
  // Static because Qt takes a plain function pointer as handler, with no way to pass an object
  // along. Two captures alive at once would therefore share this one list.
  static std::vector<QString>& Messages() {
    static std::vector<QString> messages;
    return messages;
  }

 private:
  // Keeps warnings only; debug, info and critical messages are dropped, not passed on to the
  // previous handler.
  static void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) Messages().push_back(text);
  }
  QtMessageHandler previous_;
};

// Background of the window, clear of every control.
constexpr QPoint kBackground{320, 20};

// One shown About window with a recording opener. Points are client
// pixels of the window, as in its layout.
struct AboutUnderTest {
  // The native window behind Handle() exists only once show() has run, and the wait lets it reach
  // the screen before events are sent. An ASSERT macro returns from its function and cannot be
  // used in a constructor, so a window that never appears is recorded as a failure and the test
  // goes on.
  explicit AboutUnderTest(const AboutLinks& links = kAboutLinks) : window(nullptr, opener, links) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QWindow* Handle() { return window.windowHandle(); }
  void Move(QPoint at) { QTest::mouseMove(Handle(), at); }
  // The first move into a window enters only the window, so the pointer
  // comes in over the background, as it would from outside.
  void MoveOnto(QPoint at) {
    // Without this first step the move to a link would only enter the window, and the link would
    // not turn to its hover colour.
    Move(kBackground);
    Move(at);
  }
  // Leaves the button held until Release() is called with the same button, which also counts for
  // windows made later.
  void Press(Qt::MouseButton button, QPoint at) { QTest::mousePress(Handle(), button, {}, at); }
  void Release(Qt::MouseButton button, QPoint at) { QTest::mouseRelease(Handle(), button, {}, at); }
  void Click(Qt::MouseButton button, QPoint at) { QTest::mouseClick(Handle(), button, {}, at); }
  void DoubleClick(QPoint at) { QTest::mouseDClick(Handle(), Qt::LeftButton, {}, at); }

  // Declared before window because members are built in this order and destroyed in reverse: the
  // opener exists when the window's constructor receives it and is still there while the window is
  // torn down.
  RecordingOpener opener;
  TfrmAbout window;
};

// Pointers to members let one row work on any window and any set of addresses: about.window.*link
// gives the label and links.*address gives the text it should open.
struct LinkCase {
  const char* name;
  TLinkLabel* TfrmAbout::*link;
  QPoint inside;
  const char* AboutLinks::*address;
};

// The order matters: it is also the Tab order and the order of the captions in the tests below,
// and single links are picked by index, 1 being lurl2. Each point lies inside its label's box; for
// lurl1 that box spans x 288 to 325 and y 96 to 108, which holds (300, 100).
const LinkCase kLinks[] = {
    {"lurl1", &TfrmAbout::lurl1, {300, 100}, &AboutLinks::ForumTopicUrl},
    {"lurl2", &TfrmAbout::lurl2, {300, 116}, &AboutLinks::FirmwarePageUrl},
    {"lurl3", &TfrmAbout::lurl3, {300, 132}, &AboutLinks::DiscussionTopicUrl},
    {"lurl4", &TfrmAbout::lurl4, {270, 164}, &AboutLinks::SiteHomeUrl},
};

TEST(AboutWindow, HasItsCaptionFixedSizeAndTitleBar) {
  AboutUnderTest about;
  TfrmAbout& w = about.window;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("О программе..."));
  EXPECT_EQ(w.size(), QSize(335, 180));
  // Equal minimum and maximum sizes are what stop the user from resizing the window.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  const Qt::WindowFlags flags = w.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  // QFontInfo reports the font really in use after matching, so this fails when the family is
  // asked for but not available. QFont alone would only repeat the request.
  EXPECT_EQ(QFontInfo(w.font()).family(), QStringLiteral("Liberation Sans"));
  // QFont gives -1 here when a size was set in points, so this also checks that the size is fixed
  // in pixels.
  EXPECT_EQ(w.font().pixelSize(), 11);
}

TEST(AboutWindow, ControlsSitAtTheirPlacesWithTheirTexts) {
  AboutUnderTest about;
  TfrmAbout& w = about.window;
  // Boxes of -1 width size themselves to their text.
  struct Place {
    QLabel* label;
    QRect box;
    QString text;
  };
  const Place places[] = {
      {w.StaticText2, {8, 8, 229, 17}, QStringLiteral("Только для версии прошивки v4.7.7a, 4.8.7a")},
      {w.StaticText1,
       {8, 40, 289, 49},
       QStringLiteral("Сей программный продукт был написан на скорую руку, поэтоу глюков и недоработок в нём "
                      "много. Но всё же он облегчит Вам процесс настройки круизконтроля. ")},
      {w.Label1, {8, 96, -1, 13}, QStringLiteral("Мой форум, где располагается это программка: ")},
      {w.lurl1, {288, 96, 38, 13}, QStringLiteral("ссылка")},
      {w.Label2, {8, 112, -1, 13}, QStringLiteral("Сайт Zelbor'а (свежие прошивки): ")},
      {w.lurl2, {288, 112, 38, 13}, QStringLiteral("ссылка")},
      {w.Label3,
       {8, 128, -1, 13},
       QStringLiteral("Тема на форуме ") + QString::fromUtf8(kAboutLinks.PublicForumHost) +
           QStringLiteral(" (основное обсуждение КК): ")},
      {w.lurl3, {288, 128, 38, 13}, QStringLiteral("ссылка")},
      {w.Label4, {8, 160, -1, -1}, QString()},
      {w.lurl4, {256, 160, 74, 13}, QString::fromUtf8(kAboutLinks.SiteHost)},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.label->objectName().toStdString());
    EXPECT_EQ(p.label->text(), p.text);
    EXPECT_EQ(p.label->pos(), p.box.topLeft());
    // For a self-sized box the label is compared with its own size hint, and the height in the
    // table is not read: the 13 in Label1's row plays no part in the check.
    if (p.box.width() < 0) {
      EXPECT_EQ(p.label->size(), p.label->sizeHint());
    } else {
      EXPECT_EQ(p.label->size(), p.box.size());
    }
  }
  // The box covers y 144 to 152, which is why the closing test clicks the separator at 146 and
  // again at 152, its last row.
  EXPECT_EQ(w.Bevel1->geometry(), QRect(8, 144, 321, 9));

  EXPECT_TRUE(w.StaticText1->wordWrap());
  // Asks the label how tall its wrapped text is at the box's width of 289; more than 49 would mean
  // that the last line is cut off.
  EXPECT_LE(w.StaticText1->heightForWidth(289), 49);

  // With the shipped settings no text runs under a link or off the window.
  for (QLabel* label : {w.Label1, w.Label2, w.Label3}) {
    SCOPED_TRACE(label->objectName().toStdString());
    // The captions end in a blank that draws nothing, so it is trimmed before measuring. 288 is
    // the left edge of the first three links.
    EXPECT_LT(label->x() + label->fontMetrics().horizontalAdvance(label->text().trimmed()), 288);
  }
  // 330 is the right edge of the box of lurl4, 256 + 74, five pixels short of the window's 335.
  EXPECT_LE(w.lurl4->x() + w.lurl4->fontMetrics().horizontalAdvance(w.lurl4->text()), 330);

  for (TLinkLabel* link : {w.lurl1, w.lurl2, w.lurl3, w.lurl4}) {
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->font().family(), w.font().family());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
}

// Every gesture on every link: the colour it leaves and whether the page opens.
TEST(AboutWindow, LinkGesturesSetColoursAndOpenOnlyOnALeftClick) {
  // The colour is the one the link has when the gesture is over, and opens says whether exactly
  // one page has to have been asked for by then.
  struct Gesture {
    const char* name;
    std::function<void(AboutUnderTest&, QPoint)> act;
    QColor colour;
    bool opens;
  };
  using A = AboutUnderTest;
  // The first row does nothing and so checks the starting state. The rows for right and middle
  // buttons show that the colours follow any of these buttons while the page opens for the left
  // one alone.
  const Gesture gestures[] = {
      {"after creation", [](A&, QPoint) {}, kBlue, false},
      {"pointer enters", [](A& a, QPoint at) { a.MoveOnto(at); }, kHover, false},
      {"pointer leaves",
       [](A& a, QPoint at) {
         a.MoveOnto(at);
         a.Move(kBackground);
       },
       kBlue, false},
      {"left press", [](A& a, QPoint at) { a.Press(Qt::LeftButton, at); }, kRed, false},
      {"left click", [](A& a, QPoint at) { a.Click(Qt::LeftButton, at); }, kPurple, true},
      // Mouse up turns it purple; the pointer, now outside, then leaves it.
      {"left press released outside",
       [](A& a, QPoint at) {
         a.Press(Qt::LeftButton, at);
         a.Release(Qt::LeftButton, kBackground);
       },
       kBlue, false},
      {"double click", [](A& a, QPoint at) { a.DoubleClick(at); }, kPurple, true},
      {"right press", [](A& a, QPoint at) { a.Press(Qt::RightButton, at); }, kRed, false},
      {"right click", [](A& a, QPoint at) { a.Click(Qt::RightButton, at); }, kPurple, false},
      {"middle click", [](A& a, QPoint at) { a.Click(Qt::MiddleButton, at); }, kPurple, false},
  };
  for (const Gesture& g : gestures) {
    for (const LinkCase& l : kLinks) {
      SCOPED_TRACE(std::string(g.name) + " on " + l.name);
      // A new window for each pair, 10 gestures times 4 links, so colours and opened addresses
      // never carry over from one case to the next.
      AboutUnderTest about;
      TLinkLabel* link = about.window.*l.link;
      // Set before the gesture runs, because the opener samples the colour during the click
      // itself.
      about.opener.Watched = link;
      g.act(about, l.inside);
      EXPECT_EQ(TextColour(link), g.colour);
      if (g.opens) {
        // Exactly one, which for the double click means that its second press must not open the
        // page again. It is an ASSERT because front() on an empty vector is undefined.
        ASSERT_EQ(about.opener.Opened.size(), 1u);
        EXPECT_EQ(about.opener.Opened.front(), QUrl(QString::fromUtf8(kAboutLinks.*l.address)));
        EXPECT_EQ(about.opener.ColourAtOpen, kRed) << "mouse down comes before the click, mouse up after";
      } else {
        EXPECT_TRUE(about.opener.Opened.empty());
      }
      EXPECT_TRUE(about.window.isVisible());
      for (const LinkCase& other : kLinks) {
        // The remaining three links have to keep their first colour, so a gesture may change only
        // the link it was made on.
        if (other.link != l.link) {
          EXPECT_EQ(TextColour(about.window.*other.link), kBlue) << other.name;
        }
      }
      // Leave no button held for the next window.
      for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // The rows that only press end with a button down. It is released here, after all checks,
        // since the release itself may change the link's colour again.
        if (QGuiApplication::mouseButtons().testFlag(held)) about.Release(held, kBackground);
      }
    }
  }
}

// A link whose opening fails (the desktop's call runs out of memory) shows
// the standard error box; the window stays open and its links work on.
TEST(AboutWindow, AFailingLinkShowsTheStandardErrorBox) {
  struct FailingOpener final : IUrlOpener {
    void Open(const QUrl& url) override {
      // Thrown before the address is recorded, so Opened holds successful openings only.
      if (Fail) throw std::bad_alloc();
      Opened.push_back(url);
    }
    bool Fail = true;
    std::vector<QUrl> Opened;
  } opener;
  RecordingMessageBoxes boxes;
  TfrmAbout window(nullptr, opener, kAboutLinks, &boxes);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const LinkCase& l : kLinks) {
    SCOPED_TRACE(l.name);
    // The round before ended with Fail switched off, so it has to be switched on again for each
    // link.
    opener.Fail = true;
    // The exception has to be caught inside the program's own handlers: Qt does not support
    // exceptions passing through its event delivery.
    EXPECT_NO_THROW(QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, l.inside));
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Title.toStdString(), kApplicationTitle);
    EXPECT_EQ(boxes.Shown[0].Text.toStdString(), "Out of memory.");
    EXPECT_EQ(boxes.Shown[0].Icon, MsgIcon::Error);
    // Emptied so that the next link is again expected to show exactly one box, and so that a box
    // shown by the successful click below would be noticed.
    boxes.Shown.clear();
    EXPECT_TRUE(window.isVisible());
    opener.Fail = false;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, l.inside);
    ASSERT_EQ(opener.Opened.size(), 1u);
    EXPECT_EQ(opener.Opened.front(), QUrl(QString::fromUtf8(kAboutLinks.*l.address)));
    opener.Opened.clear();
  }
  // A box raised by a working click in an earlier round would break the next round's count of one;
  // this line catches the same for the last link.
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST(AboutWindow, LeftClickClosesAnywhereButOnALinkOrTheSeparator) {
  struct Target {
    const char* name;
    QPoint at;
    bool closes;
    const char* AboutLinks::*opens;
  };
  // The point (334, 179) is the last pixel of a 335 by 180 window, so the closing area is checked
  // up to its edge. A null address means that nothing may be opened.
  const Target targets[] = {
      {"lurl1", {300, 100}, false, &AboutLinks::ForumTopicUrl},
      {"lurl2", {300, 116}, false, &AboutLinks::FirmwarePageUrl},
      {"lurl3", {300, 132}, false, &AboutLinks::DiscussionTopicUrl},
      {"lurl4", {270, 164}, false, &AboutLinks::SiteHomeUrl},
      {"StaticText2", {20, 12}, true, nullptr},
      {"StaticText1", {20, 60}, true, nullptr},
      {"Label1", {20, 100}, true, nullptr},
      {"Label2", {20, 116}, true, nullptr},
      {"Label3", {20, 132}, true, nullptr},
      {"Label4", {10, 165}, true, nullptr},
      {"window background", kBackground, true, nullptr},
      {"window corner", {334, 179}, true, nullptr},
      {"separator box", {100, 146}, false, nullptr},
      {"separator line", {100, 152}, false, nullptr},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    AboutUnderTest about;
    // Closing and opening exclude each other in this table: a link opens its page and leaves the
    // window up, the separator does neither, and the other targets close without opening.
    about.Click(Qt::LeftButton, t.at);
    EXPECT_EQ(about.window.isVisible(), !t.closes);
    if (t.opens != nullptr) {
      ASSERT_EQ(about.opener.Opened.size(), 1u);
      EXPECT_EQ(about.opener.Opened.front(), QUrl(QString::fromUtf8(kAboutLinks.*t.opens)));
    } else {
      EXPECT_TRUE(about.opener.Opened.empty());
    }
  }
}

TEST(AboutWindow, OnlyALeftClickCloses) {
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    AboutUnderTest about;
    // Both clicks go to the same window, so it has to survive one on a label as well as one on
    // bare background.
    about.Click(button, {20, 100});
    about.Click(button, kBackground);
    EXPECT_TRUE(about.window.isVisible()) << button;
  }
  AboutUnderTest about;
  about.Press(Qt::LeftButton, {20, 100});
  // Qt sends the release to the label that was pressed, though the pointer is elsewhere, so
  // neither the label nor the background gets a complete click.
  about.Release(Qt::LeftButton, kBackground);
  EXPECT_TRUE(about.window.isVisible()) << "a press on Label1 released outside it is no click";
}

TEST(AboutWindow, AClickEndsTheModalShowing) {
  RecordingOpener opener;
  TfrmAbout window(nullptr, opener);
  bool gaveUp = false;
  // exec() does not return until the dialog ends, so the click has to be queued beforehand and
  // runs inside the dialog's own event loop. A failed ASSERT leaves only this lambda; the timer
  // below then ends the dialog.
  QTimer::singleShot(0, &window, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, {20, 60});
  });
  // Keeps a dialog that ignores the click from hanging the test run. It ends with Accepted, which
  // the final check tells apart from the Rejected of a normal close. With the window as context,
  // the timer cannot fire after the window is gone.
  QTimer::singleShot(5000, &window, [&] {
    gaveUp = true;
    window.done(QDialog::Accepted);
  });
  window.exec();
  EXPECT_FALSE(gaveUp);
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Escape closes it as any dialog, the one key it takes; Enter does not.
TEST(AboutWindow, EscapeCloses) {
  AboutUnderTest about;
  // Sent to the dialog itself and not to a link, because Return on a link follows that link.
  QTest::keyClick(&about.window, Qt::Key_Return);
  EXPECT_TRUE(about.window.isVisible());
  QTest::keyClick(&about.window, Qt::Key_Escape);
  EXPECT_FALSE(about.window.isVisible());
}

TEST(AboutWindow, LinkColoursStayWhileTheWindowIsHidden) {
  AboutUnderTest about;
  about.Click(Qt::LeftButton, kLinks[1].inside);
  // The same object is shown again afterwards, so the purple of lurl2 tests that neither closing
  // nor showing resets the colours.
  about.window.close();
  ASSERT_FALSE(about.window.isVisible());
  about.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about.window));
  EXPECT_EQ(TextColour(about.window.lurl2), kPurple);
  EXPECT_EQ(TextColour(about.window.lurl1), kBlue);
}

// A settings value is outside input: only web addresses reach the opener.
TEST(AboutWindow, OpensOnlyHttpAndHttpsAddressesWithAHost) {
  struct Address {
    const char* value;
    bool opens;
  };
  const Address addresses[] = {
      {"https://forum.example.org/topic/cruiseconf?page=2#last", true},
      {"http://example.org", true},
      {"HTTPS://Example.ORG/", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"xterm", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.org/", false},
      {"mailto:author@example.org", false},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"http//example.org", false},
      {"https://exa mple.org/", false},
      {"\\\\server\\share\\run.exe", false},
  };
  for (const Address& a : addresses) {
    SCOPED_TRACE(a.value);
    // Made before the window, so it covers construction as well as the click, and made anew for
    // each address so that its list starts empty.
    WarningCapture warnings;
    AboutLinks links = kAboutLinks;
    links.ForumTopicUrl = a.value;
    AboutUnderTest about(links);
    about.Click(Qt::LeftButton, kLinks[0].inside);
    EXPECT_TRUE(about.window.isVisible());
    const auto& messages = WarningCapture::Messages();
    // Counts only warnings that hold the address in double quotes, so unrelated messages from Qt
    // do not disturb the result. For xterm the text looked for is "xterm" with its quotes;
    // backslashes have to appear as they are, not doubled.
    const auto naming = std::count_if(messages.begin(), messages.end(), [&](const QString& m) {
      return m.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(a.value)));
    });
    if (a.opens) {
      ASSERT_EQ(about.opener.Opened.size(), 1u);
      EXPECT_EQ(about.opener.Opened.front(), QUrl(QString::fromUtf8(a.value)));
      EXPECT_EQ(naming, 0);
    } else {
      EXPECT_TRUE(about.opener.Opened.empty());
      EXPECT_EQ(naming, 1) << "the refusal is written as a warning that names the address";
    }
  }
}

TEST(AboutWindow, SettingsGiveLabel3AndLurl4TheirHostNames) {
  AboutLinks links = kAboutLinks;
  links.PublicForumHost = "kk.test";
  links.SiteHost = "<b>site</b>";
  RecordingOpener opener;
  TfrmAbout window(nullptr, opener, links);
  EXPECT_EQ(window.Label3->text(), QStringLiteral("Тема на форуме kk.test (основное обсуждение КК): "));
  EXPECT_EQ(window.lurl4->text(), QStringLiteral("<b>site</b>"));
  // text() returns the markup unchanged in any format, so only this check shows that the name is
  // drawn literally. QLabel's default format would detect the tags and render them.
  EXPECT_EQ(window.lurl4->textFormat(), Qt::PlainText);
}

// Centred over the main window at every showing, also when the window was
// made without a parent and the main window is merely the active one.
TEST(AboutWindow, ShowsCentredOverTheMainWindow) {
  QWidget owner;
  owner.setGeometry(0, 0, 628, 428);
  owner.show();
  owner.activateWindow();
  // The window without a parent can find its owner only as the active window, so the test cannot
  // start before activation is done.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

  RecordingOpener opener;
  TfrmAbout child(&owner, opener);
  TfrmAbout orphan(nullptr, opener);
  std::vector<QPoint> firstPlaces;
  for (TfrmAbout* about : {&child, &orphan}) {
    SCOPED_TRACE(about == &child ? "with a parent" : "without a parent");
    owner.move(0, 0);
    about->show();
    firstPlaces.push_back(about->pos());
    about->hide();
    owner.move(150, 90);
    about->show();
    // Compares the shift and not a fixed position, which keeps frame sizes out of the test: the
    // owner moved by (150, 90), so the dialog has to move by the same amount.
    EXPECT_EQ(about->pos() - firstPlaces.back(), QPoint(150, 90));
    about->hide();
  }
  EXPECT_EQ(firstPlaces[1], firstPlaces[0]);
}

}  // namespace

// ---- Keyboard and assistive technology -------------------------------------

TEST(AboutWindow, LinksReadAsLinksToTheirPages) {
  AccessibilityEvents events;
  AboutUnderTest about;
  // Runs parallel to kLinks; null marks lurl4, which has no caption and is named by its own text.
  // For the others the expected name is the caption without its closing blank and colon.
  const QLabel* captions[] = {about.window.Label1, about.window.Label2, about.window.Label3, nullptr};
  for (std::size_t i = 0; i < std::size(kLinks); ++i) {
    const LinkCase& c = kLinks[i];
    SCOPED_TRACE(c.name);
    TLinkLabel* link = about.window.*c.link;
    QAccessibleInterface* iface = Accessible(link);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    // Named by the line it ends, not "ссылка" three times.
    EXPECT_EQ(iface->text(QAccessible::Name), captions[i] ? captions[i]->text().trimmed().chopped(1) : link->text());
    EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(kAboutLinks.*c.address));
    // The line a link ends tells the three "ссылка" apart.
    const auto labels = iface->relations(QAccessible::Label);
    if (captions[i] == nullptr) {
      EXPECT_TRUE(labels.isEmpty());
    } else {
      ASSERT_EQ(labels.size(), 1);
      EXPECT_EQ(labels.front().first->object(), captions[i]);
    }
    ASSERT_NE(iface->actionInterface(), nullptr);
    // Triggers the link as a screen reader would, with no mouse or key event, and has to reach the
    // same opener.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_FALSE(about.opener.Opened.empty());
    EXPECT_EQ(about.opener.Opened.back(), QUrl(QString::fromUtf8(kAboutLinks.*c.address)));
  }
  EXPECT_EQ(about.opener.Opened.size(), std::size(kLinks));
  EXPECT_TRUE(about.window.isVisible());
}

// The keyboard follows a link as a click does and closes nothing; the
// colours belong to the mouse.
TEST(AboutWindow, TabReachesEachLinkAndEnterOrSpaceFollowsIt) {
  AboutUnderTest about;
  about.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about.window));
  // One key for each link by index, so lurl2 gets Space and lurl3 the keypad's Enter.
  const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_Return};
  for (std::size_t i = 0; i < std::size(kLinks); ++i) {
    SCOPED_TRACE(kLinks[i].name);
    TLinkLabel* link = about.window.*kLinks[i].link;
    // Activation may already have put the focus on the first link, and a Tab would then skip it.
    // From the second link on, the focus is still on the link before, so one Tab is sent.
    if (QApplication::focusWidget() != link) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    QTest::keyClick(link, keys[i]);
    ASSERT_EQ(about.opener.Opened.size(), i + 1);
    EXPECT_EQ(about.opener.Opened.back(), QUrl(QString::fromUtf8(kAboutLinks.*kLinks[i].address)));
    EXPECT_EQ(TextColour(link), kBlue);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), about.window.lurl1);  // round again: nothing else takes the focus
  // Any other key has to leave a focused link alone, so the count of opened pages stays at four.
  QTest::keyClick(about.window.lurl1, Qt::Key_A);
  EXPECT_EQ(about.opener.Opened.size(), std::size(kLinks));
  EXPECT_TRUE(about.window.isVisible());
}

TEST(AboutWindow, AClickOnALinkTakesNoFocus) {
  AboutUnderTest about;
  about.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&about.window));
  // Puts the focus on the dialog itself, so that lurl2 could hold it afterwards only by taking it
  // from the click.
  about.window.setFocus();
  about.MoveOnto(kLinks[1].inside);
  about.Click(Qt::LeftButton, kLinks[1].inside);
  EXPECT_NE(QApplication::focusWidget(), about.window.lurl2);
}
