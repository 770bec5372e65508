// SPDX-License-Identifier: GPL-3.0-or-later
// The main window frmMain: the 628 x 428 client area with the command
// buttons, the parameter controls, the hex grid (which takes whatever height
// the window gains or loses) and three status bars, the menu, and the editor
// state every command shares.
//
// Controls are public members, as on a VCL form, so that the handlers of
// every subsystem and the tests reach them. The handlers live beside this
// header, one file a subsystem, named Unit1_*: `ls src/mainwindow/Unit1*`
// lists the whole window. Every handler is connected through the handler
// boundary (widgets/handlerboundary.h).
//
// The controls' names are the original form's. What each one shows, as built
// in Unit1.cpp, Unit1_edit.cpp and Unit1_clipboard.cpp:
//
//  Menu bar           item  caption                   shortcut
//  N3   "Файл"        N4    По умолчанию              Ctrl+D
//                     N5    Пустой                    Ctrl+E
//  N1   "Чтение"      N6    Читать из файла           Ctrl+Alt+R
//                     N7    Перечитать файл           Ctrl+R
//                     N12   Последние файлы           (submenu, one item a file)
//  N2   "Запись"      N8    Записать в файл           Ctrl+Alt+S
//                     N9    Перезаписать файл         Ctrl+S
//  N20  "Правка"      N21   Отменить                  Ctrl+Z
//                     N22   Повторить                 Ctrl+Y, Ctrl+Shift+Z
//                     N23   Перейти к смещению…       Ctrl+G
//  N10  "?"           N11   О программе               F1
//  PopupMenu1 (grid)  N24   Копировать байты          Ctrl+C (the grid's own)
//                     N25   Копировать адрес
//                     N26   Копировать длину и CRC
//                     N27   Вставить байты            Ctrl+V (the grid's own)
//  PopupMenu2 (bars)  N28   Копировать                the clicked panel's text
//
//  Status bar panel   shows
//  sb1  0             the file's name ("FileName" before the first read)
//  sb2  0             the image's size (TotalPanelText)
//  sb2  1             the byte at the cursor in hex, decimal and binary
//  sb2  2             the cursor's address
//  sb3  0             the selection's length and CRCs, or why a read failed
//
//  Label    caption (kSettings, params/settingstable.h)      range label
//  Label1   Текущая таблица управления                        none
//  Label2   Диапазон хода дросселя на закрытие                Label9   0..254
//  Label3   Диапазон хода дросселя на открытие                Label10  0..254
//  Label4   Скорость пользователя, км/ч                       Label11  25..180
//  Label5   Пользовательская коррекция хода дросселя, %       Label12  -50..+50
//  Label6   Значение флага фазовой аппроксимации              none
//  Label7   Множитель базы замера в 10 мс интервалах          Label13  1..50
//  Label8   Количество импульсов на метр датчика скорости     Label14  1,00..50,00
//           (Label8 ends in a blank)
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/imagedocument.h"
#include "hexview/edithistory.h"
#include "hexview/selection.h"
#include "mainwindow/editorstate.h"
#include "params/defaultslocation.h"
#include "params/paramblock.h"
#include "widgets/handlerboundary.h"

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
class TWindowSettings;
class QDragEnterEvent;
class QDropEvent;

// The window's font: "MS Sans Serif" 8 pt of the original by the closest font
// a Linux desktop has, at the same character height (11 pixels).
QFont WindowFont();

// What Write to file and Rewrite file came to.
enum class WriteOutcome {
  Written,         // the file holds the image
  Cancelled,       // the save dialog was cancelled
  Declined,        // "Нет" to a question before the write
  NothingToWrite,  // the image holds no data (said so), or Rewrite has no name yet
  Busy,            // another program went on writing the file (said so)
};

// What a handler changed of the view besides the document's change, for
// TfrmMain::Refresh.
struct ViewChange {
  bool SelectionMoved = false;  // the selection moved: the selection panel is composed again
  bool RowCount = false;        // the grid's row count follows Total again (a new image alone does not set it)
  bool StatusComposed = false;  // the handler composed the status panels itself
  bool GridPainted = false;     // the handler repainted the grid itself
};

// One flag for each row of kSettings.
using SettingSet = std::array<bool, kSettingCount>;

struct TfrmMainOptions {
  IMessageBoxes* MessageBoxes = nullptr;  // null: the real message boxes
  IFileDialogs* FileDialogs = nullptr;    // null: the real file dialogs
  char DecimalSeparator = 0;              // ',' or '.'; 0: the system locale's
  // Where defaults.txt and the window's settings (recent files, last
  // folder) live. With ExeDir empty, this program's own places from its
  // environment; otherwise these, the program counted as installed when
  // Installed is set.
  QString ExeDir;
  QString ConfigDir;  // the per-user configuration folder; empty: none is known
  bool Installed = false;
  std::vector<std::string> SystemConfigDirs;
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

