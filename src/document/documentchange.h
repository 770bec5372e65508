// SPDX-License-Identifier: GPL-3.0-or-later
// What a step of the document changed, so that a view redraws only that:
// the span of bytes whose values changed, and whether the image, the
// baseline, the history or the origin did. Changes add up until the view
// takes them (ImageDocument::TakeChange).
//
//   DocumentChange change = doc.TakeChange();
//   if (change.Touches(10, 22)) refill = true;  // a byte of 10..22 changed, or every byte may have
//   if (change.History) enableUndo();
#pragma once

#include <algorithm>
#include <cstdint>

struct DocumentChange {
  // Bytes First..Last changed value; none while Last < First.
  std::int32_t First = 0;
  std::int32_t Last = -1;
  bool Image = false;     // a new image (read, Defaults, Empty): every byte and the total
  bool Baseline = false;  // the baseline moved: every byte's changed mark
  bool History = false;   // a step opened, joined the history, or was undone or redone
  bool Origin = false;    // where the image comes from, or the name Rewrite writes

  bool Bytes() const { return First <= Last; }
  bool Any() const { return Bytes() || Image || Baseline || History || Origin; }
  // Whether a byte of first..last may show otherwise: its value changed, or
  // the image or the baseline did.
  bool Touches(std::int32_t first, std::int32_t last) const {
    return Image || Baseline || (Bytes() && first <= Last && First <= last);
  }

  void AddBytes(std::int32_t first, std::int32_t last) {
    if (last < first) return;
    First = Bytes() ? std::min(First, first) : first;
    Last = Bytes() ? std::max(Last, last) : last;
  }
  DocumentChange& operator|=(const DocumentChange& other) {
    AddBytes(other.First, other.Last);
    Image = Image || other.Image;
    Baseline = Baseline || other.Baseline;
    History = History || other.History;
    Origin = Origin || other.Origin;
    return *this;
  }
};
