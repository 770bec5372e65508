// SPDX-License-Identifier: GPL-3.0-or-later
// The handler boundary: whatever a handler raises ends it and shows the
// standard error box; guards are cleared and the program goes on.
#include "widgets/handlerboundary.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "mainwindow/editorstate.h"
#include "params/conversions.h"
#include "support/failing_allocation.h"
#include "support/recording_messageboxes.h"
#include "windowrules/errortext.h"

namespace {

TEST(HandlerBoundary, ShowsWhatEscapesInTheStandardErrorBox) {
  struct Case {
    std::function<void()> Handler;
    const char* Text;
  } cases[] = {
      {[] { throw EConvertError("'FF' is not a valid integer value"); }, "'FF' is not a valid integer value."},
      {[] { throw std::runtime_error("List index out of bounds (7)"); }, "List index out of bounds (7)"},
      {[] { throw std::bad_alloc(); }, "Out of memory."},
      {[] { throw 42; }, "Unknown error."},
  };
  for (const Case& c : cases) {
    RecordingMessageBoxes boxes;
    RunHandler(boxes, nullptr, c.Handler);
    ASSERT_EQ(boxes.Shown.size(), 1u) << c.Text;
    EXPECT_EQ(boxes.Shown[0].Text.toStdString(), c.Text);
    EXPECT_EQ(boxes.Shown[0].Title.toStdString(), kApplicationTitle);
    EXPECT_EQ(boxes.Shown[0].Icon, MsgIcon::Error);
  }
}

TEST(HandlerBoundary, EndsTheHandlerAtTheErrorAndClearsItsGuards) {
  RecordingMessageBoxes boxes;
  EditorState state;
  int steps = 0;
  auto handler = Guarded<int>(boxes, nullptr, [&](int failAt) {
    const FlagGuard updating(state.Updating);
    for (int i = 0; i < 3; ++i) {
      if (i == failAt) throw std::runtime_error("stop");
      ++steps;
    }
  });
  handler(1);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(state.Updating);
  handler(-1);  // the program goes on: the next handler runs whole
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(boxes.Shown.size(), 1u);
}

// Memory running out at the handler's first allocation: nothing before the
// boundary allocates, whatever the handler's arguments, so the failure is
// the handler's and ends in the box.
TEST(HandlerBoundary, TheFirstAllocationIsTheHandlersOwn) {
  RecordingMessageBoxes boxes;
  int calls = 0;
  std::vector<std::string> kept;  // what the handlers allocate, kept so that it is not left out
  auto allocate = [&] {
    ++calls;
    kept.emplace_back(64, 'x');
    return calls;
  };
  auto slot = Guarded<QWidget*, QWidget*, int>(boxes, nullptr, [&](QWidget*, QWidget*, int) { allocate(); });
  auto text = GuardedValue<QString, int, int>(boxes, nullptr, QStringLiteral("none"),
                                              [&](int, int) { return QString::number(allocate()); });
  FailNextAllocation();
  EXPECT_NO_THROW(slot(nullptr, nullptr, 1));
  FailNextAllocation();
  QString shown;
  EXPECT_NO_THROW(shown = text(1, 2));
  EXPECT_EQ(shown, QStringLiteral("none"));
  EXPECT_EQ(calls, 2) << "each failed at its own allocation";
  ASSERT_EQ(boxes.Shown.size(), 2u);
  for (const ShownMessage& m : boxes.Shown) EXPECT_EQ(m.Text.toStdString(), "Out of memory.");
  EXPECT_EQ(text(1, 2), QStringLiteral("3"));
}

TEST(HandlerBoundary, PassesArgumentsByReference) {
  RecordingMessageBoxes boxes;
  auto handler = Guarded<QChar&>(boxes, nullptr, [](QChar& key) { key = QChar(); });
  QChar key(u'x');
  handler(key);
  EXPECT_TRUE(key.isNull());
}

}  // namespace
