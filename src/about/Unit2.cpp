// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/Unit2.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QMouseEvent>

#include "about/bevel.h"
#include "about/clicklabel.h"
#include "about/linklabel.h"
#include "widgets/handlerboundary.h"
#include "widgets/messagebox.h"

namespace {

// Builds a fixed-size window of text and link labels and turns mouse and key input into either
// closing it or opening a web page. Both constructors end in Build, which settles the message
// boxes first, because each connection made through Guard needs them, then copies the addresses,
// creates the labels and colours the links last. A link's mouse signals only recolour it, while
// its click passes the stored address to OpenLink, which checks it before the opener sees it.
// Clicks on plain labels or on the window itself, and Escape, all end in FormClick.
const QColor kLinkNormal(0, 0, 255);
const QColor kLinkHover(91, 93, 152);
const QColor kLinkPressed(255, 0, 0);
const QColor kLinkReleased(128, 0, 128);

// Changes one role in a copy of the label's palette, so its other colours stay as they were.
void SetTextColour(QWidget* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// Grows box to the width the label's text needs, so that no text is clipped.
QRect FitText(const QLabel* label, QRect box) {
  // The given width is a minimum: a box of 38 becomes 45 for text needing 45, but stays 38 for
  // text needing 30. The left edge and height never change.
  box.setWidth(std::max(box.width(), label->sizeHint().width()));
  return box;
}

}  // namespace

// The null boxes make Build create message boxes that the window owns.
TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent), opener_(&desktopOpener_) { Build(kAboutLinks, nullptr); }

TfrmAbout::TfrmAbout(QWidget* parent, IUrlOpener& opener, const AboutLinks& links, IMessageBoxes* boxes)
    : QDialog(parent), opener_(&opener) {
  Build(links, boxes);
}

// Defined here because destroying ownBoxes_ needs the complete IMessageBoxes, which the header
// only declares.
TfrmAbout::~TfrmAbout() = default;

// The return type is deduced, so this definition has to stand before its first use in Build.
template <class F>
auto TfrmAbout::Guard(F handler) {
  // boxes_ is dereferenced while the connection is being made, not when the handler runs, so it
  // must already be set.
  return Guarded(*boxes_, this, std::move(handler));
}

