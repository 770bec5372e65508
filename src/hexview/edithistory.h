// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the edits to the image. A step is what one gesture
// changed: the digits typed into one cell, the changes made in one setting
// control between entering and leaving it, one step of a spin edit's arrows.
//
//   history.Begin(source, buffer, minAddr);  // before a gesture's first write; ends an
//                                            // open step of another source first
//   history.Touch(buffer, i);                // before each byte the gesture writes
//   buffer[i] = 0x5A;
//   minAddr = i;
//   history.Commit(buffer, minAddr);  // when the gesture ends
//   if (history.CanUndo()) minAddr = history.Undo(buffer).MinAddrBefore;
//
// A step keeps each byte's value before and after, and the image's lowest
// saved address around it (a typed byte may lower it). A step whose bytes
// all came back to their old values is dropped. A new step drops the redo
// steps. The steps' memory is bounded; the oldest go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

// Who makes the changes of one step: a control, or the grid with the index
// of the cell being typed into.
struct EditSource {
  const void* Control = nullptr;
  std::int64_t Cell = -1;
  bool operator==(const EditSource&) const = default;
};

struct ByteChange {
  std::uint32_t Index;
  std::uint8_t Before, After;
};

struct EditStep {
  std::vector<ByteChange> Bytes;  // in index order
  std::uint32_t MinAddrBefore, MinAddrAfter;
  EditSource Source;  // who made it, so that an undo can say what it put back
};

class EditHistory {
 public:
  static constexpr std::size_t kDefaultLimit = 16u << 20;  // 16 MiB

  explicit EditHistory(std::size_t limitBytes = kDefaultLimit) : limit_(limitBytes) {}

  // Opens a step for `source` unless one is open for it already; a step
  // open for another source is committed first.
  void Begin(const EditSource& source, const std::uint8_t* buffer, std::uint32_t minAddr);
  bool IsOpen() const { return open_; }
  bool IsOpenFor(const EditSource& source) const { return open_ && source_ == source; }
  // The control of the open step, or null.
  const void* OpenControl() const { return open_ ? source_.Control : nullptr; }

  // Remembers byte i as it is now, once per step; call before writing it.
  void Touch(const std::uint8_t* buffer, std::uint32_t i);
  void TouchRange(const std::uint8_t* buffer, std::uint32_t first, std::uint32_t last);

  // Closes the open step (if any); it joins the history when a byte or the
  // lowest address differs from before. Returns whether it joined.
  bool Commit(const std::uint8_t* buffer, std::uint32_t minAddr);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Put the newest step's bytes back (Undo) or again (Redo) and return the
  // step (valid until the history changes); the lowest address that goes
  // with the bytes is its MinAddrBefore (Undo) or MinAddrAfter (Redo). The
  // history must not hold an open step (commit it first) and must have a
  // step to take; otherwise std::logic_error, a programming error that no
  // user's step reaches: the Undo and Redo commands commit the open step
  // and return when CanUndo() or CanRedo() says there is nothing to take.
  const EditStep& Undo(std::uint8_t* buffer);
  const EditStep& Redo(std::uint8_t* buffer);

  // A new image: no steps, none open.
  void Clear();

  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  std::size_t MemoryUsed() const { return used_; }

 private:
  static std::size_t Cost(const EditStep& step);
  void Trim();

  std::size_t limit_;
  std::size_t used_ = 0;
  std::deque<EditStep> undo_, redo_;
  bool open_ = false;
  EditSource source_;
  std::uint32_t openMinAddr_ = 0;
  std::map<std::uint32_t, std::uint8_t> touched_;  // index -> value before
};
