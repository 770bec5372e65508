// SPDX-License-Identifier: GPL-3.0-or-later
// An accepted cell change with all 1,048,577 bytes selected: both CRCs and
// the three panel texts (the repaint is in bench_drawgrid).
#include <benchmark/benchmark.h>

#include "hexfile/editbuffer.h"
#include "hexview/selection.h"

namespace {

void BM_AcceptCellWholeImage(benchmark::State& s) {
  struct : EditBuffer, GridSelection {
  } state;
  state.Total = static_cast<std::int32_t>(kImageSize);
  for (std::size_t i = 0; i < kImageSize; ++i) state.Buffer[i] = static_cast<std::uint8_t>(i * 31 + 7);
  for (auto _ : s) {
    state.SelStart = 0;
    state.SelEnd = 0;
    state.ShiftHeld = true;
    benchmark::DoNotOptimize(AcceptCell(state, state.Buffer.get(), state.Total, 1, 0x10000));
  }
}

}  // namespace

BENCHMARK(BM_AcceptCellWholeImage)->Unit(benchmark::kMicrosecond);
