// SPDX-License-Identifier: GPL-3.0-or-later
// What the window checks before it writes: settings outside the ranges of
// their controls (Write to file and Rewrite file), a file that another
// program changed after this one last read or wrote it (Rewrite file), and
// another program writing the file at the same time (both).
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "hexfile/testfiles.h"
#include "hexfile/writelock.h"
#include "mainwindow/safeguards_fixture.h"
#include "support/pausedthread.h"
#include "windowrules/errortext.h"

namespace {

using WriteChecks = Safeguarded;

std::string CorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::unique_ptr<Tihr> ReadImage(const std::string& path) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(path);
  return img;
}

std::uint8_t FileByte(const QString& path, std::int32_t index) { return ReadImage(CorePath(path))->Data[index]; }

// What another program does to the file: byte `index` becomes `value`.
void SetFileByte(const QString& path, std::int32_t index, std::uint8_t value) {
  const auto img = ReadImage(CorePath(path));
  img->Data[index] = value;
  img->SaveToFile(CorePath(path));
}

struct RangeCase {
  const char* Name;
  std::int32_t Index;  // the block byte typed, or -1 for the Empty image
  const char* Digits;
  std::vector<std::string> Lines;
};

const RangeCase kRangeCases[] = {
    {"all in range", 11, "20", {}},
    {"table", 10, "03", {"Текущая таблица управления: 3 (допустимо 0..2)"}},
    {"closing range", 12, "01", {"Диапазон хода дросселя на закрытие: 296 (допустимо 0..254)"}},
    {"opening range", 14, "01", {"Диапазон хода дросселя на открытие: 316 (допустимо 0..254)"}},
    {"speed", 16, "00", {"Скорость пользователя, км/ч: 5 (допустимо 25..180)"}},
    {"correction", 18, "00", {"Пользовательская коррекция хода дросселя, %: 246 (допустимо -50..+50)"}},
    {"measurement base", 20, "51", {"Множитель базы замера в 10 мс интервалах: 51 (допустимо 1..50)"}},
    {"measurement base not BCD", 20, "0A", {"Множитель базы замера в 10 мс интервалах: байты 0A"}},
    {"pulses", 21, "51", {"Количество импульсов на метр датчика скорости: 51,50 (допустимо 1,00..50,00)"}},
    {"pulses not BCD", 22, "AA", {"Количество импульсов на метр датчика скорости: байты 06 AA"}},
    {"the Empty image",
     -1,
     "",
     {"Текущая таблица управления: 255 (допустимо 0..2)",
      "Диапазон хода дросселя на закрытие: 65535 (допустимо 0..254)",
      "Диапазон хода дросселя на открытие: 65535 (допустимо 0..254)",
      "Скорость пользователя, км/ч: 2359 (допустимо 25..180)", "Множитель базы замера в 10 мс интервалах: байты FF",
      "Количество импульсов на метр датчика скорости: байты FF FF"}},
};

QString RangeText(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + '\n';
  return text + "\nЗаписать файл с этими значениями?";
}

