// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the largest image, 1,048,577 bytes (about 2.9 MB of
// Intel HEX text, 2.5 MB in 32-byte records); rates are of text.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"

namespace {

// Builds one fixed pseudo-random image and two text forms of it, then times reading from memory,
// reading from a file, writing to a callback and the full save. Each text is built once on first
// use and kept in a function-local static, and the inputs are ready before a timed loop starts, so
// making them is not measured. The read benchmarks reuse one record and clear it inside the loop,
// so clearing counts towards their rate. Their check after the loop sees the outcome of the last
// pass.
std::unique_ptr<Tihr> FullImage() {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  std::mt19937 rng(1);
  for (auto& b : img->Data) b = static_cast<std::uint8_t>(rng());
  img->MinAddr = 0;
  img->MaxAddr = kImageLast;
  return img;
}

const std::string& FullText() {
  static const std::string text = IhexText(*FullImage());
  return text;
}

// The same image as srec_cat writes it by default: 32-byte Data records
// under segment records.
const std::string& SegmentText32() {
  static const std::string text = [] {
    const auto img = FullImage();
    std::string t;
    // The longest record takes 75 characters: the colon, then two digits for each of 32 data bytes
    // and the five bytes of count, address, type and checksum. CR LF goes straight into the
    // string.
    char line[1 + 2 * (5 + 32) + 3];
    auto put = [](char* at, unsigned byte) {
      static constexpr char digits[] = "0123456789ABCDEF";
      at[0] = digits[(byte >> 4) & 15];
      at[1] = digits[byte & 15];
    };
    auto record = [&](unsigned type, unsigned address, const std::uint8_t* data, unsigned count) {
      unsigned sum = count + (address >> 8) + (address & 0xFF) + type;
      line[0] = ':';
      put(line + 1, count);
      put(line + 3, address >> 8);
      put(line + 5, address & 0xFF);
      put(line + 7, type);
      for (unsigned i = 0; i < count; ++i) {
        put(line + 9 + 2 * i, data[i]);
        sum += data[i];
      }
      // The checksum is the two's complement of the byte sum, so all bytes of a record add up to 0
      // modulo 256. The record for block 1 sums to 02 + 02 + 10 = 14 hex and gets EC; the end
      // record sums to 1 and gets FF.
      put(line + 9 + 2 * count, (0u - sum) & 0xFF);
      t.append(line, 11 + 2 * count).append("\r\n");
    };
    for (std::uint32_t block = 0; block < 16; ++block) {
      // A segment counts in units of 16 bytes, so block 15 gives F000, which is base address
      // 0xF0000.
      const std::uint8_t segment[2] = {static_cast<std::uint8_t>(block << 4), 0};
      record(0x02, 0, segment, 2);
      // Sixteen blocks of 64 KiB hold 1,048,576 bytes, so the image's last byte, at 0x100000, is
      // left out of this text.
      for (std::uint32_t at = 0; at < 0x10000; at += 32) record(0x00, at, img->Data.data() + block * 0x10000 + at, 32);
    }
    record(0x01, 0, nullptr, 0);
    return t;
  }();
  return text;
}

std::string TempName() {
  const char* dir = std::getenv("TMPDIR");
  // The process id keeps parallel runs apart. Both file benchmarks use this same name, so each
  // removes the file when it ends.
  return std::string(dir != nullptr ? dir : "/tmp") + "/bench_ihex_" + std::to_string(::getpid()) + ".hex";
}

void BM_ReadText(benchmark::State& state) {
  const std::string& text = FullText();
  auto img = std::make_unique<Tihr>();
  for (auto _ : state) {
    img->Clear();
    img->LoadFromText(text.data(), text.size());
    benchmark::DoNotOptimize(img->Data);
  }
  if (img->Status != 0 || img->MaxAddr != kImageLast) state.SkipWithError("read failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);

void BM_ReadText32(benchmark::State& state) {
  const std::string& text = SegmentText32();
  auto img = std::make_unique<Tihr>();
  for (auto _ : state) {
    img->Clear();
    img->LoadFromText(text.data(), text.size());
    benchmark::DoNotOptimize(img->Data);
  }
  // One below kImageLast, because the segment text stops before the image's last byte.
  if (img->Status != 0 || img->MaxAddr != kImageLast - 1) state.SkipWithError("read failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadText32)->Unit(benchmark::kMillisecond);

// From the page cache: open, fstat, read into the text block, scan.
void BM_ReadFile(benchmark::State& state) {
  const std::string name = TempName();
  if (!FullImage()->SaveToFile(name)) state.SkipWithError("cannot write the file");
  auto img = std::make_unique<Tihr>();
  for (auto _ : state) {
    img->Clear();
    img->LoadFromFile(name);
    benchmark::DoNotOptimize(img->Data);
  }
  if (img->Status != 0) state.SkipWithError("read failed");
  std::remove(name.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FullText().size()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State& state) {
  const auto img = FullImage();
  std::size_t size = 0;
  for (auto _ : state) {
    // Reset on each pass, so that after the loop it holds the length of one text, however many
    // pieces the writer hands over.
    size = 0;
    WriteIhexText(*img, [&](const char* p, std::size_t n) {
      benchmark::DoNotOptimize(p);
      size += n;
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

// The whole save: temporary file, write(2) in 64 KiB pieces, fsync, rename,
// fsync of the folder. The syncs depend on the disk more than on the code.
void BM_SaveToFile(benchmark::State& state) {
  const auto img = FullImage();
  const std::string name = TempName();
  for (auto _ : state) {
    if (!img->SaveToFile(name)) state.SkipWithError("not written");
  }
  std::remove(name.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FullText().size()));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

}  // namespace
