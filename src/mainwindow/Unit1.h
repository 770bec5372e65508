// The main window frmMain: the fixed 628 x 428 client area with the command
// buttons, the parameter controls, the hex grid and three status bars, the
// menu, and the editor state every command shares.
//
// Controls are public members, as on a VCL form, so that the handlers of
// every subsystem and the tests reach them. The handlers live in the
// subsystem's own folder, in the files named Unit1_*: `ls src/*/Unit1*`
// lists the whole window. Every handler is connected through the handler boundary
// (mainwindow/handlerboundary.h).
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

#include "mainwindow/editorstate.h"
#include "mainwindow/handlerboundary.h"
#include "params/paramblock.h"

class IFileDialogs;
class IMessageBoxes;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class TCheckBox;
class TComboBox;
class TDrawGrid;
class TEdit;
class TSpinEdit;
class TStatusBar;

// The window's font: "MS Sans Serif" 8 pt of the original by the closest font
// a Linux desktop has, at the same character height (11 pixels).
QFont WindowFont();

struct TfrmMainOptions {
  IMessageBoxes* MessageBoxes = nullptr;  // null: the real message boxes
  IFileDialogs* FileDialogs = nullptr;    // null: the real file dialogs
  char DecimalSeparator = 0;              // ',' or '.'; 0: the system locale's
  QString ExeDir;                         // empty: the folder of the executable
  QString ConfigDir;                      // empty: the per-user configuration folder
};

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(const TfrmMainOptions& options = {}, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The About window that N11Click shows; owned by the caller.
  void SetAboutWindow(QDialog* about) { frmAbout_ = about; }

  char DecimalSeparator() const { return separator_; }
  IMessageBoxes& MessageBoxes() { return *boxes_; }

  // The editor state, for the whole run.
  EditorState State;

  // Controls
  QWidget* ClientArea;
  QPushButton *btReadFromFile, *btReReadFromFile, *btDefaults, *btEmpty, *btSaveToFile, *btReWriteFile;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;  // captions
  QLabel *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;              // ranges
  TComboBox* cbCurrentTableSet;
  TSpinEdit *edSubThrottleDiap, *edAddThrottleDiap, *edSpeedUserDefined, *edThrottleShft_Corr;
  TCheckBox* cbAproxOnOff;
  TSpinEdit* edICPBaseSet;
  TEdit* edSS;
  TSpinEdit* udSS;
  TDrawGrid* dg1;
  TStatusBar *sb2, *sb3, *sb1;
  QMenu *N3, *N1, *N2, *N10;
  QAction *N4, *N5, *N6, *N7, *N8, *N9, *N11;

  // mainwindow/Unit1.cpp: start and end
  void FormCreate();
  void FormClose();
  void FormKeyPress(QChar& Key);
  void N11Click(QObject* Sender);

  // Steps 7 to 10 of FormCreate, shared with the after-read refresh: the
  // status bars' heights, the total panel, the byte panel's width.
  void SizeStatusBars();
  // The total panel's text and width from Total.
  void ShowTotal();
  // Row count Total div 16 + 1, then an immediate repaint.
  void RefreshGrid();
  // The nine parameter controls (the eight labelled ones and udSS).
  void SetParamControlsEnabled(bool enabled);

  // mainwindow/Unit1_files.cpp: file commands
  void btReadFromFileClick(QObject* Sender);
  void btReReadFromFileClick(QObject* Sender);
  void btSaveToFileClick(QObject* Sender);
  void btReWriteFileClick(QObject* Sender);
  // Reads SourceName into a fresh image record; only a good read replaces
  // HexImage and the buffer. A failed one shows the read error in sb3.
  void LoadIHexFile();

  // params/Unit1_params.cpp: the parameter block
  // The controls' contents as a plain value, and back. Writing fires the
  // controls' change events for what differs, as setting them from code does.
  ParamControls ReadControls() const;
  void WriteControls(const ParamControls& controls);
  void ControlsToData();
  void DataToControls();
  void ChangeParams(QObject* Sender);
  void udSSChange(QObject* Sender);
  // udSS := the hundredths of edSS's text when it converts; the caller holds
  // the Updating guard.
  void AlignUdSSWithEdSS();

  // params/Unit1_inputrules.cpp: input rules of the parameter controls
  void edSubThrottleDiapExit(QObject* Sender);
  void edSSKeyPress(QObject* Sender, QChar& Key);
  void edSSExit(QObject* Sender);
  void KeyPress(QObject* Sender, QChar& Key);
  void KeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

  // params/Unit1_defaults.cpp: the Defaults and Empty commands
  void btDefaultsClick(QObject* Sender);
  void btEmptyClick(QObject* Sender);

  // hexview/Unit1_dg1.cpp: the hex grid
  void dg1DrawCell(QObject* Sender, int ACol, int ARow, const QRect& Rect, QPainter& Canvas);
  void dg1SetEditText(QObject* Sender, int ACol, int ARow, const QString& Value);
  void dg1KeyPress(QObject* Sender, QChar& Key);
  void dg1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
  void dg1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void dg1KeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void dg1MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void dg1MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void dg1MouseWheelDown(QObject* Sender, Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled);
  void dg1MouseWheelUp(QObject* Sender, Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // A handler as a connection or a widget callback, inside the boundary;
  // nothing runs once the window is being destroyed.
  template <class... Args, class F>
  std::function<void(Args...)> Guard(F handler) {
    return [this, inner = Guarded<Args...>(*boxes_, this, std::move(handler))](Args... args) {
      if (!destroying_) inner(std::forward<Args>(args)...);
    };
  }

  // A member handler as a widget callback or a connection, inside Guard:
  // `sender` becomes its Sender, the callback's arguments follow.
  template <class... Args>
  std::function<void(Args...)> Handler(QObject* sender, void (TfrmMain::*handler)(QObject*, Args...)) {
    return Guard<Args...>(
        [this, sender, handler](Args... args) { (this->*handler)(sender, std::forward<Args>(args)...); });
  }

 private:
  void BuildButtons();
  void BuildParamControls();
  void BuildLowerArea();
  void BuildMenu();
  void SetTabOrder();
  void WireHandlers();
  void StackLowerArea();
  int TextWidth(const QString& text) const;
  int ProbeHeight() const;

  std::unique_ptr<IMessageBoxes> ownBoxes_;
  IMessageBoxes* boxes_;
  std::unique_ptr<IFileDialogs> ownDialogs_;
  IFileDialogs* dialogs_;
  char separator_;
  QString exeDir_, configDir_;
  QDialog* frmAbout_ = nullptr;
  bool destroying_ = false;
  // The cell edit whose text was refused or whose refill of the controls
  // failed (index -1: none), so that the editor's closing report of the
  // same text does not show the same error a second time.
  std::int32_t dg1FailedIndex_ = -1;
  QString dg1FailedText_;
};
