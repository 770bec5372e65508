// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of cruiseconf-cli run as a process under a locale of the
// parameter: LC_ALL is set in this process's environment, which the tool
// inherits, so every case runs with the "." and with the "," separator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hexfile/ihexreader.h"
#include "hexfile/testfiles.h"
#include "support/goldens.h"
#include "support/scoped_env.h"

using Bytes = std::vector<std::uint8_t>;

// The default settings' block, offsets 10..22.
inline const Bytes kDefaultBlock(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end());

// 32 bytes 0xA0, 0xA1, ... with `block` at offsets 10..22.
inline Bytes ImageWithBlock(const Bytes& block) {
  Bytes image(32);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(0xA0 + i);
  std::copy(block.begin(), block.end(), image.begin() + 10);
  return image;
}

class CliVerb : public testing::TestWithParam<const char*> {
 protected:
  // The codec's separator under the locale of this run.
  char Separator() const { return std::string(GetParam()) == "C" ? '.' : ','; }

  ProcessResult Run(std::vector<std::string> args, const std::string& program = CRUISE_CLI) {
    args.insert(args.begin(), program);
    return RunProcess(args);
  }
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = dir_ / name;
    WriteFileText(path, text);
    return path;
  }
  // An Intel HEX file, written by the image record, holding `bytes` from `first` on.
  std::string HexFile(const std::string& name, const Bytes& bytes, std::uint32_t first = 0) {
    auto img = std::make_unique<Tihr>();
    img->Clear();
    std::copy(bytes.begin(), bytes.end(), img->Data.data() + first);
    img->MinAddr = first;
    img->MaxAddr = first + static_cast<std::uint32_t>(bytes.size()) - 1;
    const std::string path = dir_ / name;
    if (!img->SaveToFile(path)) throw std::runtime_error("no fixture " + path);
    return path;
  }
  // The image of an Intel HEX file from objcopy, from its lowest address on.
  std::string Objcopy(const std::string& hex) {
    const std::string bin = hex + ".bin";
    const ProcessResult r = RunProcess({"objcopy", "-I", "ihex", "-O", "binary", hex, bin});
    return r.exitCode == 0 ? ReadFileText(bin) : "objcopy: " + r.err;
  }

  TempDir dir_;
  ScopedEnv locale_{"LC_ALL", GetParam()};
};

inline std::string Chars(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Each suite runs under both: INSTANTIATE_TEST_SUITE_P(Locales, Suite, kLocales).
inline const auto kLocales = testing::Values("C", "ru_RU.UTF-8");
