// SPDX-License-Identifier: GPL-3.0-or-later
// What stands at the window's settings file (cruiseconf.conf) when the
// window starts and closes: a regular file, or a link to one, is read and
// replaced in its own folder; a device, FIFO, socket or folder, at the name
// or at the end of a link, is left as it is, the window starts at once and
// says nothing.
#include <gtest/gtest.h>
#include <QDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "mainwindow/window_fixture.h"
#include "support/scripted_filedialogs.h"
#include "support/watchdog.h"

namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What lstat says of a name: its type and, for a device, its number.
std::string Described(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::string("nothing: ") + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return "link to " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  if (S_ISCHR(st.st_mode))
    return "device " + std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
  if (S_ISFIFO(st.st_mode)) return "FIFO";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISREG(st.st_mode)) return "regular file";
  return "other";
}

// A socket bound at `path`, left there when its descriptor is closed.
bool MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

struct Thing {
  const char* Name;
  std::function<bool(const std::string&)> Make;
  bool RootOnly;
};

const Thing kThings[] = {
    // As /dev/null is, but a node of the test's own making.
    {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, true},
    {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, false},
    {"socket", MakeSocket, false},
    {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0777) == 0; }, false},
};

void PrintTo(const Thing& thing, std::ostream* os) { *os << thing.Name; }

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(elsewhere.isValid());
    app.FileDialogs = &dialogs;
  }
  QString Name() const { return app.ConfigDir.filePath("cruiseconf.conf"); }

  // Starts the window, which must be up within seconds (a FIFO that is
  // opened for reading would hold it for ever), and closes it.
  void StartAndClose(const std::string& what) {
    Watchdog dog(std::chrono::seconds(20));
    dog.Arm("the window's start with " + what + " at cruiseconf.conf");
    ASSERT_NO_THROW(app.Open());
    dog.Disarm();
    app.Window->close();
    app.Window.reset();
  }

  QTemporaryDir elsewhere;
  ScriptedFileDialogs dialogs;
  WindowUnderTest app;
};

class SettingsFileThing : public SettingsFile, public ::testing::WithParamInterface<Thing> {};

TEST_P(SettingsFileThing, AtTheNameOrAtTheEndOfALinkIsLeftAlone) {
  const Thing& thing = GetParam();
  if (thing.RootOnly && ::geteuid() != 0) GTEST_SKIP() << "a " << thing.Name << " is made by root only";
  for (const bool linked : {false, true}) {
    const std::string what = std::string(linked ? "a link to a " : "a ") + thing.Name;
    SCOPED_TRACE(what);
    const std::string target = Local(linked ? elsewhere.filePath(thing.Name) : Name());
    ASSERT_TRUE(thing.Make(target)) << std::strerror(errno);
    if (linked) {
      ASSERT_EQ(::symlink(target.c_str(), Local(Name()).c_str()), 0);
    }
    const std::string atName = Described(Local(Name()));
    const std::string atTarget = Described(target);

    StartAndClose(what);

    EXPECT_EQ(Described(Local(Name())), atName);
    EXPECT_EQ(Described(target), atTarget);
    EXPECT_EQ(Entries(app.ConfigDir.path()), QStringList{"cruiseconf.conf"}) << "no temporary file left";
    EXPECT_EQ(app.ShownTexts(), "");
    EXPECT_EQ(dialogs.StartFolder, QString()) << "nothing read";
    ::unlink(Local(Name()).c_str());
    ::rmdir(target.c_str());
    ::unlink(target.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Things, SettingsFileThing, ::testing::ValuesIn(kThings),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsFile, ALinkToARegularFileIsReadAndItsFileReplacedInItsOwnFolder) {
  const QString target = elsewhere.filePath("real.conf");
  WriteFile(target, "[General]\nLastFolder=/remembered/folder\n");
  ASSERT_EQ(::symlink(Local(target).c_str(), Local(Name()).c_str()), 0);

  StartAndClose("a link to a regular file");

  EXPECT_EQ(dialogs.StartFolder, "/remembered/folder") << "read through the link";
  EXPECT_EQ(Described(Local(Name())), "link to " + Local(target));
  EXPECT_EQ(Described(Local(target)), "regular file");
  const QByteArray stored = ReadAll(target);
  EXPECT_TRUE(stored.contains("LastFolder=/remembered/folder")) << stored.toStdString();
  EXPECT_TRUE(stored.contains("WindowSize=")) << stored.toStdString();
  EXPECT_EQ(Entries(app.ConfigDir.path()), QStringList{"cruiseconf.conf"});
  EXPECT_EQ(Entries(elsewhere.path()), QStringList{"real.conf"}) << "no temporary file left";
  EXPECT_EQ(app.ShownTexts(), "");
}

}  // namespace
