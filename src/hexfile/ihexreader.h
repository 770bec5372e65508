// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an Intel HEX file into the image record (hexfile/image.h).
//
//   std::unique_ptr<Tihr> img = ClearedImage();
//   img->LoadFromFile(path);
//   if (img->Status != kStatusGood) Show(IhexErrorText(img->ErrorReason), img->ErrorLine);
//
// Tihr::LoadFromFile(name): reads an Intel HEX file on top of what the record
// holds. kStatusNotOpened when the file is not a regular file or cannot be
// opened (image untouched), kStatusFormatError on a format error (records
// before it stay applied). Raises only std::bad_alloc. A FIFO or device is
// refused without waiting on it. There are no share modes here: a file that
// another process holds open is read like any other. The file is read a
// window at a time: a read that fails part way (an I/O error) gives
// kStatusNotOpened with the records before it applied; a file that shrinks
// meanwhile is scanned over the bytes it delivered.
//
// LoadIhexFile(img, name): LoadFromFile, which also returns the identity
// (hexfile/fileidentity.h) of what the read took in: the file as it was
// opened, with the digest of the bytes read, at no second pass over them.
// Exists false when the file could not be opened or read.
//
// LoadIhexStdin(img): LoadFromFile's scan over standard input, whatever it
// is, read to its end or to the scan's end a window at a time, so that an
// endless stream takes no more memory than a file. A closed standard input
// gives kStatusNotOpened with OpenError EBADF. FileName is left alone.
//
// Tihr::LoadFromText(text, size): the scan of LoadFromFile over text already
// in memory. While Status is not kStatusGood it applies nothing; otherwise it
// first resets ErrorLine and ErrorReason.
//
// The reader keeps no state between calls: loads into different records may
// run in several threads at once.
#pragma once

#include <string>

#include "hexfile/fileidentity.h"
#include "hexfile/image.h"

FileIdentity LoadIhexFile(Tihr& img, const std::string& name);
void LoadIhexStdin(Tihr& img);

// The reason's text, as the CLI prints it after "line N: "; "" for None.
const char* IhexErrorText(IhexError e);
