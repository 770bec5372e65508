#include "cli/report.h"

#include "hexfile/ihexreader.h"

#include <iostream>
#include <system_error>

void ReportError(const std::string& file, const std::string& reason) {
  std::cerr << file << ": " << reason << '\n';
}

std::string ReadFailureReason(const Tihr& img) {
  if (img.Status == kStatusNotOpened) {
    return img.OpenError != 0 ? std::generic_category().message(img.OpenError) : "not a regular file";
  }
  return "line " + std::to_string(img.ErrorLine) + ": " + IhexErrorText(img.ErrorReason);
}