  // The open image, and the window's own state, for the whole run.
  ImageDocument Document;
  EditorState State;

  // Controls
  QWidget* ClientArea;
  QPushButton *btReadFromFile, *btReReadFromFile, *btDefaults, *btEmpty, *btSaveToFile, *btReWriteFile;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;  // captions
  QLabel *Label9, *Label10, *Label11, *Label12, *Label13, *Label14;               // ranges
  TComboBox* cbCurrentTableSet;
  TSpinEdit *edSubThrottleDiap, *edAddThrottleDiap, *edSpeedUserDefined, *edThrottleShft_Corr;
  TCheckBox* cbAproxOnOff;
  TSpinEdit* edICPBaseSet;
  TEdit* edSS;
  TSpinEdit* udSS;
  // Each row of kSettings (params/settingstable.h) with its widgets, in the
  // table's order; made from the row and its layout line, in
  // BuildParamControls, and named as on the original form.
  struct SettingWidgets {
    QLabel* Caption;
    QWidget* Field;   // what the user types into, picks or ticks
    TSpinEdit* Spin;  // the spin edit holding the row's range: Field, udSS for the pulses, or none
    QLabel* Range;    // the range label, or none
  };
  std::array<SettingWidgets, kSettingCount> SettingRows{};
  TDrawGrid* dg1;
  TStatusBar *sb2, *sb3, *sb1;
  QMenu *N3, *N1, *N2, *N10;
  QAction *N4, *N5, *N6, *N7, *N8, *N9, *N11;
  QMenu* N12;          // "Последние файлы" under "Чтение": one item a file, a missing one disabled
  QMenu* N20;          // "Правка", between "Запись" and "?"
  QAction *N21, *N22;  // "Отменить" (Ctrl+Z), "Повторить" (Ctrl+Y, Ctrl+Shift+Z)
  QAction* N23;        // "Перейти к смещению…" (Ctrl+G), under "Правка"
  // The grid's context menu: "Копировать байты" (Ctrl+C), "Копировать
  // адрес", "Копировать длину и CRC", "Вставить байты" (Ctrl+V). The two
  // keys are the grid's own; its cell editor keeps the text keys.
  QMenu* PopupMenu1;
  QAction *N24, *N25, *N26, *N27;
  // The status bars' context menu: "Копировать" the panel's text.
  QMenu* PopupMenu2;
  QAction* N28;

  // mainwindow/Unit1.cpp: start and end
  void FormCreate();
  // Whether the window may close: asks first when edits are unsaved.
  void FormCloseQuery(bool& CanClose);
  void FormClose();
  void FormKeyPress(QChar& Key);
  void N11Click(QObject* Sender);

  // Steps 7 to 10 of FormCreate, shared with the after-read refresh: the
  // status bars' heights, the total panel, the byte panel's width.
  void SizeStatusBars();
  // The total panel's text and width from Total.
  void ShowTotal();
  // The nine parameter controls (the eight labelled ones and udSS).
  void SetParamControlsEnabled(bool enabled);

  // mainwindow/Unit1_refresh.cpp: the view after the document's steps
  // Shows what the document's steps changed since the last refresh
  // (ImageDocument::TakeChange) and what `view` adds: the edit actions, the
  // grid's rows, the byte and selection panels of the bytes that changed,
  // the range and change marks and the descriptions of the settings whose
  // bytes changed, then one repaint of the grid. Every handler that changes
  // the document calls it once its steps are done.
  void Refresh(const ViewChange& view = {});

  // mainwindow/Unit1_accessibility.cpp: captions as the buddies and names of
  // their fields, the grid's texts and selection as a screen reader reads them
  void DescribeControls();
  // Each setting's accessible description: its range, and its old value
  // while it differs from the baseline. ShowChangeMarks runs it while
  // assistive technology listens, and it runs once that starts.
  void DescribeSettings();
  void DescribeSettings(const SettingSet& which);
  // The text dg1DrawCell paints in the cell.
  QString dg1CellText(int ACol, int ARow) const;

  // mainwindow/Unit1_files.cpp: file commands
  void btReadFromFileClick(QObject* Sender);
  void btReReadFromFileClick(QObject* Sender);
  void btSaveToFileClick(QObject* Sender);
  void btReWriteFileClick(QObject* Sender);
  // The two writes behind the buttons: the questions first, then the
  // document's save (EInOutError when the file cannot be written).
  WriteOutcome SaveToFile();
  WriteOutcome RewriteFile();
  // Reads SourceName into the document; only a good read replaces the
  // image. A failed one shows the read error in sb3.
  void LoadIHexFile();

