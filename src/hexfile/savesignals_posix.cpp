// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/savesignals.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 8;  // saves in progress at once, in all threads

constexpr int kFree = -1;
constexpr int kClaimed = -2;  // the file is being made; the name follows

struct Slot {
  std::atomic<int> folderFd{kFree};  // or kClaimed; set last, after the name
  char name[256];
};

Slot temporaries[kSlots];

// This thread's blocks: the outermost blocks the signals and puts back the
// mask it found.
thread_local int blockDepth = 0;
thread_local sigset_t maskBefore;
std::atomic<bool> installed{false};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots");

// Only async-signal-safe calls: unlinkat, signal, raise.
void RemoveTemporaries(int signal) {
  const int saved = errno;
  for (Slot& slot : temporaries) {
    // A slot is claimed only by a thread that blocks these signals, so it
    // goes on to name or free it: the wait is as short as making a file.
    int fd;
    while ((fd = slot.folderFd.load(std::memory_order_acquire)) == kClaimed) {
    }
    if (fd >= 0) ::unlinkat(fd, slot.name, 0);
  }
  // The signal is blocked while this runs: raised again at its default, it
  // ends the process as soon as the handler returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = saved;
}

void InstallOnce() {
  if (installed.exchange(true)) return;
  for (const int signal : kEndingSignals) {
    struct sigaction current;
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    // A signal the process ignores (nohup) or handles itself stays so.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaries;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

SaveSignalsBlocked::SaveSignalsBlocked() {
  if (blockDepth++ > 0) return;
  sigset_t block;
  sigemptyset(&block);
  for (const int signal : kEndingSignals) sigaddset(&block, signal);
  ::pthread_sigmask(SIG_BLOCK, &block, &maskBefore);
}

SaveSignalsBlocked::~SaveSignalsBlocked() {
  if (--blockDepth == 0) ::pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
}

int SaveTemporaries::Claim() {
  InstallOnce();
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (temporaries[i].folderFd.compare_exchange_strong(expected, kClaimed)) return i;
  }
  return -1;
}

void SaveTemporaries::Name(int slot, int folderFd, const char* name) {
  if (slot < 0 || slot >= kSlots) return;
  if (folderFd < 0 || std::strlen(name) >= sizeof temporaries[slot].name) {
    Forget(slot);
    return;
  }
  std::strcpy(temporaries[slot].name, name);
  temporaries[slot].folderFd.store(folderFd, std::memory_order_release);
}

void SaveTemporaries::Forget(int slot) {
  if (slot >= 0 && slot < kSlots) temporaries[slot].folderFd.store(kFree, std::memory_order_release);
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }
