// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands of the real window under faults of the file system,
// each made in a child process (mounts of its own, or without root's
// privileges). A failed save shows one standard error box with the system's
// reason, keeps the old file, leaves no temporary file and enables nothing;
// a failed read shows the read error and keeps the image; and afterwards the
// window still reads and saves.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QPushButton>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "hexfile/ihexwriter.h"
#include "mainwindow/startup.h"
#include "mainwindow/window_fixture.h"
#include "support/immutable.h"
#include "support/isolated_child.h"
#include "support/scripted_filedialogs.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A block that fills the controls without a range error.
constexpr std::uint8_t kBlock[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                             0xF6, 0xFF, 0xFF, 0x10, 0x06, 0x50};

// 0..last of a pattern that differs by seed, with kBlock at 10..22: about
// 34 KB of text for the default last.
QByteArray ImageText(unsigned seed, std::uint32_t last = 0x2FFF) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = 0;
  img->MaxAddr = last;
  for (std::uint32_t i = 0; i <= last; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 37 + seed);
  std::copy(std::begin(kBlock), std::end(kBlock), img->Data.data() + kBlockFirst);
  return QByteArray::fromStdString(IhexText(*img));
}

// What a file holds as the window would save it from the buffer now.
QByteArray BufferText(const TfrmMain& w) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = w.Document.HexImage()->MinAddr;
  img->MaxAddr = w.Document.HexImage()->MaxAddr;
  std::memcpy(img->Data.data(), w.Document.Buffer(), kImageSize);
  return QByteArray::fromStdString(IhexText(*img));
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

class FileCommandFaults : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.isValid());
    // The folders must be reachable for the user a case runs as.
    ASSERT_EQ(::chmod(Local(files.path()).c_str(), 0755), 0);
    ASSERT_TRUE(QDir(files.path()).mkdir("good"));
    ASSERT_EQ(::chmod(Local(Path("good")).c_str(), 0777), 0);
    app.FileDialogs = &dialogs;
    w = &app.Open(WindowUnderTest::Shown);
    WriteFile(Path("source.hex"), ImageText(5));
    Read(Path("source.hex"));
    ASSERT_EQ(w->Document.Total(), 0x3000);
    ASSERT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
  }
  void TearDown() override { Unlock(Local(files.path())); }

  QString Path(const QString& name) const { return files.filePath(name); }
  void Read(const QString& path) {
    dialogs.OpenAnswers.push_back(path);
    w->btReadFromFile->click();
  }
  void Write(const QString& path) {
    dialogs.SaveAnswers.push_back(path);
    w->btSaveToFile->click();
  }
  bool RewriteEnabled() const { return w->btReWriteFile->isEnabled() && w->N9->isEnabled(); }

  // "" when exactly one standard error box says "name: reason".
  std::string OneErrorBox(const QString& name, const char* reason) const {
    const std::string expected = StandardErrorText(Local(name) + ": " + reason);
    const bool ok = app.Boxes.Shown.size() == 1 && app.Boxes.Shown[0].Icon == MsgIcon::Error &&
                    app.Boxes.Shown[0].Title == kApplicationTitle && app.Boxes.Shown[0].Text.toStdString() == expected;
    return Expect(ok, "boxes: " + app.ShownTexts() + "; expected " + expected);
  }

  // "" when the window saves to a good place: no box, the buffer in the
  // file, Rewrite enabled and writing that name again.
  std::string SavesElsewhere() {
    app.Boxes.Shown.clear();
    const QString good = Path("good/saved.hex");
    Write(good);
    const bool written = ReadAll(good) == BufferText(*w);
    WriteFile(good, "stale");
    w->btReWriteFile->click();
    return Expect(app.Boxes.Shown.empty(), "boxes after the good save: " + app.ShownTexts()) +
           Expect(written, "the good save wrote other bytes") + Expect(RewriteEnabled(), "Rewrite not enabled") +
           Expect(ReadAll(good) == BufferText(*w), "Rewrite did not write the good name");
  }

  QTemporaryDir files;
  ScriptedFileDialogs dialogs;  // outlives the window
  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

struct WindowSaveFault {
  const char* fault;
  const char* reason;
  // Makes the fault on the folder, in the child, as root, after the old
  // file is in it: "", "skip: why" or what failed.
  std::string (*setup)(const std::string& folder, const QByteArray& old);
};

