// defaults.txt: eight lines of default settings, created with the built-in
// values when missing.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "params/paramblock.h"

class EFCreateError : public std::runtime_error {  // "Cannot create file "%s". %s"
 public:
  using std::runtime_error::runtime_error;
};
class EFOpenError : public std::runtime_error {  // "Cannot open file "%s". %s"
 public:
  using std::runtime_error::runtime_error;
};
class EListError : public std::runtime_error {  // "List index out of bounds (%d)"
 public:
  using std::runtime_error::runtime_error;
};

// The eight built-in lines; the last is "6" + separator + "00".
std::vector<std::string> BuiltInDefaultLines(char separator);

// The built-in file's bytes: each line followed by CR LF.
std::string BuiltInDefaultsText(char separator);

// Splits text into lines at CR, LF or CR LF; a last line without an end counts.
std::vector<std::string> SplitDefaultsLines(const std::string& text);

// Reads the file's lines when it exists; otherwise writes the built-in file
// there and returns the built-in lines. Raises EFOpenError or EFCreateError.
std::vector<std::string> LoadOrCreateDefaults(const std::string& path, char separator);

// Reads the lines of an existing file without creating one (EFOpenError).
std::vector<std::string> ReadDefaultsFile(const std::string& path);

// Applies lines 1..8 to `controls` in order. Raises EConvertError for a line
// 1 or 7 that is not an integer and EListError when a line is missing; lines
// applied before the failure keep their effect.
void ApplyDefaultLines(const std::vector<std::string>& lines, ParamControls& controls);

// Where defaults.txt lives: beside the executable when a file is there or that
// folder is writable, otherwise in the per-user configuration folder.
std::string DefaultsPath(const std::string& exeDir, const std::string& configDir);
