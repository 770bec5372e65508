// SPDX-License-Identifier: GPL-3.0-or-later
// The modal About window: a few lines about the program and four links.
// A click on a link opens its page in the user's browser and leaves the
// window open; a click anywhere else but the separator closes it, and so
// does Escape.
#pragma once

#include <QDialog>
#include <memory>

#include "about/aboutlinks.h"
#include "about/clickgesture.h"
#include "about/urlopener.h"

class IMessageBoxes;
class TBevel;
class TClickLabel;
class TLinkLabel;

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  // Opens links in the user's browser, with the addresses of aboutlinks.h.
  explicit TfrmAbout(QWidget* parent = nullptr);
  // Opens links through opener, which must outlive the window, and shows an
  // error that escapes a handler in `boxes` (null: the real message boxes).
  TfrmAbout(QWidget* parent, IUrlOpener& opener, const AboutLinks& links = kAboutLinks, IMessageBoxes* boxes = nullptr);
  ~TfrmAbout() override;

  // Centres the window over its parent, or over the active window when it
  // has none, each time it is shown.
  void setVisible(bool visible) override;

  TClickLabel* StaticText2;
  TClickLabel* StaticText1;
  TClickLabel* Label1;
  TLinkLabel* lurl1;
  TClickLabel* Label2;
  TLinkLabel* lurl2;
  TClickLabel* Label3;
  TLinkLabel* lurl3;
  TBevel* Bevel1;
  TClickLabel* Label4;
  TLinkLabel* lurl4;

  void FormCreate();
  void FormClick();
  // Shared by the four link labels: each colours the label that raised it.
  void MouseEnter(TLinkLabel* Sender);
  void MouseLeave(TLinkLabel* Sender);
  void MouseDown(TLinkLabel* Sender);
  void MouseUp(TLinkLabel* Sender);
  void lurl1Click();
  void lurl2Click();
  void lurl3Click();
  void lurl4Click();

 protected:
  // Escape closes the window as it closes any dialog; the other keys of a
  // plain QDialog (Enter pressing a default button) do nothing here.
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Build(const AboutLinks& links, IMessageBoxes* boxes);
  // A handler as a connection, inside the handler boundary
  // (widgets/handlerboundary.h).
  template <class F>
  auto Guard(F handler);
  TLinkLabel* AddLink(const QString& text, const QString& target, QRect box);
  void OpenLink(const QString& address);

  std::unique_ptr<IMessageBoxes> ownBoxes_;
  IMessageBoxes* boxes_ = nullptr;
  DesktopUrlOpener desktopOpener_;
  IUrlOpener* opener_;
  QString forumTopicUrl_, firmwarePageUrl_, discussionTopicUrl_, siteHomeUrl_;
  ClickGesture click_;
};
