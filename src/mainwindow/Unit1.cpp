// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "hexview/statustext.h"
#include "mainwindow/localpath.h"
#include "mainwindow/windowsettings.h"
#include "params/conversions.h"
#include "params/localeseparator.h"
#include "params/settingcoding.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/filedialogs.h"
#include "widgets/keyevents.h"
#include "widgets/messagebox.h"
#include "widgets/spinedit.h"
#include "widgets/spinfilter.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

// Latin and Cyrillic text needs no shaping, and at these sizes unhinted
// glyphs read as well as hinted ones; shaping and hinting every glyph would
// cost a quarter of the start-up.
void SetFastRendering(QFont& font) {
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setHintingPreference(QFont::PreferNoHinting);
}

// "Courier New" of the original, at its character height of 13 pixels.
QFont GridFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setPixelSize(13);
  font.setStyleHint(QFont::TypeWriter);
  SetFastRendering(font);
  return font;
}

// The probe text whose height sizes the grid rows and the status bars.
const QString kHeightProbe = QStringLiteral(",gq`W_\"|");

QPushButton* MakeButton(const QString& caption, int x, int y, QWidget* parent) {
  // The parent owns the button and deletes it, so the returned pointer must not be deleted
  // separately while the parent lives.
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(x, y, 121, 25);
  // A focused button is clicked by Enter, as on Windows.
  button->setAutoDefault(true);
  return button;
}

// Where the widgets of each row of kSettings stand, one line a setting in
// the table's order: the caption label's right edge (its text ends there,
// whatever the font's widths) and top, the field, and the range label's top
// (0: none; the list offers only the values of its range, the flag has no
// range text). The field's kind comes from the row's coding (ControlOf); a range label starts
// 7 pixels right of its field, and the arrows of an edit in hundredths cover
// the edit's right end.
struct SettingLayout {
  const char* Key;
  int CaptionRight, CaptionTop;
  QRect Field;
  int RangeTop;
};
// clang-format off
constexpr SettingLayout kSettingLayout[] = {
    {"table",               319,  67, {328,  64, 121, 21},   0},
    {"close_range",         319,  91, {328,  88, 121, 22},  92},
    {"open_range",          319, 115, {328, 112, 121, 22}, 116},
    {"speed_kmh",           319, 139, {328, 136, 121, 22}, 140},
    {"throttle_correction", 319, 163, {328, 160, 121, 22}, 164},
    {"phase_approximation", 319, 192, {328, 192,  97, 17},   0},
    {"measurement_base",    313, 219, {328, 216, 121, 22}, 220},
    {"pulses_per_metre",    321, 243, {328, 240, 121, 21}, 244},
};
// clang-format on

consteval bool LayoutFollowsTheTable() {
  if (std::size(kSettingLayout) != kSettingCount) return false;
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (std::string_view(kSettingLayout[k].Key) != kSettings[k].Key) return false;
    if (kSettingLayout[k].RangeTop != 0 && kSettings[k].RangeText == nullptr) return false;
  }
  return true;
}
static_assert(LayoutFollowsTheTable(), "one layout line for each row of kSettings, in its order");

constexpr int kRangeLabelGap = 7;
constexpr int kArrowsWidth = 17;
constexpr int kSpinHeight = 22;

TSpinEdit* MakeSpinEdit(const QRect& geometry, QWidget* parent) {
  auto* edit = new TSpinEdit(parent);
  edit->ReadInteger = TryStrToInt;
  edit->setGeometry(geometry);
  return edit;
}

// The field of `setting` as its coding shows it, at `geometry`, with the
// spin edit that holds its range: the field itself, the arrows beside an
// edit in hundredths, or none. A text field starts with the row's Initial.
TfrmMain::SettingWidgets MakeField(const SettingRow& setting, const QRect& geometry, QWidget* parent) {
  TfrmMain::SettingWidgets made{};
  switch (ControlOf(setting)) {
    case SettingControl::List: {
      QStringList names;
      for (const char* name : kTableNames) names << QString::fromUtf8(name);
      made.Field = new TComboBox(names, parent);
      break;
    }
    case SettingControl::CheckBox:
      made.Field = new TCheckBox(QStringLiteral("Включено"), parent);
      break;
    case SettingControl::SpinEdit:
      made.Field = made.Spin = MakeSpinEdit(geometry, parent);
      made.Spin->setText(QString::fromUtf8(setting.Initial));
      break;
    case SettingControl::EditWithArrows: {
      auto* edit = new TEdit(parent);
      edit->setText(QString::fromUtf8(setting.Initial));
      made.Field = edit;
      made.Spin =
          MakeSpinEdit({geometry.right() + 1 - kArrowsWidth, geometry.top(), kArrowsWidth, kSpinHeight}, parent);
      made.Spin->SetValue(static_cast<int>(HundredthsFromText(setting.Initial, ',')));
      made.Spin->SetArrowsOnly(true);
      made.Spin->raise();
      break;
    }
  }
  made.Field->setGeometry(geometry);
  if (made.Spin) made.Spin->SetRange(setting.Range.Min, setting.Range.Max, setting.Range.Increment);
  return made;
}

