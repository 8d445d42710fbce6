/*
 * Runs AtomicFile against real folders and checks what another program would see there. A write
 * has two steps: Prepare takes the path and the bytes and may return an error with its system
 * error number and step, and Commit makes the bytes visible under the target's name. An object
 * that goes away or is discarded before Commit must leave the folder as it was, which the tests
 * check by listing the folder's names. The file-size limit and the signals are tried in forked
 * children, so the test process keeps its own settings.
 */
#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace wallcheck::core {
namespace {

using TempFile = AtomicFile::TempFile;
// Loops over this run the same checks with both kinds of temporary file. Only kNamed is sure to
// show a second name in the folder, so checks for that name are limited to it.
constexpr TempFile kBothWays[] = {TempFile::kUnnamedWherePossible, TempFile::kNamed};

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("wallcheck_atomic_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The process id and test name keep parallel runs apart. Ids are reused, so a folder left by
    // an earlier run that was cut short is emptied first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Hidden names are listed too, so a forgotten temporary file shows up. Sorting is needed because
  // a directory iterator gives no fixed order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that cannot be opened reads as an empty string, so callers compare with text that is
  // not empty.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // A device node of the test's own (character device 1, `minor`: 3 is null,
  // 7 full), so that a writer that replaced devices would replace this one
  // and not the system's. Without the right to make one, the system's own,
  // which such a writer could not replace either; as root where nodes cannot
  // be made, none.
  std::optional<std::string> Device(const std::string& name, unsigned minor) const {
    const std::string path = Path(name);
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) {
      // Making a node can succeed where opening it is refused, as on a mount with device files
      // disabled, so the node counts only once it has been opened.
      const int fd = ::open(path.c_str(), O_WRONLY);
      if (fd >= 0) {
        ::close(fd);
        return path;
      }
      ::unlink(path.c_str());
    }
    if (::geteuid() == 0) {
      return std::nullopt;
    }
    return minor == 3 ? "/dev/null" : "/dev/full";
  }

