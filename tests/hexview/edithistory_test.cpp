// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of edit steps, and the baseline that changes are marked
// against, checked against a plain model: the buffer after each undo is the
// one that was there before the step.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "hexview/changebaseline.h"
#include "hexview/edithistory.h"

namespace {

using Image = std::array<std::uint8_t, 64>;

const EditSource kCellA{nullptr, 3};
const EditSource kCellB{nullptr, 4};
const int kControl = 0;
const EditSource kSpin{&kControl, -1};

// One gesture: the source and the bytes it writes, in order.
void Gesture(EditHistory& h, Image& img, const EditSource& source, std::vector<std::pair<int, int>> writes,
             std::uint32_t minAddr = 0) {
  h.Begin(source, img.data(), minAddr);
  for (auto [i, v] : writes) {
    h.Touch(img.data(), static_cast<std::uint32_t>(i));
    img[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
  }
}

TEST(EditHistory, OneStepPerSourceUntilAnotherBegins) {
  EditHistory h;
  Image img{};
  Gesture(h, img, kCellA, {{3, 0x0A}, {3, 0xAB}});  // typing "a", then "b"
  Gesture(h, img, kCellA, {{3, 0xAC}});             // the same cell goes on
  Gesture(h, img, kSpin, {{10, 1}, {11, 2}});       // another source closes the cell's step
  h.Commit(img.data(), 0);
  ASSERT_EQ(h.UndoCount(), 2u);
  h.Undo(img.data());
  EXPECT_EQ(img[10], 0);
  EXPECT_EQ(img[11], 0);
  EXPECT_EQ(img[3], 0xAC);
  h.Undo(img.data());
  EXPECT_EQ(img[3], 0);
  EXPECT_FALSE(h.CanUndo());
  h.Redo(img.data());
  h.Redo(img.data());
  EXPECT_EQ(img[3], 0xAC);
  EXPECT_EQ(img[11], 2);
  EXPECT_FALSE(h.CanRedo());
}

TEST(EditHistory, AStepThatChangedNothingIsDroppedAndKeepsTheRedoSteps) {
  EditHistory h;
  Image img{};
  Gesture(h, img, kCellA, {{3, 7}});
  h.Commit(img.data(), 0);
  h.Undo(img.data());
  Gesture(h, img, kCellB, {{4, 9}, {4, 0}});  // typed and taken back in the same cell
  EXPECT_FALSE(h.Commit(img.data(), 0));
  EXPECT_TRUE(h.CanRedo());
  Gesture(h, img, kCellB, {{4, 5}});
  EXPECT_TRUE(h.Commit(img.data(), 0));
  EXPECT_FALSE(h.CanRedo()) << "a new step drops the redo steps";
}

TEST(EditHistory, TheLowestAddressTravelsWithItsStep) {
  EditHistory h;
  Image img{};
  Gesture(h, img, kCellA, {{3, 1}}, 0x20);
  h.Commit(img.data(), 3);  // the typed byte lowered it
  EXPECT_EQ(h.Undo(img.data()).MinAddrBefore, 0x20u);
  EXPECT_EQ(h.Redo(img.data()).MinAddrAfter, 3u);
}

TEST(EditHistory, RandomGesturesUndoToEachEarlierImage) {
  std::mt19937 rng(14);
  for (int round = 0; round < 200; ++round) {
    EditHistory h;
    Image img{};
    std::vector<Image> before;  // the model: the image before each kept step
    for (int g = 0; g < 12; ++g) {
      const Image was = img;
      const EditSource source{nullptr, static_cast<std::int64_t>(rng() % 3)};
      h.Begin(source, img.data(), 0);
      for (int w = 0, n = static_cast<int>(rng() % 4); w < n; ++w) {
        const auto i = static_cast<std::uint32_t>(rng() % img.size());
        h.Touch(img.data(), i);
        img[i] = static_cast<std::uint8_t>(rng() % 3);
      }
      if (h.Commit(img.data(), 0))
        before.push_back(was);
      else
        ASSERT_EQ(img, was) << "a dropped step changed bytes";
    }
    const Image last = img;
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
      h.Undo(img.data());
      ASSERT_EQ(img, *it);
    }
    ASSERT_FALSE(h.CanUndo());
    while (h.CanRedo()) h.Redo(img.data());
    ASSERT_EQ(img, last);
  }
}

TEST(EditHistory, MemoryIsBoundedAndTheOldestStepsGoFirst) {
  const std::size_t limit = 64 * 1024;
  EditHistory h(limit);
  Image img{};
  for (int g = 0; g < 10000; ++g) {
    Gesture(h, img, EditSource{nullptr, g}, {{g % 64, (img[static_cast<std::size_t>(g % 64)] + 1) & 0xFF}});
    h.Commit(img.data(), 0);
    ASSERT_LE(h.MemoryUsed(), limit);
  }
  const std::size_t kept = h.UndoCount();
  EXPECT_GT(kept, 100u);
  EXPECT_LT(kept, 10000u);
  // The newest steps are the ones kept: undoing them all ends at the image
  // of step 10000 - kept.
  Image model{};
  for (int g = 0; g < 10000 - static_cast<int>(kept); ++g) ++model[static_cast<std::size_t>(g % 64)];
  while (h.CanUndo()) h.Undo(img.data());
  EXPECT_EQ(img, model);
  h.Clear();
  EXPECT_EQ(h.MemoryUsed(), 0u);
}

TEST(ChangeBaseline, MarksTheBytesThatDifferWithinItsSize) {
  Image img{};
  img[5] = 0x55;
  ChangeBaseline base;
  base.Take(img.data(), 32);
  EXPECT_FALSE(base.AnyDiffers(img.data()));
  img[5] = 0x56;
  img[40] = 1;  // beyond the bytes shown
  EXPECT_TRUE(base.Differs(img.data(), 5));
  EXPECT_EQ(base.Was(5), 0x55);
  EXPECT_FALSE(base.Differs(img.data(), 40));
  EXPECT_FALSE(base.Differs(img.data(), -1));
  EXPECT_TRUE(base.RangeDiffers(img.data(), 5, 5));
  EXPECT_TRUE(base.RangeDiffers(img.data(), -3, 5));
  EXPECT_FALSE(base.RangeDiffers(img.data(), 6, 63));
  EXPECT_FALSE(base.RangeDiffers(img.data(), 40, 63)) << "beyond the baseline";
  EXPECT_TRUE(base.AnyDiffers(img.data()));
  img[5] = 0x55;
  EXPECT_FALSE(base.AnyDiffers(img.data())) << "a byte changed back is unchanged";
  img[31] = 1;  // the last byte counted
  EXPECT_TRUE(base.AnyDiffers(img.data()));
  img[5] = 0;
  base.Take(img.data(), 32);
  EXPECT_FALSE(base.AnyDiffers(img.data())) << "a new baseline holds the bytes as they are";
  ChangeBaseline none;
  EXPECT_FALSE(none.AnyDiffers(img.data()));
}

}  // namespace