// The original form's names for a row's widgets.
template <class Field>
void Name(const TfrmMain::SettingWidgets& row, QLabel*& caption, Field*& field, QLabel** range = nullptr) {
  caption = row.Caption;
  field = qobject_cast<Field*>(row.Field);
  if (range) *range = row.Range;
}

DefaultsPlaces PlacesOf(const TfrmMainOptions& options) {
  // Without an ExeDir the places are worked out from the application's own directory, and the
  // Installed, ConfigDir and SystemConfigDirs options are not read.
  if (options.ExeDir.isEmpty()) return DefaultsPlacesOf(LocalPath(QCoreApplication::applicationDirPath()));
  return {LocalPath(options.ExeDir), options.Installed, LocalPath(options.ConfigDir), options.SystemConfigDirs};
}

QString SettingsFileIn(const std::string& configDir) {
  // Without a directory the name stays empty instead of becoming "/cruiseconf.conf" in the root
  // directory.
  if (configDir.empty()) return {};
  return DisplayPath(configDir) + QStringLiteral("/cruiseconf.conf");
}

}  // namespace

QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  SetFastRendering(font);
  return font;
}

// Members are initialised in the order of their declaration, whatever the order here. ownBoxes_
// must therefore be declared before boxes_, ownDialogs_ before dialogs_, and defaultsPlaces_
// before settings_, because the later one of each pair reads the earlier. Message boxes and file
// dialogs passed in the options are used but not owned; the own* members then stay null.
TfrmMain::TfrmMain(const TfrmMainOptions& options, QWidget* parent)
    : QMainWindow(parent),
      ownBoxes_(options.MessageBoxes ? nullptr : std::make_unique<QtMessageBoxes>()),
      boxes_(options.MessageBoxes ? options.MessageBoxes : ownBoxes_.get()),
      ownDialogs_(options.FileDialogs ? nullptr
                                      : std::make_unique<QtFileDialogs>(QString::fromUtf8(kApplicationTitle))),
      dialogs_(options.FileDialogs ? options.FileDialogs : ownDialogs_.get()),
      separator_(options.DecimalSeparator ? options.DecimalSeparator : SystemDecimalSeparator()),
      defaultsPlaces_(PlacesOf(options)),
      settings_(std::make_unique<TWindowSettings>(SettingsFileIn(defaultsPlaces_.UserConfigDir))) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromUtf8(kMainCaption));
  // CustomizeWindowHint turns off the default title bar hints, so each one the window needs has to
  // be listed here.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // Has to come before the build steps, which measure label texts with font().
  setFont(WindowFont());

  // The order matters: the build steps below use ClientArea as a parent, SetTabOrder needs the
  // grid from BuildLowerArea, and WireHandlers needs the controls, the menu items and the filled
  // SettingRows.
  BuildClientArea();
  BuildButtons();
  BuildParamControls();
  BuildLowerArea();
  BuildMenu();
  BuildEditMenu();
  BuildClipboardMenus();
  SetTabOrder();
  WireHandlers();
  WireSafeguards();
  AcceptFileDrops();
  FillRecentMenu();
  dialogs_->SetStartFolder(settings_->LastFolder());
  DescribeControls();

  // Runs after WireHandlers, because it ends with a click on btDefaults that would otherwise reach
  // no handler.
  FormCreate();
  SizeWindow();
  btReadFromFile->setFocus();
}

TfrmMain::~TfrmMain() {
  // The controls go first, while the window is whole, and run no handler.
  destroying_ = true;
  // takeCentralWidget gives up the window's ownership, so this delete is the only one; with no
  // central widget it deletes null, which does nothing.
  delete takeCentralWidget();
}

