#include "platform/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/image.h"
#include "tests/frame/library/libtest.h"

namespace platform {
namespace {

TEST(Launcher, ProgramsByArgumentVector) {
  EXPECT_EQ(findProgram("sh").front(), '/');
  EXPECT_EQ(findProgram("no-such-program-anywhere"), "");
  EXPECT_EQ(runAndWait({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(runAndWait({"no-such-program-anywhere"}), -1);
  EXPECT_EQ(runAndWait({"sleep", "10"}, 1), -1) << "stopped after its time-out";
  libtest::TempDir dir;
  std::string in = dir.write("in.txt", "hola mundo\n");
  EXPECT_EQ(runAndWait({"grep", "-q", "mundo"}, 0, in), 0);
  EXPECT_EQ(runAndWait({"grep", "-q", "mundo"}), 1) << "standard input is empty otherwise";
  std::string error;
  EXPECT_FALSE(startDetached({"no-such-program-anywhere"}, error));
  EXPECT_FALSE(error.empty());

  struct Case {
    const char* command;
    std::vector<std::string> words;
  } cases[] = {{"a b  c", {"a", "b", "c"}},
               {"run \"two words\" 'and more' x\"y z\"", {"run", "two words", "and more", "xy z"}},
               {"empty '' arg", {"empty", "", "arg"}},
               {"  ", {}}};
  for (const auto& c : cases) EXPECT_EQ(splitCommand(c.command), c.words) << c.command;
}

// A started program gets none of our secrets and none of our open files, waited for or not.
TEST(Launcher, AStartedProgramInheritsNoPasswordAndNoDescriptorOfOurs) {
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GT(leaked, 2);
  setenv("QUORVEL_DB_PASSWORD", "secreto", 1);
  setenv("QUORVEL_MAIL_PASSWORD", "otro", 1);
  setenv("QUORVEL_PRUEBA", "visible", 1);
  const std::string fd = std::to_string(leaked);
  const std::string check = "[ -z \"$QUORVEL_DB_PASSWORD$QUORVEL_MAIL_PASSWORD\" ] && [ \"$QUORVEL_PRUEBA\" = visible ] && "
                            "[ ! -e /proc/$$/fd/" + fd + " ]";
  EXPECT_EQ(runAndWait({"sh", "-c", check}), 0);
  libtest::TempDir dir;
  const std::string done = dir.path() + "/done";
  std::string error;
  ASSERT_TRUE(startDetached({"/bin/sh", "-c", check + " && touch '" + done + "'"}, error)) << error;
  for (int i = 0; i < 250 && !std::ifstream(done); ++i) usleep(20000);
  EXPECT_TRUE(std::ifstream(done).good()) << "the detached program saw a password or a descriptor of ours";
  unsetenv("QUORVEL_DB_PASSWORD");
  unsetenv("QUORVEL_MAIL_PASSWORD");
  unsetenv("QUORVEL_PRUEBA");
  ::close(leaked);
}

TEST(Launcher, PrivateTemporaryFiles) {
  libtest::TempDir dir;
  setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(cacheDir(), dir.path() + "/quorvel/");
  struct stat st{};
  ASSERT_EQ(stat(cacheDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string a = makeTempFile("x-", ".xlsx"), b = makeTempFile("x-", ".xlsx");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(a.size() - 5), ".xlsx");
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  unsetenv("XDG_CACHE_HOME");
}

TEST(Images, FallbackOverlayAndPng) {
  ImageRef none = fallbackIcon();
  EXPECT_EQ(imageWidth(none), 16);
  EXPECT_EQ(imageHeight(none), 16);
  EXPECT_EQ(pixel(none, 0, 0) >> 24, 0u) << "transparent around the square";
  std::string png = toPng(none);
  EXPECT_EQ(png.substr(0, 4), "\x89PNG");
  libtest::TempDir dir;
  ImageRef loaded = loadImage(dir.write("i.png", png));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(pixel(loaded, 8, 8), pixel(none, 8, 8));
  EXPECT_FALSE(loadImage(dir.write("bad.png", "nope")));
  ImageRef both = overlayImages(loaded, none);
  ASSERT_TRUE(both);
  EXPECT_EQ(pixel(both, 8, 8), pixel(none, 8, 8));
  EXPECT_FALSE(overlayImages(nullptr, none));
  EXPECT_EQ(screenDpi(true), 96);
}

}  // namespace
}  // namespace platform
