// SPDX-License-Identifier: GPL-3.0-or-later
// Raw binary images: the bytes of the file are the image from address 0.
#pragma once

#include <string>

#include "hexfile/ihexwriter.h"
#include "hexfile/image.h"
#include "hexfile/inouterror.h"

// Reads the file into img from address 0: Data[0..size - 1], MinAddr 0 and
// MaxAddr size - 1; an empty file stores nothing. Status is left alone.
// A file that cannot be read raises EInOutError (hexfile/inouterror.h),
// whose Reason() is the system's reason, "not a regular file", or "larger
// than 1048577 bytes" (Code EFBIG). A read that fails part way may leave
// part of the file in Data, but MinAddr and MaxAddr unchanged.
void LoadBinFile(Tihr& img, const std::string& name);

// The same from standard input, whatever it is: it is read a window at a
// time and no further than the first byte past the image, so an endless
// stream ends the read there too ("larger than 1048577 bytes").
void LoadBinStdin(Tihr& img);

// Data[0..MaxAddr] to sink in one piece; for an image ReadyToSave allows.
void WriteBinBytes(const Tihr& img, const IhexSink& sink);

// Writes Data[0..MaxAddr] (unset bytes are 0xFF after Clear) like
// Tihr::SaveToFile: the same precondition, result, atomic save and errors.
bool SaveBinFile(const Tihr& img, const std::string& name);