TEST_F(WriteChecks, EachSettingOutOfRangeIsListedAndНетWritesNothing) {
  for (const RangeCase& c : kRangeCases) {
    for (const bool rewrite : {false, true}) {
      for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(std::string(c.Name) + (rewrite ? ", Rewrite file" : ", Write to file") +
                     (answer == MsgAnswer::Yes ? ", Да" : ", Нет"));
        SetUp();
        Read();
        const QString out = Path("out.hex");
        QFile::remove(out);
        if (rewrite) WriteAs("out.hex");
        const QByteArray before = ReadAll(out);
        if (c.Index < 0)
          w->btEmpty->click();
        else
          TypeIntoCell(c.Index, c.Digits);
        app.Boxes.Asked.clear();
        app.Boxes.Answers = {answer};
        // Rewriting the Empty image over the file asks about that first.
        const bool fromElsewhere = rewrite && c.Index < 0;
        if (fromElsewhere) app.Boxes.Answers.push_front(MsgAnswer::Yes);
        const QString remembered = dialogs.SaveName;
        if (rewrite) {
          w->btReWriteFile->click();
          if (fromElsewhere && !app.Boxes.Asked.empty()) app.Boxes.Asked.erase(app.Boxes.Asked.begin());
        } else {
          dialogs.SaveAnswers = {out};
          w->btSaveToFile->click();
        }
        const bool written = ReadAll(out) != before;
        if (c.Lines.empty()) {
          EXPECT_TRUE(app.Boxes.Asked.empty());
          EXPECT_TRUE(written);
          continue;
        }
        ASSERT_EQ(app.Boxes.Asked.size(), 1u);
        const MsgQuestion& q = app.Boxes.Asked[0];
        EXPECT_EQ(q.Title, QString::fromUtf8(kApplicationTitle));
        EXPECT_EQ(q.Text, RangeText(c.Lines));
        EXPECT_EQ(q.Buttons, (std::vector<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No}));
        EXPECT_EQ(q.Default, MsgAnswer::No);
        EXPECT_EQ(written, answer == MsgAnswer::Yes);
        if (answer == MsgAnswer::No) {
          EXPECT_EQ(dialogs.SaveName, remembered) << "no state changed";
          EXPECT_EQ(w->btReWriteFile->isEnabled(), rewrite);
          EXPECT_FALSE(dialogs.SaveAnswers.empty() && !rewrite) << "asked before the dialog";
          EXPECT_EQ(w->HasUnsavedChanges(), c.Index >= 0) << "Empty builds a baseline of its own";
        } else {
          EXPECT_FALSE(w->HasUnsavedChanges());
        }
      }
    }
  }
}

// Reads unit.hex, writes it as out.hex and types 12 into byte 100, an edit
// that Rewrite file would write to out.hex. Returns out.hex's path.
QString WrittenThenEdited(WriteChecks& t) {
  t.Read();
  const QString out = t.Path("out.hex");
  QFile::remove(out);
  t.WriteAs("out.hex");
  t.TypeIntoCell(100, "12");
  return out;
}

// What another program does to the written file before Rewrite file.
struct DiskCase {
  const char* Name;
  std::function<void(WriteChecks&, const QString& path)> Act;
  bool Asks;
};

const DiskCase kDiskCases[] = {
    {"untouched", [](WriteChecks&, const QString&) {}, false},
    {"rewritten with the same bytes", [](WriteChecks&, const QString& p) { WriteFile(p, ReadAll(p)); }, false},
    {"other contents", [](WriteChecks&, const QString& p) { WriteFile(p, ":00000001FF\r\n"); }, true},
    {"replaced",
     [](WriteChecks& t, const QString& p) {
       const QByteArray same = ReadAll(p);
       WriteFile(t.Path("other.hex"), same);
       // std::filesystem::rename replaces the target on Windows too (std::rename does not there).
       std::filesystem::rename(QFile::encodeName(t.Path("other.hex")).toStdString(),
                               QFile::encodeName(p).toStdString());
     },
     true},
    {"removed", [](WriteChecks&, const QString& p) { QFile::remove(p); }, true},
};

TEST_F(WriteChecks, AFileChangedOnDiskIsNotOverwrittenSilently) {
  for (const DiskCase& c : kDiskCases) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
      SCOPED_TRACE(std::string(c.Name) + (answer == MsgAnswer::Yes ? ", Да" : ", Нет"));
      SetUp();
      const QString out = WrittenThenEdited(*this);
      c.Act(*this, out);
      const QByteArray before = ReadAll(out);
      app.Boxes.Answers = {answer};
      w->btReWriteFile->click();
      if (!c.Asks) {
        EXPECT_TRUE(app.Boxes.Asked.empty());
        EXPECT_FALSE(w->HasUnsavedChanges()) << "written";
        break;
      }
      ASSERT_EQ(app.Boxes.Asked.size(), 1u);
      const MsgQuestion& q = app.Boxes.Asked[0];
      EXPECT_EQ(q.Text, "Файл " + out +
                            " изменён другой программой после последнего чтения или записи. "
                            "Перезаписать его?");
      EXPECT_EQ(q.Default, MsgAnswer::No);
      if (answer == MsgAnswer::No) {
        EXPECT_EQ(ReadAll(out), before) << "the other program's file stays";
        EXPECT_TRUE(w->HasUnsavedChanges());
      } else {
        EXPECT_NE(ReadAll(out), before);
        EXPECT_FALSE(w->HasUnsavedChanges());
        // Written now: the next rewrite finds it as written and asks nothing.
        app.Boxes.Asked.clear();
        w->btReWriteFile->click();
        EXPECT_TRUE(app.Boxes.Asked.empty());
      }
    }
  }
}

