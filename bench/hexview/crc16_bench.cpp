// SPDX-License-Identifier: GPL-3.0-or-later
// Both fast CRCs against the bit-by-bit steps over 1 MiB, in one run (the
// table forms, used where carry-less multiply is missing, for comparison).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hexview/crc16.h"

namespace {

// Times six CRC functions over the same 1 MiB of pseudo-random bytes, so that their rates can be
// compared directly. The fixed seed gives the same bytes in every run. The buffer is built on the
// first call and then shared, and Run() fetches it before its loop, so filling it is not timed.
const std::vector<std::uint8_t>& MiB() {
  static const std::vector<std::uint8_t> data = [] {
    std::vector<std::uint8_t> d(1 << 20);
    std::mt19937 rng(7);
    for (auto& b : d) b = static_cast<std::uint8_t>(rng());
    return d;
  }();
  return data;
}

// All the functions are called through the same pointer type, so the call itself costs each of
// them alike. DoNotOptimize keeps the result in use; without it the compiler could drop work whose
// value nobody reads.
void Run(benchmark::State& state, std::uint16_t (*crc)(const std::uint8_t*, std::size_t)) {
  const auto& data = MiB();
  for (auto _ : state) benchmark::DoNotOptimize(crc(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_KermitBitwise(benchmark::State& s) { Run(s, Crc16KermitBitwise); }
void BM_KermitFast(benchmark::State& s) { Run(s, Crc16Kermit); }
void BM_UmtsBitwise(benchmark::State& s) { Run(s, Crc16UmtsBitwise); }
void BM_UmtsFast(benchmark::State& s) { Run(s, Crc16Umts); }
void BM_KermitTable(benchmark::State& s) { Run(s, Crc16KermitTable); }
void BM_UmtsTable(benchmark::State& s) { Run(s, Crc16UmtsTable); }

}  // namespace

BENCHMARK(BM_KermitBitwise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KermitFast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UmtsBitwise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UmtsFast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KermitTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UmtsTable)->Unit(benchmark::kMicrosecond);
