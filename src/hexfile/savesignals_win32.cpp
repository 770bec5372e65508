// SPDX-License-Identifier: GPL-3.0-or-later
// The save's temporary files on Windows. Ctrl+C, Ctrl+Break, closing the
// console, logging off and shutting down reach a console program as a
// control event, handled in a thread of its own: the handler removes the
// registered temporary files and lets the default handler end the process.
// SaveSignalsBlocked holds the lock the handler takes, so that no event
// falls between the creation of a file and its registration, or between
// its rename and its release.
#include "hexfile/savesignals.h"

#include <mutex>
#include <string>

#include <windows.h>

#include "platform/widepath.h"

namespace {

constexpr int kSlots = 8;

struct Temporaries {
  std::recursive_mutex lock;
  bool claimed[kSlots] = {};
  std::wstring names[kSlots];
};

Temporaries& Registry() {
  static Temporaries* registry = new Temporaries;  // outlives static destruction, for a late event
  return *registry;
}

BOOL WINAPI RemoveTemporaries(DWORD) {
  Temporaries& registry = Registry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock);
  for (const std::wstring& name : registry.names) {
    if (!name.empty()) ::DeleteFileW(name.c_str());
  }
  return FALSE;  // the next handler, the system's, ends the process
}

void InstallOnce() {
  static const bool installed = ::SetConsoleCtrlHandler(RemoveTemporaries, TRUE) != 0;
  static_cast<void>(installed);
}

}  // namespace

SaveSignalsBlocked::SaveSignalsBlocked() { Registry().lock.lock(); }

SaveSignalsBlocked::~SaveSignalsBlocked() { Registry().lock.unlock(); }

int SaveTemporaries::Claim() {
  InstallOnce();
  Temporaries& registry = Registry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock);
  for (int i = 0; i < kSlots; ++i) {
    if (!registry.claimed[i]) {
      registry.claimed[i] = true;
      return i;
    }
  }
  return -1;
}

void SaveTemporaries::Name(int slot, int, const char* name) {
  if (slot < 0 || slot >= kSlots) return;
  Temporaries& registry = Registry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock);
  registry.names[slot] = WidePath(name);
}

void SaveTemporaries::Forget(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  Temporaries& registry = Registry();
  std::lock_guard<std::recursive_mutex> hold(registry.lock);
  registry.claimed[slot] = false;
  registry.names[slot].clear();
}

void IgnoreFileSizeSignal() {}  // Windows has no such signal: a write past a quota fails by itself