void TfrmMain::BuildButtons() {
  btReadFromFile = MakeButton(QStringLiteral("Читать из файла"), 8, 8, ClientArea);
  btReReadFromFile = MakeButton(QStringLiteral("Перечитать файл"), 8, 40, ClientArea);
  btDefaults = MakeButton(QStringLiteral("По умолчанию"), 200, 8, ClientArea);
  btEmpty = MakeButton(QStringLiteral("Пустой"), 328, 8, ClientArea);
  btSaveToFile = MakeButton(QStringLiteral("Записать в файл"), 504, 8, ClientArea);
  btReWriteFile = MakeButton(QStringLiteral("Перезаписать файл"), 504, 40, ClientArea);
  // A button and its menu item have separate enabled states; BuildMenu disables N7 and N9, the
  // items of the same two commands.
  btReReadFromFile->setEnabled(false);
  btReWriteFile->setEnabled(false);
}

void TfrmMain::BuildParamControls() {
  // The fields first, then the labels, each in the table's order: the order
  // of the client area's children, which assistive technology follows.
  for (std::size_t k = 0; k < kSettingCount; ++k)
    SettingRows[k] = MakeField(kSettings[k], kSettingLayout[k].Field, ClientArea);
  const QFontMetrics metrics(font());
  auto label = [&](const QString& text, int x, int y) {
    auto* made = new QLabel(text, ClientArea);
    made->setGeometry(x, y, metrics.horizontalAdvance(text), metrics.height());
    return made;
  };
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingRow& setting = kSettings[k];
    const SettingLayout& at = kSettingLayout[k];
    SettingWidgets& row = SettingRows[k];
    // Caption labels keep the right edges of the original layout, so they
    // read right-aligned against the controls whatever the font's widths.
    const QString caption = QString::fromStdString(CaptionLabelText(setting));
    row.Caption = label(caption, at.CaptionRight - metrics.horizontalAdvance(caption), at.CaptionTop);
    if (at.RangeTop != 0)
      row.Range =
          label(QString::fromUtf8(setting.RangeText), at.Field.x() + at.Field.width() + kRangeLabelGap, at.RangeTop);
  }

  const auto of = [this](const SettingRow& setting) -> const SettingWidgets& {
    return SettingRows[SettingIndex(setting)];
  };
  Name(of(kTableSetting), Label1, cbCurrentTableSet);
  Name(of(kCloseRangeSetting), Label2, edSubThrottleDiap, &Label9);
  Name(of(::SettingOf("open_range")), Label3, edAddThrottleDiap, &Label10);
  Name(of(::SettingOf("speed_kmh")), Label4, edSpeedUserDefined, &Label11);
  Name(of(::SettingOf("throttle_correction")), Label5, edThrottleShft_Corr, &Label12);
  Name(of(::SettingOf("phase_approximation")), Label6, cbAproxOnOff);
  Name(of(::SettingOf("measurement_base")), Label7, edICPBaseSet, &Label13);
  Name(of(kPulsesSetting), Label8, edSS, &Label14);
  udSS = of(kPulsesSetting).Spin;
}

void TfrmMain::BuildLowerArea() {
  dg1 = new TDrawGrid(ClientArea);
  dg1->setFont(GridFont());
  // One fixed column for the address and 16 for the bytes; dg1DrawCell and calc_sel count on this
  // layout when they compute ARow * 16 + ACol - 1.
  dg1->SetColCount(17);
  dg1->SetFixedCols(1);

  // Panel 0 takes the total from ShowTotal, and panel 1 gets its width from the byte probe text in
  // SizeStatusBars.
  sb2 = new TStatusBar(3, ClientArea);
  sb3 = new TStatusBar(1, ClientArea);
  sb3->SetPanelAlignment(0, Qt::AlignHCenter);
  sb1 = new TStatusBar(1, ClientArea);
  sb1->SetPanelText(0, QStringLiteral("FileName"));
  StackLowerArea();
}

