// SPDX-License-Identifier: GPL-3.0-or-later
// defaults.txt: eight lines of default settings, created with the built-in
// values when missing.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "hexfile/cruiseerror.h"
#include "params/paramblock.h"

// A defaults file that cannot be created or opened. The text names the path
// once; Path() and Reason() are its parts, for "FILE: reason" lines.
class EDefaultsFileError : public ECruiseError {
 public:
  EDefaultsFileError(const std::string& text, std::string path, std::string reason)
      : ECruiseError(text), path_(std::move(path)), reason_(std::move(reason)) {}
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_, reason_;
};
class EFCreateError : public EDefaultsFileError {  // "Cannot create file "%s". %s"
 public:
  using EDefaultsFileError::EDefaultsFileError;
};
class EFOpenError : public EDefaultsFileError {  // "Cannot open file "%s". %s"
 public:
  using EDefaultsFileError::EDefaultsFileError;
};
class EListError : public ECruiseError {  // "List index out of bounds (%d)"
 public:
  using ECruiseError::ECruiseError;
};

// The built-in lines, each setting's Default; the last is "6" + separator + "00".
std::vector<std::string> BuiltInDefaultLines(char separator);

// The built-in file's bytes: each line followed by CR LF.
std::string BuiltInDefaultsText(char separator);

// Splits text into lines at CR, LF or CR LF; a last line without an end counts.
std::vector<std::string> SplitDefaultsLines(const std::string& text);

// Reads the file's lines when anything exists at `path` (a directory there
// fails to open); otherwise creates the missing folders and the built-in
// file, written whole to a temporary file beside it and renamed into place,
// and returns the built-in lines. Raises EFOpenError or EFCreateError, whose
// texts carry the path as given and the system's reason.
std::vector<std::string> LoadOrCreateDefaults(const std::string& path, char separator);

// The longest line a defaults file may hold: every setting fits in a few
// characters.
inline constexpr std::size_t kMaxDefaultsLine = 64;

// Reads at most the first eight lines of an existing regular file, and no
// more of it than they need, without creating one (EFOpenError). A line of
// the eight longer than kMaxDefaultsLine is an EFOpenError whose reason
// names it ("Line 3 is longer than 64 characters"), and the read stops
// there: a file that is one endless line is not read whole.
std::vector<std::string> ReadDefaultsFile(const std::string& path);

// Applies one line a setting to `controls`, in the order of kSettings
// (params/settingstable.h): line 1 selects a table of its range (any other
// integer selects none), line 6 ticks exactly when it is "1", line 7 is
// clamped into its range, the others are taken as texts. Line 8 may use
// either "." or ",": both become `separator`, so that a file written under
// another locale still gives its pulses per metre (not 00 00). Raises
// EConvertError for a line 1 or 7 that is not an integer and EListError when
// a line is missing, the first failure in line order; `controls` then is as
// it was: every line is checked before any of them is applied.
void ApplyDefaultLines(const std::vector<std::string>& lines, ParamControls& controls, char separator);
