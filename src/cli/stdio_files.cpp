// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stdio_files.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

#include <unistd.h>

#include "cli/report.h"
#include "hexfile/binfile.h"
#include "hexfile/ihexwriter.h"

namespace {

// All of standard input, or the errno of the read that failed. At most
// `limit` bytes are kept: more is reported by the size alone.
int ReadStdin(std::string& text, std::size_t limit, bool& longer) {
  char chunk[1 << 16];
  longer = false;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0) {
      // A signal interrupted the read before any data came; this is no failure, so it is tried
      // again.
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    // text never grows beyond limit, so the subtraction cannot wrap. With limit 10 and 8 bytes
    // held, a read of 5 has room for 2 and sets longer.
    const std::size_t room = limit - text.size();
    if (static_cast<std::size_t>(n) > room) {
      text.append(chunk, room);
      // Reading goes on to the end of input even so; with room now 0, further bytes are dropped.
      longer = true;
    } else {
      text.append(chunk, static_cast<std::size_t>(n));
    }
  }
}

}  // namespace

std::string InputName(const std::string& name) { return IsStdio(name) ? kStdinName : name; }
std::string OutputName(const std::string& name) { return IsStdio(name) ? kStdoutName : name; }

void LoadIhex(Tihr& img, const std::string& name) {
  if (!IsStdio(name)) {
    img.LoadFromFile(name);
    return;
  }
  std::string text;
  bool longer = false;
  // max_size as the limit means in effect none, so longer needs no check here.
  if (const int error = ReadStdin(text, text.max_size(), longer)) {
    // A failed read is left in the image as Status and OpenError, where the caller looks for it.
    img.Status = kStatusNotOpened;
    img.OpenError = error;
    return;
  }
  img.LoadFromText(text.data(), text.size());
}

std::string LoadBin(Tihr& img, const std::string& name) {
  if (!IsStdio(name)) return LoadBinFile(img, name);
  std::string bytes;
  bool longer = false;
  if (const int error = ReadStdin(bytes, kImageSize, longer)) return std::generic_category().message(error);
  // This must come before the copy: past this point bytes holds at most kImageSize bytes.
  if (longer) return "larger than " + std::to_string(kImageSize) + " bytes";
  if (!bytes.empty()) img.Reach(static_cast<std::uint32_t>(bytes.size() - 1));
  std::memcpy(img.Data, bytes.data(), bytes.size());
  // The bytes are placed from address 0, so 16 bytes give the range 0 to 15. Empty input leaves
  // the address range alone, as size() - 1 would wrap.
  if (!bytes.empty()) {
    img.MinAddr = 0;
    img.MaxAddr = static_cast<std::uint32_t>(bytes.size() - 1);
  }
  return {};
}

bool SaveIhex(const Tihr& img, const std::string& name) {
  if (!IsStdio(name)) return img.SaveToFile(name);
  // Checked before the first byte goes out, so a refusal leaves standard output empty.
  if (!ReadyToSave(img)) return false;
  WriteIhexText(img, [](const char* p, std::size_t n) { std::cout.write(p, static_cast<std::streamsize>(n)); });
  return true;
}

bool SaveBin(const Tihr& img, const std::string& name) {
  if (!IsStdio(name)) return SaveBinFile(img, name);
  if (!ReadyToSave(img)) return false;
  img.Reach(img.MaxAddr);
  // MaxAddr is inclusive, hence the + 1, added after the cast so that it cannot wrap in 32 bits.
  // Output starts at address 0 even where MinAddr is higher.
  std::cout.write(reinterpret_cast<const char*>(img.Data), static_cast<std::streamsize>(img.MaxAddr) + 1);
  return true;
}
