// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a 1 MiB image in the window, as the command line, a drop and the
// recent list open one: the read, the controls, the marks, the grid and the
// status line, then one paint. Two files of the same size take turns, so
// that each open moves the recent list and its settings are stored.
// Counters: the bytes read per open in file sizes (/proc/self/io's rchar,
// every read of the process), and the error boxes shown (none).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "hexfile/image.h"
#include "mainwindow/Unit1.h"
#include "support/bench_window.h"

namespace {

constexpr std::uint32_t kBytes = 1u << 20;

// The bytes every process has read so far; 0 where /proc is not there.
double BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  double value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// A 1 MiB image: the window's default block, then bytes that vary, as a
// unit's memory does.
std::string WriteImage(const TfrmMain& w, const QTemporaryDir& dir, const char* name, std::uint32_t seed) {
  constexpr std::uint32_t kBlock = 512;
  std::unique_ptr<Tihr> image = ClearedImage();
  std::uint32_t x = seed;
  for (std::uint32_t i = 0; i < kBytes; ++i) {
    x = x * 1664525u + 1013904223u;
    image->Data[i] = i < kBlock ? w.Document.Buffer()[i] : static_cast<std::uint8_t>(x >> 24);
  }
  image->MinAddr = 0;
  image->MaxAddr = kBytes - 1;
  const std::string path = QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString();
  image->SaveToFile(path);
  return path;
}

void BM_OpenOneMebibyteImage(benchmark::State& s) {
  BenchWindowBase win;
  QTemporaryDir files;
  const std::string names[2] = {WriteImage(*win.w, files, "a.hex", 1), WriteImage(*win.w, files, "b.hex", 2)};
  const double size = static_cast<double>(std::ifstream(names[0], std::ios::binary | std::ios::ate).tellg());
  win.w->OpenFile(QString::fromStdString(names[1]));
  QApplication::processEvents();
  int turn = 0;
  const double before = BytesReadSoFar();
  for (auto _ : s) {
    win.w->OpenFile(QString::fromStdString(names[turn]));
    QApplication::processEvents();  // the paint
    turn ^= 1;
  }
  const double read = BytesReadSoFar() - before;
  s.counters["file_reads"] = read / size / static_cast<double>(s.iterations());
  if (win.boxes.Shown != 0) s.SkipWithError("an error box was shown");
}
BENCHMARK(BM_OpenOneMebibyteImage)->Unit(benchmark::kMillisecond);

}  // namespace
