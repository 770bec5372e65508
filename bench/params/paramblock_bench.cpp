// SPDX-License-Identifier: GPL-3.0-or-later
// The codec of the parameter block and the range check over it, once each
// call: what every setting change and every byte typed into the block pays.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "params/paramblock.h"
#include "params/settingscheck.h"

namespace {

// The default block at offsets 10..22, and one with every setting outside.
std::array<std::uint8_t, 32> Block(bool outside) {
  std::array<std::uint8_t, 32> buffer{};
  const std::array<std::uint8_t, 13> inside = {0x01, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06,
                                               0x00, 0x00, 0xFF, 0x10, 0x06, 0x00};
  const std::array<std::uint8_t, 13> beyond = {0x07, 0xFF, 0x01, 0xFF, 0x01, 0xFF, 0x7F,
                                               0x70, 0x00, 0x01, 0x99, 0x99, 0x99};
  const auto& block = outside ? beyond : inside;
  for (std::size_t i = 0; i < block.size(); ++i) buffer[kBlockFirst + i] = block[i];
  return buffer;
}

void BM_DecodeBlock(benchmark::State& s) {
  const auto buffer = Block(false);
  ParamControls controls;
  for (auto _ : s) {
    DecodeBlock(buffer.data(), ',', controls);
    benchmark::DoNotOptimize(controls);
  }
}

void BM_EncodeBlock(benchmark::State& s) {
  auto buffer = Block(false);
  ParamControls controls;
  DecodeBlock(buffer.data(), ',', controls);
  for (auto _ : s) {
    EncodeBlock(controls, ',', buffer.data());
    benchmark::ClobberMemory();
  }
}

void BM_OutOfRangeSettings(benchmark::State& s) {
  const auto buffer = Block(s.range(0) != 0);
  for (auto _ : s) benchmark::DoNotOptimize(OutOfRangeSettings(buffer.data(), ',', 0, 22));
}

}  // namespace

BENCHMARK(BM_DecodeBlock);
BENCHMARK(BM_EncodeBlock);
BENCHMARK(BM_OutOfRangeSettings)->ArgName("outside")->Arg(0)->Arg(1);
