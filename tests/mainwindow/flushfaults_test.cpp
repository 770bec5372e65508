// SPDX-License-Identifier: GPL-3.0-or-later
// The window's saves when the folder cannot be synced after the rename: the
// window runs in a child process of this program, started with the fault
// library (support/faultshim.h) failing every fsync of the target's folder.
// The file then holds the image, so the window takes it as written (no
// marks, no unsaved edits, Rewrite to it, no question about another
// program) and shows the error, which says that the file was replaced.
#include <QDir>

#include <cstdlib>
#include <string>

#include "mainwindow/safeguards_fixture.h"
#include "support/faultshim.h"
#include "windowrules/errortext.h"

namespace {

constexpr const char* kFolder = "unflushed";  // the folder whose sync fails
constexpr const char* kReason =
    "the file was replaced but its folder could not be flushed to disk (Input/output error)";

bool UnderFault() { return std::getenv(faultshim::kCall) != nullptr; }

std::uint8_t FileByte(const QString& path, std::int32_t index) {
  auto img = ClearedImage();
  img->LoadFromFile(QFile::encodeName(path).toStdString());
  return img->Data[static_cast<std::uint32_t>(index)];
}

using FolderNotFlushed = Safeguarded;

TEST_F(FolderNotFlushed, TheWindowTakesTheFileAsWrittenAndShowsWhy) {
  if (!UnderFault()) GTEST_SKIP() << "runs in the child that FolderNotFlushedInAChild starts";
  ASSERT_TRUE(QDir(files.path()).mkdir(kFolder));
  const QString out = Path(QString(kFolder) + "/out.hex");
  const auto shown = [&] { return QString::fromStdString(StandardErrorText(out.toStdString() + ": " + kReason)); };
  Read();
  for (const bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite ? "Rewrite file" : "Write to file");
    const std::int32_t index = rewrite ? 31 : 30;
    const std::uint8_t value = rewrite ? 0xCD : 0xAB;
    TypeIntoCell(index, rewrite ? "CD" : "AB");
    app.Boxes.Shown.clear();
    if (rewrite) {
      w->btReWriteFile->click();
    } else {
      WriteAs(QString(kFolder) + "/out.hex");
    }
    ASSERT_EQ(app.Boxes.Shown.size(), 1u);
    EXPECT_EQ(app.Boxes.Shown[0].Text, shown());
    EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);
    EXPECT_TRUE(app.Boxes.Asked.empty()) << "no question, also not about a file changed by another program";
    EXPECT_EQ(FileByte(out, index), value);
    EXPECT_FALSE(w->Document.HasUnsavedChanges());
    EXPECT_FALSE(CellMarked(index));
    EXPECT_EQ(QString::fromStdString(w->Document.RewriteName()), out);
    EXPECT_FALSE(w->Document.ChangedOnDisk(w->Document.RewriteName()));
    EXPECT_TRUE(w->btReWriteFile->isEnabled());
  }
}

TEST(FolderNotFlushedInAChild, Runs) {
  if (UnderFault()) GTEST_SKIP();
  Fault fault;
  fault.Call = "fsync";
  fault.Path = std::string("*/") + kFolder;
  fault.Times = 0;
  const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, {"/proc/self/exe", "--gtest_filter=FolderNotFlushed.*"}, fault);
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("[  PASSED  ] 1 test."), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("SKIPPED"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Fired.size(), 2u) << "both saves met the fault";
}

}  // namespace