#if !defined(_WIN32)
// A file written, then given a long tail of holes after its end record by
// another program (truncate -s), then read: the read and the check before
// Rewrite file take in its records, not its tail, and the check still asks
// about a record changed in place.
TEST_F(WriteChecks, AFileWithALongTailIsReadAndCheckedAsFarAsItsRecords) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a record changed in place" : "untouched");
    SetUp();
    Read();
    WriteAs("tail.hex");
    const std::string tail = CorePath(Path("tail.hex"));
    ASSERT_EQ(::truncate(tail.c_str(), off_t{256} << 20), 0);
    const long long before = BytesReadSoFar();
    if (before < 0) GTEST_SKIP() << "the kernel does not tell the bytes read";
    Read("tail.hex");
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20) << "the tail was read";
    TypeIntoCell(100, "12");
    if (changed) {
      // The first data digit of the first record, its size and times kept.
      struct stat st;
      ASSERT_EQ(::stat(tail.c_str(), &st), 0);
      const int fd = ::open(tail.c_str(), O_WRONLY);
      ASSERT_EQ(::pwrite(fd, "F", 1, 9), 1);
      ::close(fd);
      const timespec times[2] = {st.st_atim, st.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, tail.c_str(), times, 0), 0);
    }
    app.Boxes.Answers = {MsgAnswer::No};
    const long long beforeCheck = BytesReadSoFar();
    w->btReWriteFile->click();
    EXPECT_LT(BytesReadSoFar() - beforeCheck, 1 << 20) << "the tail was read";
    EXPECT_EQ(app.Boxes.Asked.size(), changed ? 1u : 0u);
    EXPECT_EQ(w->HasUnsavedChanges(), changed) << "written only when untouched";
  }
}
#endif

TEST_F(WriteChecks, AReadTakesTheFileAsItIsNow) {
  Read();
  TypeIntoCell(100, "55");
  WriteAs("other.hex");
  SetUp();
  Read();
  WriteAs("unit.hex");  // the file read is written back
  WriteFile(Path("unit.hex"), ReadAll(Path("other.hex")));
  w->btReReadFromFile->click();
  ASSERT_EQ(Byte(100), 0x55);
  TypeIntoCell(100, "12");
  w->btReWriteFile->click();
  EXPECT_TRUE(app.Boxes.Asked.empty()) << "the file changed before the read, not after";
}

// Another program writing `path` as cruiseconf-cli set does, on a thread of
// its own: it takes the file's write lock and reads the file, and once
// resumed stores `value` at `index` of what it read, renames its new file
// over the old one and releases the lock.
PausedThread::Body OtherWriter(const QString& path, std::int32_t index, std::uint8_t value, bool& locked) {
  return [name = CorePath(path), index, value, &locked](const std::function<void()>& pause) {
    WriteLock lock;
    locked = lock.Acquire(name, 0);
    const auto img = ReadImage(name);
    pause();
    img->Data[index] = value;
    img->SaveToFile(name);
  };
}

