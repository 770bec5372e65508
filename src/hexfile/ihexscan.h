// SPDX-License-Identifier: GPL-3.0-or-later
// The scan of Intel HEX text into an image record, fed in pieces: the whole
// text at once (Tihr::LoadFromText), or a file a window at a time
// (Tihr::LoadFromFile). Bases, line count and status carry over between
// pieces.
//
//   IhexScan scan(img);
//   std::size_t keep = scan.Feed(text, size, more);  // until scan.Ended()
//
// Every rule of the reader is here: the pair reader and the end test, the
// checksum test, what survives each format error, the bases, the index wrap
// and the 0x100000 limit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hexfile/image.h"

class IhexScan {
 public:
  explicit IhexScan(Tihr& img) : img_(img) {}

  // Scans the records of text[0..size). With more set the text goes on after
  // size: a record that size cuts off is left unread, and the result is the
  // position of its ":", from where the text must be fed again followed by
  // what comes next. Otherwise the result is size. Without more, size is the
  // end of the text.
  std::size_t Feed(const unsigned char* text, std::size_t size, bool more);

  // The scan is over: an End Of File record, a format error, or the end.
  bool Ended() const { return ended_; }

  // A record as read: count, address high and low, type, the data bytes and
  // the checksum, with room for whole decoding steps.
  static constexpr std::size_t kMaxPairs = 5 + 255;
  // The most text, ":" included, of a record that a piece cuts off.
  static constexpr std::size_t kMaxCutOff = 1 + 2 * kMaxPairs;

 private:
  static constexpr std::size_t kFullDataRecordText = 2 * (5 + 16);

  std::uint32_t Base() const {
    return linFlag_ ? std::uint32_t{linBase_} << 16 : segFlag_ ? std::uint32_t{segBase_} << 4 : 0;
  }
  std::size_t FindColon(std::size_t pos) const;
  std::size_t FullDataRun(std::size_t pos);
  bool ReadWholeRecord(std::size_t pos);
  void ReadCutOffRecord(std::size_t pos);
  bool Apply();
  void StoreData(std::uint16_t address, std::uint8_t count, const std::uint8_t* data);
  void Fail(IhexError why);

  Tihr& img_;
  const unsigned char* text_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t lineFeeds_ = 0;  // in the pieces already done with
  std::size_t record_ = 0;       // position of the current record's ":"
  std::uint8_t rec_[(kMaxPairs + 7) / 8 * 8] = {};
  std::size_t pairs_ = 0;
  std::uint8_t sum_ = 0;  // of all pairs; 0 when the checksum is right
  bool bad_ = false;      // a pair of the record is not two hex digits
  bool ended_ = false;
  std::uint16_t segBase_ = 0;
  std::uint16_t linBase_ = 0;
  bool segFlag_ = false;
  bool linFlag_ = false;
};