void TfrmMain::BuildMenu() {
  // Keeps the menu bar inside the window on platforms that would otherwise show it in a shared
  // system menu bar.
  menuBar()->setNativeMenuBar(false);
  auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // Added to the window too, so the shortcut works while the menu is closed.
    addAction(action);
    return action;
  };
  N3 = menuBar()->addMenu(QStringLiteral("Файл"));
  N4 = item(N3, QStringLiteral("По умолчанию"), QKeySequence(Qt::CTRL | Qt::Key_D));
  N5 = item(N3, QStringLiteral("Пустой"), QKeySequence(Qt::CTRL | Qt::Key_E));
  N1 = menuBar()->addMenu(QStringLiteral("Чтение"));
  N6 = item(N1, QStringLiteral("Читать из файла"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
  N7 = item(N1, QStringLiteral("Перечитать файл"), QKeySequence(Qt::CTRL | Qt::Key_R));
  N12 = N1->addMenu(QStringLiteral("Последние файлы"));
  N2 = menuBar()->addMenu(QStringLiteral("Запись"));
  N8 = item(N2, QStringLiteral("Записать в файл"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  N9 = item(N2, QStringLiteral("Перезаписать файл"), QKeySequence(Qt::CTRL | Qt::Key_S));
  N10 = menuBar()->addMenu(QStringLiteral("?"));
  N11 = item(N10, QStringLiteral("О программе"), QKeySequence(Qt::Key_F1));
  // A disabled action ignores its shortcut too, so Ctrl+R and Ctrl+S do nothing until these are
  // enabled.
  N7->setEnabled(false);
  N9->setEnabled(false);
}

void TfrmMain::SetTabOrder() {
  std::vector<QWidget*> order = {btReadFromFile};
  for (const SettingWidgets& row : SettingRows) order.push_back(row.Field);
  order.insert(order.end(), {btSaveToFile, btDefaults, btEmpty, btReReadFromFile, btReWriteFile, dg1});
  // The arrows beside an edit come last, as udSS does on the original form.
  for (const SettingWidgets& row : SettingRows) {
    if (row.Spin && row.Spin != row.Field) order.push_back(row.Spin);
  }
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TfrmMain::WireHandlers() {
  // Each command's button and menu item run one handler, each as its Sender.
  auto command = [this](QPushButton* button, QAction* action, void (TfrmMain::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this, Handler(button, handler));
    connect(action, &QAction::triggered, this, Handler(action, handler));
  };
  command(btDefaults, N4, &TfrmMain::btDefaultsClick);
  command(btEmpty, N5, &TfrmMain::btEmptyClick);
  command(btReadFromFile, N6, &TfrmMain::btReadFromFileClick);
  command(btReReadFromFile, N7, &TfrmMain::btReReadFromFileClick);
  command(btSaveToFile, N8, &TfrmMain::btSaveToFileClick);
  command(btReWriteFile, N9, &TfrmMain::btReWriteFileClick);
  connect(N11, &QAction::triggered, this, Handler(N11, &TfrmMain::N11Click));
  // Files can disappear between two showings of the menu.
  connect(N1, &QMenu::aboutToShow, this, Guard([this] { FillRecentMenu(); }));

  // Every change of a parameter control rewrites the block; Enter in a list
  // or a check box moves on to the next control.
  for (const SettingWidgets& row : SettingRows) {
    if (auto* list = qobject_cast<TComboBox*>(row.Field)) {
      connect(list, &TComboBox::Changed, this, Handler(list, &TfrmMain::ChangeParams));
      list->OnKeyPress = Handler(list, &TfrmMain::KeyPress);
    } else if (auto* box = qobject_cast<TCheckBox*>(row.Field)) {
      connect(box, &QCheckBox::toggled, this, Handler(box, &TfrmMain::ChangeParams));
      box->OnKeyPress = Handler(box, &TfrmMain::KeyPress);
    } else if (auto* edit = qobject_cast<QLineEdit*>(row.Field)) {
      connect(edit, &QLineEdit::textChanged, this, Handler(edit, &TfrmMain::ChangeParams));
    }
  }
  connect(udSS, &QLineEdit::textChanged, this, Handler(udSS, &TfrmMain::udSSChange));

  // Input rules.
  for (const SettingWidgets& row : SettingRows) {
    if (row.Spin) row.Spin->CharFilter = SpinEditTypingFilter(QChar(separator_));
  }
  edSubThrottleDiap->OnExit = Handler(edSubThrottleDiap, &TfrmMain::edSubThrottleDiapExit);
  edSS->OnExit = Handler(edSS, &TfrmMain::edSSExit);
  edSS->OnKeyPress = Handler(edSS, &TfrmMain::edSSKeyPress);
  // KeyUp on the key's press, not its release, in edICPBaseSet alone: Enter
  // there moves the focus as soon as it goes down.
  for (const SettingWidgets& row : SettingRows) {
    if (row.Spin != row.Field) continue;
    (row.Spin == edICPBaseSet ? row.Spin->OnKeyDown : row.Spin->OnKeyUp) = Handler(row.Spin, &TfrmMain::KeyUp);
  }

  // Hex grid.
  dg1->OnDrawCell = Handler(dg1, &TfrmMain::dg1DrawCell);
  dg1->OnSetEditText = Handler(dg1, &TfrmMain::dg1SetEditText);
  dg1->OnKeyPress = Handler(dg1, &TfrmMain::dg1KeyPress);
  dg1->OnSelectCell = Handler(dg1, &TfrmMain::dg1SelectCell);
  dg1->OnKeyDown = Handler(dg1, &TfrmMain::dg1KeyDown);
  dg1->OnKeyUp = Handler(dg1, &TfrmMain::dg1KeyUp);
  dg1->OnMouseDown = Handler(dg1, &TfrmMain::dg1MouseDown);
  dg1->OnMouseUp = Handler(dg1, &TfrmMain::dg1MouseUp);
  dg1->OnMouseWheelDown = Handler(dg1, &TfrmMain::dg1MouseWheelDown);
  dg1->OnMouseWheelUp = Handler(dg1, &TfrmMain::dg1MouseWheelUp);
}

int TfrmMain::TextWidth(const QString& text) const { return QFontMetrics(font()).horizontalAdvance(text); }

int TfrmMain::ProbeHeight() const { return QFontMetrics(font()).size(Qt::TextSingleLine, kHeightProbe).height(); }

// Sizes are measured in the window's own font, not in the grid's.
void TfrmMain::FormCreate() {
  ClearCellStatus();
  State.Reset();
  dg1->SetRowCount(Document.Total() / 16 + 1);
  dg1->SetDefaultColWidth(TextWidth(QStringLiteral("WW")) + 8);
  // After the default width, which resets every column.
  dg1->SetColWidth(0, TextWidth(QStringLiteral("WWWWWWWW ")));
  const int h = ProbeHeight();
  dg1->SetDefaultRowHeight(h + h / 4);
  SizeStatusBars();
  btDefaults->click();
}

void TfrmMain::SizeStatusBars() {
  const int h2 = ProbeHeight();
  for (TStatusBar* bar : {sb1, sb2, sb3}) bar->setFixedHeight(2 * h2);
  // BuildLowerArea stacked the parts before the bars had these heights, so they are stacked again.
  StackLowerArea();
  ShowTotal();
  // Measured from a fixed probe text, not from the current byte, so the panel keeps its width
  // while the user moves through the grid. A seventh is added as a margin: 280 pixels become 320.
  const int w = TextWidth(QString::fromLatin1(kBytePanelProbe));
  sb2->SetPanelWidth(1, w + w / 7);
}

void TfrmMain::ShowTotal() {
  const QString text = QString::fromStdString(TotalPanelText(Document.Total()));
  sb2->SetPanelText(0, text);
  // Unlike the byte panel, this one follows its text, so the width is set again along with each
  // new total.
  const int w = TextWidth(text);
  sb2->SetPanelWidth(0, w + w / 7);
}

void TfrmMain::SetParamControlsEnabled(bool enabled) {
  for (const SettingWidgets& row : SettingRows) {
    row.Field->setEnabled(enabled);
    // Needed for udSS, which is not the Field of its row. For the plain spin edits Field and Spin
    // are the same widget, and the second call changes nothing.
    if (row.Spin) row.Spin->setEnabled(enabled);
  }
}

void TfrmMain::FormClose() { Document.Close(); }

void TfrmMain::FormKeyPress(QChar& Key) {
  // Escape takes the same way as the close button: close() leads to closeEvent, which still asks
  // FormCloseQuery first.
  if (Key == QChar(u'\x1B')) close();
}

void TfrmMain::N11Click(QObject*) {
  // Does nothing while there is no dialog; otherwise exec() returns only when the user has closed
  // it.
  if (frmAbout_) frmAbout_->exec();
}

// The window sees a key only while it holds the focus itself: keys that a
// control leaves unhandled also travel up to here and are not its own.
void TfrmMain::keyPressEvent(QKeyEvent* event) {
  // focusWidget() is null when no widget of the application has the focus; such a key counts as
  // the window's own.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus == this || focus == ClientArea) {
    QChar key = TypedChar(*event);
    if (!key.isNull()) RunGuarded([this, &key] { FormKeyPress(key); });
  }
  // The base class gets the event in either case, whatever FormKeyPress made of the key.
  QMainWindow::keyPressEvent(event);
}

// A question whose write fails keeps the window open, as "Отмена" does.
void TfrmMain::closeEvent(QCloseEvent* event) {
  // Starts as false, so a query that ends before giving an answer counts as a refusal.
  bool canClose = false;
  RunGuarded([this, &canClose] { FormCloseQuery(canClose); });
  if (!canClose) {
    event->ignore();
    return;
  }
  // The size is remembered only once closing is certain. It has a guard of its own, so that a
  // failure there does not keep FormClose from closing the document.
  RunGuarded([this] { RememberWindowSize(); });
  RunGuarded([this] { FormClose(); });
  event->accept();
}
