// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's scan on arbitrary text: no crash, no access outside the text
// or the image, the record's invariants, and the same outcome as the
// rule-by-rule model. The text is also fed in two pieces split at its first
// byte, as LoadFromFile feeds windows, which must not change anything. The
// records are reused: cleared over the bytes of the last input, they must
// end as the model's record, whose every byte was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "hexfile/ihexmodel.h"
#include "hexfile/ihexreader.h"
#include "hexfile/ihexscan.h"

namespace {

Tihr& Fresh(std::unique_ptr<Tihr>& img) {
  if (!img) img = std::make_unique<Tihr>();
  img->Clear();
  return *img;
}

void Require(bool ok) {
  if (!ok) std::abort();
}

bool SameOutcome(const Tihr& a, const Tihr& b) {
  return a.Status == b.Status && a.MinAddr == b.MinAddr && a.MaxAddr == b.MaxAddr && a.StartSeg == b.StartSeg &&
         a.StartOfs == b.StartOfs && a.StartLinear == b.StartLinear && a.ErrorLine == b.ErrorLine &&
         a.ErrorReason == b.ErrorReason && a.Data == b.Data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Tihr> scanned, model, pieces;
  // The text on the heap at its exact size, so that ASan sees any read past it.
  const std::unique_ptr<char[]> text(new char[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(text.get(), data, size);

  Tihr& img = Fresh(scanned);
  img.LoadFromText(text.get(), size);
  Require(img.Status == 0 || img.Status == 2);
  Require((img.Status == 2) == (img.ErrorReason != IhexError::None));
  Require((img.Status == 2) == (img.ErrorLine != 0));
  if (img.MinAddr != 0xFFFFFFFF || img.MaxAddr != 0) {
    Require(img.MinAddr <= img.MaxAddr && img.MaxAddr <= kImageLast);
  }

  // The reference has every byte written; the others, reused, write only
  // what they reach and keep the previous input's bytes above it.
  Tihr& ref = Fresh(model);
  ref.Data.data();
  IhexModel(ref, text.get(), size).Run();
  Require(SameOutcome(img, ref));

  // Fed as two pieces: what the first cuts off is fed again with the rest.
  if (size > 1) {
    Tihr& split = Fresh(pieces);
    const std::size_t first = static_cast<std::uint8_t>(text[0]) % size;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.get());
    IhexScan scan(split);
    const std::size_t keep = scan.Feed(bytes, first, true);
    if (!scan.Ended()) scan.Feed(bytes + keep, size - keep, false);
    Require(SameOutcome(img, split));
  }
  return 0;
}
