// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/edithistory.h"

#include <stdexcept>

// Records what each gesture wrote to the caller's buffer, so that it can be put back or written
// again. Begin opens a step, Touch notes old bytes before the caller overwrites them, and Commit
// compares them with the buffer to make the step. Touch does nothing while no step is open, so
// Begin must come first. Undo and Redo move closed steps between two stacks.
void EditHistory::Begin(const EditSource& source, const std::uint8_t* buffer, std::uint32_t minAddr) {
  if (IsOpenFor(source)) return;
  Commit(buffer, minAddr);
  open_ = true;
  source_ = source;
  openMinAddr_ = minAddr;
}

void EditHistory::Touch(const std::uint8_t* buffer, std::uint32_t i) {
  // try_emplace keeps the first value: a byte going 10, 1A, 1B is remembered as 10.
  if (open_) touched_.try_emplace(i, buffer[i]);
}

void EditHistory::TouchRange(const std::uint8_t* buffer, std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t i = first; i <= last; ++i) Touch(buffer, i);
}

bool EditHistory::Commit(const std::uint8_t* buffer, std::uint32_t minAddr) {
  if (!open_) return false;
  open_ = false;
  EditStep step{{}, openMinAddr_, minAddr, source_};
  for (const auto& [index, before] : touched_)
    if (buffer[index] != before) step.Bytes.push_back({index, before, buffer[index]});
  touched_.clear();
  // This return comes before the redo steps are dropped, so a gesture that changed nothing leaves
  // them usable.
  if (step.Bytes.empty() && step.MinAddrBefore == step.MinAddrAfter) return false;
  for (const EditStep& dropped : redo_) used_ -= Cost(dropped);
  redo_.clear();
  used_ += Cost(step);
  undo_.push_back(std::move(step));
  Trim();
  return true;
}

const EditStep& EditHistory::Undo(std::uint8_t* buffer) {
  if (open_ || undo_.empty()) throw std::logic_error("EditHistory::Undo without a closed step");
  EditStep step = std::move(undo_.back());
  undo_.pop_back();
  for (const ByteChange& c : step.Bytes) buffer[c.Index] = c.Before;
  // used_ counts both stacks, so moving a step across leaves it unchanged.
  redo_.push_back(std::move(step));
  return redo_.back();
}

const EditStep& EditHistory::Redo(std::uint8_t* buffer) {
  if (open_ || redo_.empty()) throw std::logic_error("EditHistory::Redo without a step to redo");
  EditStep step = std::move(redo_.back());
  redo_.pop_back();
  for (const ByteChange& c : step.Bytes) buffer[c.Index] = c.After;
  undo_.push_back(std::move(step));
  return undo_.back();
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  used_ = 0;
  open_ = false;
  touched_.clear();
}

std::size_t EditHistory::Cost(const EditStep& step) {
  return sizeof(EditStep) + step.Bytes.capacity() * sizeof(ByteChange);
}

// The newest step always stays, however large.
void EditHistory::Trim() {
  // Commit has emptied redo_ by now, so only undo_ can give memory back.
  while (used_ > limit_ && undo_.size() > 1) {
    used_ -= Cost(undo_.front());
    undo_.pop_front();
  }
}