// The other program holds the lock all through the window's write: the
// window waits, gives up, says so and writes nothing, so that neither write
// is lost; once the other has written, a rewrite asks before it overwrites.
TEST_F(WriteChecks, AWriteWhileAnotherProgramWritesTheFileWritesNothingAndSaysSo) {
  for (const bool rewrite : {true, false}) {
    SCOPED_TRACE(rewrite ? "Rewrite file" : "Write to file");
    SetUp();
    const QString out = WrittenThenEdited(*this);
    bool locked = false;
    PausedThread other(OtherWriter(out, 200, 0x34, locked));
    other.WaitUntilPaused();
    ASSERT_TRUE(locked);
    if (rewrite) {
      w->btReWriteFile->click();
    } else {
      WriteAs("out.hex");
    }
    other.Resume();
    EXPECT_EQ(FileByte(out, 200), 0x34) << "the other program's write";
    EXPECT_EQ(FileByte(out, 100), SourceByte(100));
    EXPECT_TRUE(w->HasUnsavedChanges()) << "the window's edit is in neither the file nor the window";
    EXPECT_TRUE(CellMarked(100));
    ASSERT_EQ(app.Boxes.Shown.size(), 1u);
    EXPECT_EQ(app.Boxes.Shown[0].Title, QString::fromUtf8(kApplicationTitle));
    EXPECT_EQ(app.Boxes.Shown[0].Text,
              "Файл " + out + " не записан: его сейчас записывает другая программа. Повторите запись позже.");
    EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);

    app.Boxes.Answers = {MsgAnswer::No};
    w->btReWriteFile->click();
    ASSERT_EQ(app.Boxes.Asked.size(), 1u);
    EXPECT_EQ(FileByte(out, 200), 0x34);
  }
}

// Message boxes that run `OnAsk` once, at the next question, before it is
// answered as RecordingMessageBoxes answers it.
class AskHook final : public IMessageBoxes {
 public:
  void Show(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) override {
    Record.Show(parent, title, text, icon);
  }
  MsgAnswer Ask(QWidget* parent, const MsgQuestion& question) override {
    if (OnAsk) std::exchange(OnAsk, nullptr)();
    return Record.Ask(parent, question);
  }
  std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& label,
                                 const QString& text) override {
    return Record.AskText(parent, title, label, text);
  }
  RecordingMessageBoxes Record;
  std::function<void()> OnAsk;
};

// What another program does while the window asks whether to overwrite the
// file that changed since it was written.
struct WhileAskedCase {
  const char* Name;
  std::function<void(const QString& path)> Act;
  std::size_t Questions;
};

const WhileAskedCase kWhileAskedCases[] = {
    {"cruiseconf-cli set, without waiting: the window holds the lock",
     [](const QString& path) {
       const ProcessResult r =
           RunProcess({CRUISE_CLI, "set", CorePath(path), CorePath(path), "--byte", "300=0x56", "--wait", "0"});
       EXPECT_EQ(r.exitCode, 1);
       EXPECT_EQ(r.err, CorePath(path) +
                            ": in use: another process holds its lock; gave up after 0 s "
                            "(--wait SECONDS waits longer)\n");
     },
     1},
    {"a program that takes no lock rewrites it: asked again", [](const QString& path) { SetFileByte(path, 301, 0x78); },
     2},
};

TEST_F(WriteChecks, WhileTheChangedQuestionIsOpenNoWriteIsLostSilently) {
  for (const WhileAskedCase& c : kWhileAskedCases) {
    SCOPED_TRACE(c.Name);
    AskHook boxes;
    app.MessageBoxes = &boxes;
    SetUp();
    const QString out = WrittenThenEdited(*this);
    SetFileByte(out, 200, 0x34);  // changed since the write: the question comes
    boxes.OnAsk = [&] { c.Act(out); };
    boxes.Record.Answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    w->btReWriteFile->click();
    EXPECT_EQ(boxes.Record.Asked.size(), c.Questions);
    EXPECT_FALSE(w->HasUnsavedChanges());
    EXPECT_EQ(FileByte(out, 100), 0x12) << "written after every \"Да\"";
    app.Window.reset();  // before the boxes it was given
    app.MessageBoxes = nullptr;
  }
}

}  // namespace
