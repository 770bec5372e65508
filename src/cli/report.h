// Exit codes and error lines shared by every verb of cruiseconf-cli. Errors go
// to stderr, one line each, "FILE: reason"; stdout carries only results.
#pragma once

#include <string>

#include "hexfile/image.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the file could not be read, or not written
inline constexpr int kExitUsage = 2;   // bad arguments

void ReportError(const std::string& file, const std::string& reason);

// Why a read into img gave Status 1 or 2: the system's reason, "not a
// regular file", or "line N: " and the format error.
std::string ReadFailureReason(const Tihr& img);
