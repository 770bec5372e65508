// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputlock.h"

#include <cmath>
#include <sstream>

#include "cli/report.h"

bool AcquireOutputLock(WriteLock& lock, const std::string& out, double waitSeconds) {
  if (lock.Acquire(out, waitSeconds)) return true;
  std::ostringstream seconds;
  seconds << waitSeconds;
  ReportError(out, "in use: another process holds its lock; gave up after " + seconds.str() +
                       " s (--wait SECONDS waits longer)");
  return false;
}

void NoteSplitLinks(const WriteLock& lock, const std::string& out) {
  const std::uint64_t others = lock.OtherLinks();
  if (others == 0) return;
  ReportNotice(out, "replaced by a new file; its " + std::to_string(others) + " other hard link" +
                        (others == 1 ? " keeps" : "s keep") + " the old contents");
}

namespace {

// A number of seconds as the option converts it, finite and not negative: NaN
// is no number, and infinity no bound. The refusal is one line that quotes
// what was given.
std::string WaitSecondsForm(const std::string& text) {
  double seconds = 0;
  if (CLI::detail::lexical_cast(text, seconds) && std::isfinite(seconds) && seconds >= 0) return {};
  return "'" + text + "' is not a number of seconds (0 or more)";
}

}  // namespace

void AddWaitOption(CLI::App& command, double& seconds) {
  command.add_option("--wait", seconds, "Seconds to wait while another run holds the output file's lock (default 10)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(WaitSecondsForm, ""));
}