const WindowSaveFault kWindowSaveFaults[] = {
    // A tmpfs that holds the old file but not a second copy.
    {"full disk", "No space left on device",
     [](const std::string& folder, const QByteArray& old) -> std::string {
       if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
       if (auto why = MountTmpfs(folder, "size=64k"); !why.empty()) return "skip: " + why;
       WriteFile(QFile::decodeName(QByteArray::fromStdString(folder + "/old.hex")), old);
       return "";
     }},
    {"read-only folder", "Permission denied",
     [](const std::string& folder, const QByteArray&) -> std::string {
       if (::chmod(folder.c_str(), 0555) != 0) return Errno("chmod");
       if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
       return "";
     }},
    {"immutable folder", "Operation not permitted",
     [](const std::string& folder, const QByteArray&) -> std::string {
       if (auto why = SetImmutable(folder, true); !why.empty()) return "skip: " + why;
       return "";
     }},
    {"read-only file system", "Read-only file system",
     [](const std::string& folder, const QByteArray&) -> std::string {
       if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
       if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
         return "skip: " + Errno("cannot bind-mount read-only");
       return "";
     }},
};

void PrintTo(const WindowSaveFault& f, std::ostream* os) { *os << f.fault; }

std::string TestName(const char* text) {
  std::string name;
  bool upper = true;
  for (const char* c = text; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
}

void SkipOrExpectNoneAfter(const std::string& result) {
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

class WriteFault : public FileCommandFaults, public testing::WithParamInterface<WindowSaveFault> {};

TEST_P(WriteFault, ShowsOneBoxKeepsTheOldFileAndTheWindowSavesElsewhere) {
  const WindowSaveFault& f = GetParam();
  const QByteArray old = ImageText(9);
  const QString folder = Path("target");
  ASSERT_TRUE(QDir(files.path()).mkdir("target"));
  WriteFile(folder + "/old.hex", old);
  const std::string result = InChild([&]() -> std::string {
    if (auto why = f.setup(Local(folder), old); !why.empty()) return why;
    app.Boxes.Shown.clear();
    Write(folder + "/old.hex");
    const std::string failed =
        OneErrorBox(folder + "/old.hex", f.reason) + Expect(ReadAll(folder + "/old.hex") == old, "old file changed") +
        Expect(Entries(folder) == QStringList{"old.hex"}, "files: " + Entries(folder).join(' ').toStdString()) +
        Expect(!RewriteEnabled(), "Rewrite enabled");
    return failed + SavesElsewhere();
  });
  Unlock(Local(files.path()));
  SkipOrExpectNoneAfter(result);
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFault, testing::ValuesIn(kWindowSaveFaults),
                         [](const testing::TestParamInfo<WindowSaveFault>& info) {
                           return TestName(info.param.fault);
                         });

// Under a file size limit (ulimit -f), the program as its start-up sets it
// up: the write that meets the limit fails, the box shows "File too large",
// and the window goes on with the edit it was saving, which it saves once
// the limit is lifted.
TEST_F(FileCommandFaults, SizeLimitShowsTheErrorAndKeepsTheEdits) {
  const QByteArray old = ImageText(9);
  const QString folder = Path("target");
  ASSERT_TRUE(QDir(files.path()).mkdir("target"));
  WriteFile(folder + "/old.hex", old);
  const std::string result = InChild([&]() -> std::string {
    SetUpApplication();
    StoreByte(*w, 0x100, w->Document.Buffer()[0x100] ^ 0xFF);
    const QByteArray edited = BufferText(*w);
    struct rlimit previous;
    if (::getrlimit(RLIMIT_FSIZE, &previous) != 0) return Errno("getrlimit");
    struct rlimit limited = previous;
    limited.rlim_cur = 16 << 10;  // half the image's text
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) return Errno("setrlimit");
    app.Boxes.Shown.clear();
    Write(folder + "/old.hex");
    ::setrlimit(RLIMIT_FSIZE, &previous);
    const std::string failed =
        OneErrorBox(folder + "/old.hex", "File too large") +
        Expect(ReadAll(folder + "/old.hex") == old, "old file changed") +
        Expect(Entries(folder) == QStringList{"old.hex"}, "files: " + Entries(folder).join(' ').toStdString()) +
        Expect(w->isVisible(), "the window is gone") + Expect(BufferText(*w) == edited, "the edit is gone");
    return failed + SavesElsewhere();
  });
  SkipOrExpectNoneAfter(result);
}

// Rewrite file, which asks nothing, onto a folder that has become read-only
// since the Write: the box, the file of that Write kept, Rewrite still on.
const WindowSaveFault kWindowRewriteFaults[] = {kWindowSaveFaults[1], kWindowSaveFaults[2]};

class RewriteFault : public FileCommandFaults, public testing::WithParamInterface<WindowSaveFault> {};

TEST_P(RewriteFault, KeepsTheFileOfTheWriteBefore) {
  const WindowSaveFault& f = GetParam();
  const QString folder = Path("saved");
  ASSERT_TRUE(QDir(files.path()).mkdir("saved"));
  const QString name = folder + "/image.hex";
  Write(name);
  ASSERT_TRUE(RewriteEnabled());
  const QByteArray first = ReadAll(name);
  ASSERT_EQ(first, BufferText(*w));
  StoreByte(*w, 0x100, w->Document.Buffer()[0x100] ^ 0xFF);  // an edit the rewrite would save

  const std::string result = InChild([&]() -> std::string {
    if (auto why = f.setup(Local(folder), first); !why.empty()) return why;
    app.Boxes.Shown.clear();
    w->btReWriteFile->click();
    const std::string failed =
        OneErrorBox(name, f.reason) + Expect(ReadAll(name) == first, "the written file changed") +
        Expect(Entries(folder) == QStringList{"image.hex"}, "files: " + Entries(folder).join(' ').toStdString()) +
        Expect(RewriteEnabled(), "Rewrite disabled");
    return failed + SavesElsewhere();
  });
  Unlock(Local(files.path()));
  SkipOrExpectNoneAfter(result);
}

INSTANTIATE_TEST_SUITE_P(Faults, RewriteFault, testing::ValuesIn(kWindowRewriteFaults),
                         [](const testing::TestParamInfo<WindowSaveFault>& info) {
                           return TestName(info.param.fault);
                         });

// Read from file of what cannot be read: the read error in the status bar,
// no box, the image kept; then a good file reads.
struct WindowReadFault {
  const char* fault;
  // Makes what stands at name, in the child, as root: "", "skip: why" or what failed.
  std::string (*setup)(const std::string& name);
};

const WindowReadFault kWindowReadFaults[] = {
    {"no read permission",
     [](const std::string& name) -> std::string {
       WriteFile(QFile::decodeName(QByteArray::fromStdString(name)), ImageText(3));
       if (::chmod(name.c_str(), 0200) != 0) return Errno("chmod");
       if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
       return "";
     }},
    // Holding a valid image, with a writer that never closes it.
    {"FIFO",
     [](const std::string& name) -> std::string {
       if (::mkfifo(name.c_str(), 0644) != 0) return Errno("mkfifo");
       const int fd = ::open(name.c_str(), O_RDWR);
       const QByteArray text = ImageText(3, 15);
       if (fd < 0 || ::write(fd, text.constData(), static_cast<std::size_t>(text.size())) != text.size())
         return Errno("filling the FIFO");
       return "";
     }},
};

void PrintTo(const WindowReadFault& f, std::ostream* os) { *os << f.fault; }

class ReadFault : public FileCommandFaults, public testing::WithParamInterface<WindowReadFault> {};

TEST_P(ReadFault, KeepsTheImageAndTheWindowReadsAgain) {
  const WindowReadFault& f = GetParam();
  WriteFile(Path("other.hex"), ImageText(7, 0x1FF));
  const QString name = Path("image.hex");
  const std::string result = InChild([&]() -> std::string {
    ::alarm(30);  // a read that waited ends the child, not the suite
    if (auto why = f.setup(Local(name)); !why.empty()) return why;
    const std::vector<std::uint8_t> buffer(w->Document.Buffer(), w->Document.Buffer() + kImageSize);
    const Tihr* image = w->Document.HexImage();
    Read(name);
    const std::string failed =
        Expect(w->sb3->PanelText(0) == QStringLiteral("ERROR! Invalid source file!"),
               "panel: " + w->sb3->PanelText(0).toStdString()) +
        Expect(app.Boxes.Shown.empty(), "boxes: " + app.ShownTexts()) +
        Expect(std::equal(buffer.begin(), buffer.end(), w->Document.Buffer()), "buffer changed") +
        Expect(w->Document.Total() == 0x3000 && w->Document.HexImage() == image, "image replaced");
    Read(Path("other.hex"));
    return failed + Expect(w->sb3->PanelText(0).isEmpty(), "panel after the good read") +
           Expect(w->Document.Total() == 0x200, "good read: Total " + std::to_string(w->Document.Total())) +
           Expect(app.Boxes.Shown.empty(), "boxes: " + app.ShownTexts());
  });
  SkipOrExpectNoneAfter(result);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadFault, testing::ValuesIn(kWindowReadFaults),
                         [](const testing::TestParamInfo<WindowReadFault>& info) {
                           return TestName(info.param.fault);
                         });

}  // namespace
