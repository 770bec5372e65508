// SPDX-License-Identifier: GPL-3.0-or-later
// How the document (document/imagedocument.h) moves an image between a file,
// the image record and the edit buffer, which always has the record's size
// (kImageSize bytes):
//
//   auto img = LoadIntoBuffer(name, buffer, total);
//   if (img->Status == 0) held = std::move(img);  // else show the read error
//   // ...
//   StoreByte(image, index, value);  // an edit, kept in the next save
//   SaveFromBuffer(buffer, *held, name);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "hexfile/editbuffer.h"
#include "hexfile/fileidentity.h"
#include "hexfile/image.h"

// How many bytes from 0 a read puts into the buffer for an image of `total`
// bytes: to the end of the 4 KiB page that holds its last byte (at least
// one page, at most kImageSize). That covers every cell of the grid's last
// row and the fixed offsets read past a tiny image's end (the parameter
// block, which then reads as 0xFF), and leaves the rest of a mebibyte
// buffer untouched: the bytes beyond are never shown, edited or saved.
std::size_t TakenBytes(std::int32_t total);

// Reads `name` into a fresh, cleared record. With Status 0 and a byte of
// data Data's first TakenBytes(MaxAddr + 1) bytes (0xFF where the file has
// none) are copied into `buffer` and `total` becomes MaxAddr + 1; otherwise
// both are left as they were and the record only tells why the read failed,
// or that it found no data (a file of only an end record). `seen`, when
// given, gets the identity of what the read took in (LoadIhexFile,
// hexfile/ihexreader.h).
std::unique_ptr<Tihr> LoadIntoBuffer(const std::string& name, std::uint8_t* buffer, std::int32_t& total,
                                     FileIdentity* seen = nullptr);

// LoadIntoBuffer's step after the read, for a record read by other means:
// with Status kStatusGood and data the same bytes into `buffer` and `total`
// MaxAddr + 1; otherwise nothing.
void TakeIntoBuffer(const Tihr& image, std::uint8_t* buffer, std::int32_t& total);

// Sets Status to 0, so that an earlier failed read does not stop the save,
// copies the buffer's bytes MinAddr..MaxAddr into Data and saves them as
// the record holds them. Returns and raises what Tihr::SaveToFile does.
bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name);
// The same, with the size and digest of the text written in `written` when
// it returns true, or when it raises EFolderNotFlushed (the file is in place).
bool SaveFromBuffer(const std::uint8_t* buffer, Tihr& image, const std::string& name, WrittenContent& written);

// A byte written into the buffer below the record's lowest address joins the
// range that is saved (MinAddr is lowered to it), so that the edit is not
// silently left out of the next save.
void IncludeInSave(Tihr& image, std::uint32_t index);

// Buffer[index] = value, and the byte joins the range the next save writes
// (IncludeInSave) when there is an image record. index < kImageSize.
void StoreByte(EditBuffer& image, std::uint32_t index, std::uint8_t value);