void TfrmAbout::Build(const AboutLinks& links, IMessageBoxes* boxes) {
  if (boxes == nullptr) ownBoxes_ = std::make_unique<QtMessageBoxes>();
  // boxes_ is the pointer used everywhere; ownBoxes_ holds an object only when the caller supplied
  // none.
  boxes_ = boxes != nullptr ? boxes : ownBoxes_.get();
  forumTopicUrl_ = QString::fromUtf8(links.ForumTopicUrl);
  firmwarePageUrl_ = QString::fromUtf8(links.FirmwarePageUrl);
  discussionTopicUrl_ = QString::fromUtf8(links.DiscussionTopicUrl);
  siteHomeUrl_ = QString::fromUtf8(links.SiteHomeUrl);

  setWindowTitle(QStringLiteral("О программе..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // The pixel positions below are laid out for this size, and the font is set in pixels to match.
  setFixedSize(335, 180);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  // Set before any label exists, so that the children inherit it and their size measurements use
  // it.
  setFont(font);

  auto addLabel = [this](const QString& text, QPoint at) {
    auto* label = new TClickLabel(text, this);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(at);
    label->adjustSize();
    // Only labels made here close the window on a click; links come from AddLink, which makes no
    // such connection.
    connect(label, &TClickLabel::clicked, this, Guard([this] { FormClick(); }));
    return label;
  };

  StaticText2 = addLabel(QStringLiteral("Только для версии прошивки v4.7.7a, 4.8.7a"), {8, 8});
  StaticText2->setGeometry(FitText(StaticText2, {8, 8, 229, 17}));

  StaticText1 = addLabel(QStringLiteral("Сей программный продукт был написан на скорую руку, поэтоу глюков и "
                                        "недоработок в нём много. Но всё же он облегчит Вам процесс настройки "
                                        "круизконтроля. "),
                         {8, 40});
  // Wrapping plus the fixed box below replaces the one-line size that adjustSize gave this long
  // text.
  StaticText1->setWordWrap(true);
  StaticText1->setGeometry(8, 40, 289, 49);

  Label1 = addLabel(QStringLiteral("Мой форум, где располагается это программка: "), {8, 96});
  // The box ends at 288 + 38 = 326 of the 335 pixels; longer text makes it grow to the right.
  lurl1 = AddLink(QStringLiteral("ссылка"), forumTopicUrl_, {288, 96, 38, 13});
  connect(lurl1, &TLinkLabel::clicked, this, Guard([this] { lurl1Click(); }));

  Label2 = addLabel(QStringLiteral("Сайт Zelbor'а (свежие прошивки): "), {8, 112});
  lurl2 = AddLink(QStringLiteral("ссылка"), firmwarePageUrl_, {288, 112, 38, 13});
  connect(lurl2, &TLinkLabel::clicked, this, Guard([this] { lurl2Click(); }));

  Label3 = addLabel(QStringLiteral("Тема на форуме ") + QString::fromUtf8(links.PublicForumHost) +
                        QStringLiteral(" (основное обсуждение КК): "),
                    {8, 128});
  lurl3 = AddLink(QStringLiteral("ссылка"), discussionTopicUrl_, {288, 128, 38, 13});
  connect(lurl3, &TLinkLabel::clicked, this, Guard([this] { lurl3Click(); }));

  Bevel1 = new TBevel(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(8, 144, 321, 9);

  // With no text, this row shows only the link at its right.
  Label4 = addLabel(QString(), {8, 160});
  lurl4 = AddLink(QString::fromUtf8(links.SiteHost), siteHomeUrl_, {256, 160, 74, 13});
  connect(lurl4, &TLinkLabel::clicked, this, Guard([this] { lurl4Click(); }));

  const std::pair<QWidget*, const char*> names[] = {
      {StaticText2, "StaticText2"}, {StaticText1, "StaticText1"},
      {Label1, "Label1"},           {lurl1, "lurl1"},
      {Label2, "Label2"},           {lurl2, "lurl2"},
      {Label3, "Label3"},           {lurl3, "lurl3"},
      {Label4, "Label4"},           {lurl4, "lurl4"},
  };
  for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));
  // Each of the three "ссылка" links is told apart by the line it ends.
  Label1->setBuddy(lurl1);
  Label2->setBuddy(lurl2);
  Label3->setBuddy(lurl3);

  // Has to come last, since it colours all four links and they must exist by then.
  FormCreate();
}

TLinkLabel* TfrmAbout::AddLink(const QString& text, const QString& target, QRect box) {
  auto* link = new TLinkLabel(text, target, this);
  link->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  link->setGeometry(FitText(link, box));
  // The label is captured so that one handler serves every link; passing this as context ends the
  // connection with the window.
  connect(link, &TClickLabel::mouseEnter, this, Guard([this, link] { MouseEnter(link); }));
  connect(link, &TClickLabel::mouseLeave, this, Guard([this, link] { MouseLeave(link); }));
  connect(link, &TClickLabel::mouseDown, this, Guard([this, link] { MouseDown(link); }));
  connect(link, &TClickLabel::mouseUp, this, Guard([this, link] { MouseUp(link); }));
  return link;
}

void TfrmAbout::FormCreate() {
  for (TLinkLabel* link : {lurl1, lurl2, lurl3, lurl4}) SetTextColour(link, kLinkNormal);
}

// close() hides the window without deleting it, as WA_DeleteOnClose is not set here.
void TfrmAbout::FormClick() { close(); }

void TfrmAbout::MouseEnter(TLinkLabel* Sender) { SetTextColour(Sender, kLinkHover); }
void TfrmAbout::MouseLeave(TLinkLabel* Sender) { SetTextColour(Sender, kLinkNormal); }
void TfrmAbout::MouseDown(TLinkLabel* Sender) { SetTextColour(Sender, kLinkPressed); }
// This colour stays after the button is released, until the pointer leaves or another of these
// signals arrives.
void TfrmAbout::MouseUp(TLinkLabel* Sender) { SetTextColour(Sender, kLinkReleased); }

void TfrmAbout::lurl1Click() { OpenLink(forumTopicUrl_); }
void TfrmAbout::lurl2Click() { OpenLink(firmwarePageUrl_); }
void TfrmAbout::lurl3Click() { OpenLink(discussionTopicUrl_); }
void TfrmAbout::lurl4Click() { OpenLink(siteHomeUrl_); }

void TfrmAbout::OpenLink(const QString& address) {
  // An empty result marks an address that was refused, so nothing reaches the opener for it.
  const QUrl url = WebAddress(address);
  if (url.isEmpty()) {
    // A faulty setting: say so to whoever runs the program, but the user
    // gets no message box, as for any other failure to open a page.
    qWarning("About window: not opening \"%s\": only http and https addresses with a host are opened",
             qUtf8Printable(address));
    return;
  }
  opener_->Open(url);
}

void TfrmAbout::setVisible(bool visible) {
  // Only a hidden window without a parent is placed here: QDialog centres over a parent itself,
  // and a repeated show must not move a window already on screen.
  if (visible && !isVisible() && parentWidget() == nullptr) {
    // Looked up before showing, because afterwards this window may itself be the active one.
    QWidget* owner = QApplication::activeWindow();
    if (owner != nullptr && owner != this) adjustPosition(owner);
  }
  QDialog::setVisible(visible);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
  // Escape held with a modifier such as Shift does not close the window.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    FormClick();
    return;
  }
  // Calls QWidget rather than QDialog, which skips the dialog's own key handling.
  QWidget::keyPressEvent(event);
}

void TfrmAbout::mousePressEvent(QMouseEvent* event) {
  event->accept();
  // Records the press only; closing waits for the release, which is judged against it.
  click_.Press(event->button());
}

// Qt's default would forward this to mousePressEvent. Accepting it alone keeps the second press of
// a double click out of click_.
void TfrmAbout::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TfrmAbout::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // The release also arrives when the pointer was dragged outside, hence the position test: in a
  // window 335 wide, x = 334 is inside and 335 is not.
  if (click_.Release(event->button(), rect().contains(event->position().toPoint()))) FormClick();
}