  std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, ReplacesOnlyOnCommitAndKeepsThePermissions) {
  for (const TempFile temp : kBothWays) {
    std::ofstream(Path("f.png")) << "old";
    ::chmod(Path("f.png").c_str(), 0640);
    {
      AtomicFile file(temp);
      ASSERT_EQ(file.Prepare(Path("f.png"), "new"), std::nullopt);
      EXPECT_EQ(Read(Path("f.png")), "old");  // nothing visible before the commit
      if (temp == TempFile::kNamed) {
        EXPECT_EQ(Names().size(), 2u);  // the hidden file beside it
        // A dot sorts before the letter f, so the temporary name comes first.
        EXPECT_TRUE(Names().front().starts_with(".f.png.")) << Names().front();
      }
      ASSERT_EQ(file.Commit(), std::nullopt);
    }
    EXPECT_EQ(Read(Path("f.png")), "new");
    struct stat status {};
    ASSERT_EQ(::stat(Path("f.png").c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits. The 0640 was set by chmod, so
    // the umask has no part in it.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"f.png"});
  }
}

TEST_F(AtomicFileTest, WithoutACommitNothingChangesAndNothingIsLeft) {
  for (const TempFile temp : kBothWays) {
    std::ofstream(Path("f.png")) << "old";
    {
      // Here the end of the scope drops the prepared bytes; below, Discard does so for a target
      // that never existed, which must not appear either.
      AtomicFile file(temp);
      ASSERT_EQ(file.Prepare(Path("f.png"), "new"), std::nullopt);
    }
    {
      AtomicFile file(temp);
      ASSERT_EQ(file.Prepare(Path("g.png"), "new"), std::nullopt);
      file.Discard();
    }
    EXPECT_EQ(Read(Path("f.png")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"f.png"});
  }
}

TEST_F(AtomicFileTest, FollowsALinkWritesDevicesInPlaceAndRefusesFolders) {
  std::ofstream(Path("target.png")) << "old";
  std::filesystem::create_symlink(Path("target.png"), Path("link.png"));
  // One object serves all the targets below, so Prepare has to work again after a Commit and after
  // a Prepare that failed.
  AtomicFile file;
  ASSERT_EQ(file.Prepare(Path("link.png"), "new"), std::nullopt);
  ASSERT_EQ(file.Commit(), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.png")));
  EXPECT_EQ(Read(Path("target.png")), "new");

  if (const auto null = Device("null", 3)) {
    ASSERT_EQ(file.Prepare(*null, "bytes"), std::nullopt);
    EXPECT_EQ(file.Commit(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_character_file(*null));
  }
  if (const auto full = Device("full", 7)) {
    // The full device refuses the bytes already in Prepare: a device is written in place, with no
    // later step at which to report the error.
    const auto error = file.Prepare(*full, "bytes");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(FileWriteErrorText(*error, "\"F\""), "cannot write \"F\": No space left on device");
    EXPECT_TRUE(std::filesystem::is_character_file(*full));
  }
  // A named pipe is written into, its reader getting the bytes.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // Opening a pipe to write needs a reader at the other end, so a child process reads while the
  // parent writes.
  const pid_t reader = fork();
  if (reader == 0) {
    const int fd = ::open(Path("pipe").c_str(), O_RDONLY);
    char bytes[16] = {};
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    // _exit ends the child without running the test framework's cleanup or flushing output buffers
    // copied from the parent.
    _exit(got == 5 && std::string(bytes, 5) == "bytes" ? 0 : 1);
  }
  ASSERT_EQ(file.Prepare(Path("pipe"), "bytes"), std::nullopt);
  EXPECT_EQ(file.Commit(), std::nullopt);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe")));

  std::filesystem::create_directory(Path("folder"));
  const auto folder = file.Prepare(Path("folder"), "bytes");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->systemError, EISDIR);
  const auto missing = file.Prepare(Path("no/such/f.png"), "bytes");
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->systemError, ENOENT);
  EXPECT_EQ(FileWriteErrorText(*missing, "\"M\""), "cannot write \"M\": No such file or directory");
  std::vector<std::string> expected = {"folder", "link.png", "pipe", "target.png"};
  // A device is expected in the listing only when Device could make a node here; otherwise the
  // system's own was used.
  for (const char* device : {"full", "null"}) {
    if (std::filesystem::exists(Path(device))) {
      expected.emplace_back(device);
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

// A name the folder cannot hold fails before the commit; the longest one it
// can hold is written, its temporary name cut to fit beside it.
TEST_F(AtomicFileTest, NamesTooLongFailBeforeTheCommit) {
  const long nameMax = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 for no limit or an error, which this stops before the value is used as a
  // length. With a limit of 255, the names tried are 256 and 255 long.
  ASSERT_GT(nameMax, 16);
  for (const TempFile temp : kBothWays) {
    AtomicFile tooLong(temp);
    const auto error =
        tooLong.Prepare(Path(std::string(static_cast<std::size_t>(nameMax) + 1, 'a')), "x");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->systemError, ENAMETOOLONG);
    EXPECT_EQ(error->step, FileWriteError::Step::kWrite);
    EXPECT_TRUE(Names().empty());

    const std::string longest(static_cast<std::size_t>(nameMax), 'b');
    AtomicFile fits(temp);
    ASSERT_EQ(fits.Prepare(Path(longest), "x"), std::nullopt);
    ASSERT_EQ(fits.Commit(), std::nullopt);
    EXPECT_EQ(Names(), std::vector<std::string>{longest});
    // The next pass expects an empty folder after its failed Prepare.
    std::filesystem::remove(Path(longest));
  }
}

// A write past the file-size limit fails with EFBIG once SIGXFSZ is ignored,
// as the programs ignore it, and the old file stays whole.
TEST_F(AtomicFileTest, FileSizeLimitIsAWriteFailure) {
  std::ofstream(Path("f.png")) << "old";
  // The limit and the ignored signal belong to the whole process, and a lowered hard limit cannot
  // be raised again without privilege, so only a child takes them on.
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    AtomicFile file;
    const auto error = file.Prepare(Path("f.png"), std::string(1000, 'x'));
    // No destructor runs after _exit, so a named temporary file must be gone by the time Prepare
    // returns its error, or the parent finds it in the listing.
    _exit(error && error->systemError == EFBIG ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read(Path("f.png")), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"f.png"});
}

// A process ended by an interrupting signal between Prepare and Commit takes
// its named temporary file with it: only the old file remains, whole.
TEST_F(AtomicFileTest, SignalRemovesTheNamedTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
    std::ofstream(Path("f.png")) << "old";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT leaves no core file
      for (const int each : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
        // A child inherits ignored signals, SIGHUP under nohup for one, and would then wait in
        // pause forever. The reset comes before Prepare, so it cannot undo any handling set up
        // there.
        std::signal(each, SIG_DFL);
      }
      AtomicFile file(TempFile::kNamed);
      const bool prepared = !file.Prepare(Path("f.png"), "new").has_value();
      const char said = prepared ? 'y' : 'n';
      write(ready[1], &said, 1);
      for (;;) {
        pause();
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking.
    close(ready[1]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    close(ready[0]);
    EXPECT_EQ(said, 'y');
    // Without this check the listing after the signal would prove nothing, as there might have
    // been no file to remove.
    EXPECT_EQ(Names().size(), 2u) << "the named temporary file, before the signal";
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    // The child must die of the signal itself; cleaning up and then exiting with a code would not
    // do.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(Read(Path("f.png")), "old") << strsignal(signal);
    EXPECT_EQ(Names(), std::vector<std::string>{"f.png"}) << strsignal(signal);
  }
}

}  // namespace
}  // namespace wallcheck::core