  // mainwindow/Unit1_openfiles.cpp: files opened without the open dialog
  // Reads `name` (relative to the working folder) as Read from file reads
  // the file chosen in its dialog, errors shown in the standard error box.
  // The command line, a drop and "Последние файлы" open files this way.
  void OpenFile(const QString& name);

  // mainwindow/Unit1_params.cpp: the parameter block
  // The controls' contents as a plain value, and back. Writing fires the
  // controls' change events for what differs, as setting them from code does.
  ParamControls ReadControls() const;
  void WriteControls(const ParamControls& controls);
  void ControlsToData();
  // The controls from the block, then the range marks of every setting.
  // Raises EConvertError, with what it means, when a setting's bytes are
  // not packed BCD; the other fields are filled all the same.
  void DataToControls();
  // The same without the range marks of settings whose bytes Refresh has
  // marked already, for a handler that refreshes first.
  void FillControls();
  void ChangeParams(QObject* Sender);
  // The setting (kSettings index) whose field `control` is; -1 for none.
  int SettingOf(const QObject* control) const;
  void udSSChange(QObject* Sender);
  // udSS := the hundredths of edSS's text when it converts; the caller holds
  // the Updating guard.
  void AlignUdSSWithEdSS();

  // mainwindow/Unit1_inputrules.cpp: input rules of the parameter controls
  void edSubThrottleDiapExit(QObject* Sender);
  void edSSKeyPress(QObject* Sender, QChar& Key);
  void edSSExit(QObject* Sender);
  void KeyPress(QObject* Sender, QChar& Key);
  void KeyUp(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

  // mainwindow/Unit1_defaults.cpp: the Defaults and Empty commands
  void btDefaultsClick(QObject* Sender);
  void btEmptyClick(QObject* Sender);

  // mainwindow/Unit1_unsaved.cpp: unsaved edits, asked about before they are lost
  bool HasUnsavedChanges() const;
  // Before a command that replaces the image or ends the run: when edits are
  // unsaved, asks whether to write them. Returns whether the command goes
  // on: "Нет", or "Да" with the write done; not after "Отмена", nor when the
  // write failed or its dialog was cancelled.
  bool ConfirmDiscardChanges();
  // A new image: it becomes the document's baseline, the history starts
  // afresh, and the menu and the marks follow.
  void StartNewHistory();

  // mainwindow/Unit1_writechecks.cpp: the questions before a write
  // A good write: the menu and the marks follow the new baseline.
  void AfterWrite();
  // Before a write: asks when a setting lies outside its control's range, or
  // (Rewrite file) when the file changed on disk since. False: write nothing.
  bool ConfirmSettingsInRange();
  // Before Rewrite file: asks when the image shown came from elsewhere than
  // `name` (another file read, Defaults, Empty).
  bool ConfirmRewriteOfImageFromElsewhere(const std::string& name);
  // The question the document's save asks while `name` changed on disk
  // since this window last read or wrote it (ImageDocument::Save).
  bool ConfirmOverwriteChanged(const std::string& name);

  // mainwindow/Unit1_edit.cpp: undo and redo
  // Edit steps: a gesture's first byte write opens a step for its source;
  // leaving the control, moving the cell, an arrow step ending, or any
  // command closes it.
  // Bytes first..last are about to be written by the gesture of `source`.
  void BeginEdit(const EditSource& source, std::int32_t first, std::int32_t last);
  void CommitEdit();
  void UpdateEditActions();
  void N21Click(QObject* Sender);  // Undo
  void N22Click(QObject* Sender);  // Redo

  // mainwindow/Unit1_goto.cpp: going to an offset
  void N23Click(QObject* Sender);
  // Bytes first..last become the selection, the cell of `first` the
  // current one, scrolled into view, and the status line shows them.
  void SelectBytes(std::int32_t first, std::int32_t last);

  // mainwindow/Unit1_clipboard.cpp: copying and pasting
  void dg1ContextPopup(QObject* Sender, QPoint Pos);
  void sbContextPopup(QObject* Sender, QPoint Pos);
  void N24Click(QObject* Sender);  // the selected bytes as "02 32 00 4B"
  void N25Click(QObject* Sender);  // the current cell's address, six hex digits
  void N26Click(QObject* Sender);  // the selection's length and CRCs
  void N27Click(QObject* Sender);  // hex pairs from the clipboard at the current cell
  void N28Click(QObject* Sender);  // the text of the panel the menu was opened on

  // mainwindow/Unit1_marks.cpp: the marks of changed bytes
  // The changed bytes' colour in the grid and in the settings' captions.
  void ShowChangeMarks();
  // The same for the settings of `which`, without a repaint.
  void MarkChangedCaptions(const SettingSet& which);
  // The range labels, in the changed colour with a tooltip on the field,
  // of settings whose value lies outside the range or cannot be shown; none
  // while the fields do not show the block (after Empty).
  void ShowRangeMarks(bool fieldsShowTheBlock = true);
  // The same for the settings of `which`: the others' bytes have not changed.
  void ShowRangeMarksOf(const SettingSet& which);
  QString dg1CellHint(int ACol, int ARow) const;  // "Было: XX" for a changed byte
  QString sb3Hint() const;                        // why the last read failed, while the panel says so

  // mainwindow/Unit1_dg1.cpp: the hex grid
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
  // The texts of an accepted cell into the three panels, then a repaint.
  void ShowCellStatus(const CellStatus& status);
  // The byte and selection panels composed again from the bytes as they are
  // now, after a step that wrote bytes first..last (all of the image when
  // the selection moved as well); panels that show no cell stay.
  void RefreshCellStatus(std::int32_t first, std::int32_t last);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // Files dropped anywhere on the window, its edit boxes included, are read.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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

  // A callback that gives a value (a tooltip's or an accessible text) inside
  // the boundary: `fallback` when it fails or the window is being destroyed.
  template <class R, class... Args, class F>
  std::function<R(Args...)> GuardValue(R fallback, F handler) {
    return [this, fallback, inner = GuardedValue<R, Args...>(*boxes_, this, fallback, std::move(handler))](
               Args... args) { return destroying_ ? fallback : inner(std::forward<Args>(args)...); };
  }

  // A handler run at once, as an overridden event runs one: inside the
  // boundary, and without allocating before it.
  template <class F>
  void RunGuarded(const F& handler) {
    if (!destroying_) RunHandler(*boxes_, this, std::ref(handler));
  }

 private:
  void BuildButtons();
  void BuildParamControls();
  void BuildLowerArea();
  void BuildMenu();
  void SetTabOrder();
  void WireHandlers();
  // mainwindow/Unit1_size.cpp: the window's size
  // Client-area sizes of the original form; the grid takes every change of
  // the height.
  static constexpr int kClientWidth = 628;
  static constexpr int kClientHeight = 428;
  static constexpr int kGridHeight = 81;
  // The client area inside a scroll area, which scrolls only on a screen
  // too small for the smallest client area: the fixed part and two rows of
  // the grid.
  void BuildClientArea();
  QSize MinimumClientSize() const;
  QSize MinimumWindowSize() const;
  void StackLowerArea();
  // The size the window opens at: the remembered one, or the original
  // form's; never below the minimum nor beyond the screen. Centred.
  void SizeWindow();
  void RememberWindowSize();
  // The screen's free area less the window's frame.
  QSize RoomOnScreen() const;
  QSize wantedSize_;     // the size SizeWindow chose before the screen bounded it
  bool framed_ = false;  // the window manager's frame is known and taken into account
  // mainwindow/Unit1_clipboard.cpp
  void BuildClipboardMenus();
  TStatusBar* popupBar_ = nullptr;  // the panel PopupMenu2 was opened on
  int popupPanel_ = -1;
  // Read from file, with the dialog's part given by `choose`.
  void ReadFromFile(const std::function<std::optional<QString>()>& choose);
  void AcceptFileDrops();
  void ReadDroppedFiles(const QStringList& files);
  void RememberFolderOf(const QString& file);
  void FillRecentMenu();
  QStringList recentShown_;  // the files N12 lists, in its order
  int TextWidth(const QString& text) const;
  int ProbeHeight() const;

  std::unique_ptr<IMessageBoxes> ownBoxes_;
  IMessageBoxes* boxes_;
  std::unique_ptr<IFileDialogs> ownDialogs_;
  IFileDialogs* dialogs_;
  char separator_;
  DefaultsPlaces defaultsPlaces_;
  std::unique_ptr<TWindowSettings> settings_;
  QDialog* frmAbout_ = nullptr;
  bool destroying_ = false;
  // The cell edit whose text was refused or whose refill of the controls
  // failed (index -1: none), so that the editor's closing report of the
  // same text does not show the same error a second time.
  std::int32_t dg1FailedIndex_ = -1;
  QString dg1FailedText_;
  void BuildEditMenu();
  void WireSafeguards();
  void ApplyHistoryMove();
  // Why each setting's range label is marked (ShowRangeMarks); empty: it is not.
  std::array<QString, kSettingCount> rangeHints_;
  bool rangeHintsOfTheBlock_ = false;  // rangeHints_ describe the block, not the fields left empty by Empty
  void ApplyRangeHints(const std::array<QString, kSettingCount>& hints);
  QString RangeHintOf(std::size_t setting) const;
  // What the status bars show, as the handlers set it: a cell's byte and
  // address (sb2), the read error (sb3).
  bool cellShown_ = false;
  bool readErrorShown_ = false;
  void ClearCellStatus();
  bool arrowStep_ = false;  // a spin edit's arrow is stepping: one step each
};
