// SPDX-License-Identifier: GPL-3.0-or-later
// cruise_faultprobe: saves and reads images the way the window does, for
// the fault tests, which run it under the fault library and compare what it
// prints. Each step prints one line, and a later step shows that the process
// still saves and reads after a fault.
//
//   cruise_faultprobe save SOURCE TARGET AGAIN
//     reads SOURCE into the edit buffer, saves it to TARGET, then to AGAIN:
//       save NAME: ok | nothing written | error CODE WHAT
//   cruise_faultprobe load NAME GOOD
//     reads NAME, then GOOD, each into a buffer that held other bytes:
//       load NAME: <faultcheck.h LoadAndDescribe>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "hexfile/bufferexchange.h"
#include "hexfile/faultcheck.h"
#include "hexfile/ihexreader.h"

namespace {

void Save(const std::uint8_t* buffer, Tihr& image, const std::string& name) {
  std::cout << "save " << name << ": ";
  try {
    std::cout << (SaveFromBuffer(buffer, image, name) ? "ok" : "nothing written") << std::endl;
  } catch (const EInOutError& e) {
    std::cout << "error " << e.Code << " " << e.what() << std::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc == 5 || argc == 4 ? argv[1] : "";
  if (verb == "save" && argc == 5) {
    const auto buffer = std::make_unique<std::uint8_t[]>(kImageSize);
    std::int32_t total = 0;
    const std::unique_ptr<Tihr> image = LoadIntoBuffer(argv[2], buffer.get(), total);
    if (image->Status != 0) {
      std::cout << "cannot read " << argv[2] << std::endl;
      return 1;
    }
    Save(buffer.get(), *image, argv[3]);
    Save(buffer.get(), *image, argv[4]);
    return 0;
  }
  if (verb == "load" && argc == 4) {
    for (const char* name : {argv[2], argv[3]})
      std::cout << "load " << name << ": " << LoadAndDescribe(name) << std::endl;
    return 0;
  }
  std::cerr << "usage: cruise_faultprobe save SOURCE TARGET AGAIN | load NAME GOOD\n";
  return 2;
}
