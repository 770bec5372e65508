// The Defaults and Empty commands: a fresh 512-byte image of 0xFF, with the
// parameter block from defaults.txt (Defaults) or left at 0xFF (Empty).
#include <QFile>
#include <algorithm>

#include "mainwindow/Unit1.h"
#include "params/defaultsfile.h"

namespace {

constexpr std::int32_t kFreshImageSize = 512;

void FreshImage(EditorState& state) {
  if (!state.HexImage) {
    state.HexImage = std::make_unique<Tihr>();
    state.HexImage->Clear();
  }
  std::fill_n(state.Buffer.get(), kFreshImageSize, std::uint8_t{0xFF});
  state.Total = kFreshImageSize;
  state.HexImage->MaxAddr = static_cast<std::uint32_t>(state.Total - 1);
  state.HexImage->MinAddr = 0;
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void TfrmMain::btDefaultsClick(QObject* Sender) {
  SetParamControlsEnabled(true);
  FreshImage(State);
  const std::string path = DefaultsPath(LocalPath(exeDir_), LocalPath(configDir_));
  const std::vector<std::string> lines = LoadOrCreateDefaults(path, separator_);
  {
    const FlagGuard updating(State.Updating);
    ParamControls controls = ReadControls();
    try {
      ApplyDefaultLines(lines, controls);
    } catch (...) {
      // The lines applied before the failing one keep their effect.
      WriteControls(controls);
      throw;
    }
    WriteControls(controls);
    AlignUdSSWithEdSS();
  }
  ChangeParams(Sender);
  RefreshGrid();
  ShowTotal();
}

void TfrmMain::btEmptyClick(QObject*) {
  FreshImage(State);
  State.SelStart = 0;
  State.SelEnd = 0;
  State.ShiftHeld = false;
  State.MouseHeld = false;
  RefreshGrid();
  SetParamControlsEnabled(false);
  ShowTotal();
}
