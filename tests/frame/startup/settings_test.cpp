/*
 * Checks how settings text becomes a frame::Settings, first with parseSettings on literal strings,
 * then with loadSettings on a file on disk. The string tests need no setup. The file tests share a
 * fixture that points XDG_CONFIG_HOME at a temporary folder, writes the configuration there with a
 * chosen mode and removes the folder afterwards. Beyond the plain values, they look at what a load
 * reports: lines rejected, a notice for a value it cannot use, and a refusal for secrets that
 * others may read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/startup/settings.h"

namespace {

struct ParseCase {
  const char* text;
  const char* dataSource;
  const char* user;
  const char* password;
  const char* workstation;  // nullptr: no override
};

TEST(SettingsParsing, ReadsKeysValuesAndOverrides) {
  // Keys match in any case, and the value is what follows the first equals sign, so "s3cr;et=x"
  // keeps its semicolon and its second equals sign. Blanks around a value go unless quoted. Of two
  // lines with the same key the later wins, as CAJA02 does.
  const ParseCase cases[] = {
      {"", "", "", "", nullptr},
      {"dataSource = norv2\nuser=ana\npassword = s3cr;et=x\n", "norv2", "ana", "s3cr;et=x", nullptr},
      {"# comment\n; other comment\n[connection]\nDATASOURCE=prod\r\nUser = luis \r\n", "prod", "luis", "",
       nullptr},
      {"workstation = \"   \"\n", "", "", "", "   "},
      {"workstation = CAJA01\nworkstation = CAJA02", "", "", "", "CAJA02"},
      {"no equals sign here\ncolour = blue\nuser = \"two words\"", "", "two words", "", nullptr},
      {"workstation =\n", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    frame::Settings s = frame::parseSettings(c.text);
    EXPECT_EQ(s.dataSource, c.dataSource);
    EXPECT_EQ(s.user, c.user);
    EXPECT_EQ(s.password, c.password);
    // An empty value is still an override, so presence is compared apart from content. ASSERT ends
    // the test here on a mismatch, before the dereference below could touch an empty optional.
    ASSERT_EQ(s.workstation.has_value(), c.workstation != nullptr);
    if (c.workstation) {
      EXPECT_EQ(*s.workstation, c.workstation);
    }
  }
}

// How long a locked row is waited for silently: whole seconds from 1 to an hour; a line
// that gives no such number keeps what was there, and is named as not used.
TEST(SettingsParsing, TheLockWaitIsWholeSeconds) {
  struct Case {
    const char* text;
    int seconds;
    // Lines as they are reported, not as typed: the key keeps its case but the spacing is made
    // even, so "LockWaitSeconds=2s" comes back as "LockWaitSeconds = 2s".
    std::vector<std::string> rejected;
  };
  // The default is 5. A number followed by anything else is rejected whole: "2s" does not count as
  // 2. In the last case the 9 already read survives the bad 9.5 instead of falling back to 5.
  const Case cases[] = {{"", 5, {}},
                        {"lockWaitSeconds = 12", 12, {}},
                        {"lockwaitseconds=1", 1, {}},
                        {"lockWaitSeconds = 0", 5, {"lockWaitSeconds = 0"}},
                        {"lockWaitSeconds = -3", 5, {"lockWaitSeconds = -3"}},
                        {"LockWaitSeconds=2s", 5, {"LockWaitSeconds = 2s"}},
                        {"lockWaitSeconds = mucho", 5, {"lockWaitSeconds = mucho"}},
                        {"lockWaitSeconds = 3601", 5, {"lockWaitSeconds = 3601"}},
                        {"lockWaitSeconds = 9\nlockWaitSeconds = 9.5", 9, {"lockWaitSeconds = 9.5"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const frame::Settings s = frame::parseSettings(c.text);
    EXPECT_EQ(s.lockWaitSeconds, c.seconds);
    EXPECT_EQ(s.rejected, c.rejected);
  }
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quorvel-settings-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // A password in the environment of whoever runs the tests would otherwise replace the one in
    // the file.
    unsetenv("QUORVEL_DB_PASSWORD");
  }
  void TearDown() override {
    unsetenv("QUORVEL_DB_PASSWORD");
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& text, std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                                        std::filesystem::perms::owner_write) {
    std::filesystem::create_directories(dir_ + "/quorvel");
    std::ofstream(dir_ + "/quorvel/quorvel.conf") << text;
    // Set explicitly once the text is written, so the umask of the test run has no say in the
    // mode. The stream above is a temporary and has closed the file by now.
    std::filesystem::permissions(dir_ + "/quorvel/quorvel.conf", mode);
  }
  std::string dir_;
};

TEST_F(SettingsFile, LivesInTheUsersConfigFolder) {
  EXPECT_EQ(frame::settingsPath(), dir_ + "/quorvel/quorvel.conf");
}

TEST_F(SettingsFile, MissingFileGivesDefaults) {
  frame::Settings s = frame::loadSettings();
  EXPECT_EQ(s.dataSource, "");
  EXPECT_FALSE(s.workstation.has_value());
}

TEST_F(SettingsFile, PasswordFromTheEnvironmentWins) {
  write("dataSource = norv2\nuser = ana\npassword = fromfile\n");
  EXPECT_EQ(frame::loadSettings().password, "fromfile");
  // The variable is read at each load, so setting it between two loads is enough. It replaces the
  // password alone; the user still comes from the file.
  setenv("QUORVEL_DB_PASSWORD", "fromenv", 1);
  frame::Settings s = frame::loadSettings();
  EXPECT_EQ(s.password, "fromenv");
  EXPECT_EQ(s.user, "ana");
}

// A password in a file that others may read is refused, naming the file and the mode it
// needs; without a password the file's mode does not matter.
// A value the program cannot use is said at the start, with the file and what is used instead.
TEST_F(SettingsFile, AValueThatCannotBeUsedIsNamed) {
  const std::string path = dir_ + "/quorvel/quorvel.conf";
  write("user = ana\nlockWaitSeconds = 30s\n");
  EXPECT_EQ(frame::loadSettings().notice,
            "lockWaitSeconds = 30s de " + path +
                " no se usa: la espera de un registro reservado es de 1 a 3600 segundos enteros; se esperan 5 segundos");
  // Opening the stream truncates the file, so the bad line is gone and the second load has nothing
  // to report.
  write("user = ana\nlockWaitSeconds = 30\n");
  EXPECT_EQ(frame::loadSettings().notice, "");
}

TEST_F(SettingsFile, APasswordOthersMayReadIsRefused) {
  namespace fs = std::filesystem;
  const std::string path = dir_ + "/quorvel/quorvel.conf";
  struct Case {
    const char* text;
    fs::perms mode;
    const char* password;
    const char* mailPassword;
    const char* refused;  // the start of the refusal; null when nothing is refused
  };
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  // One extra read bit, for the group or for others, is enough to refuse. The names follow a fixed
  // order, not that of the lines: in the last case taxdocs.contentKey stands before mailPassword
  // in the file but after it in the message.
  const Case cases[] = {
      {"user = ana\npassword = secreto\nmailPassword = m\n", owner, "secreto", "m", nullptr},
      {"user = ana\npassword = secreto\nmailPassword = m\n", owner | fs::perms::group_read, "", "",
       "La contraseña (password) y la contraseña del correo (mailPassword) de "},
      {"user = ana\nmailPassword = m\n", owner | fs::perms::others_read, "", "",
       "La contraseña del correo (mailPassword) de "},
      {"user = ana\n", owner | fs::perms::others_read, "", "", nullptr},
      {"user = ana\ntaxdocs.contentKey = 0011\ntaxdocs.dgiHost = h\n", owner | fs::perms::group_read, "", "",
       "La clave de cifrado (taxdocs.contentKey) de "},
      {"password = secreto\ntaxdocs.contentKey = 0011\nuser = ana\nmailPassword = m\n", owner | fs::perms::others_read,
       "", "", "La contraseña (password), la contraseña del correo (mailPassword) y la clave de cifrado "
       "(taxdocs.contentKey) de "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each mode keeps the owner's write bit, so the next round can write the same file again.
    write(c.text, c.mode);
    frame::Settings s = frame::loadSettings();
    EXPECT_EQ(s.user, "ana");
    EXPECT_EQ(s.password, c.password);
    EXPECT_EQ(s.mailPassword, c.mailPassword);
    if (!c.refused) {
      EXPECT_EQ(s.refusal, "");
      continue;
    }
    // The content key of the tax documents is a secret too; the library's other keys stay.
    EXPECT_EQ(s.other.count("taxdocs.contentkey"), 0u);
    // Keys left to the libraries are stored in lower case, hence dgihost here for dgiHost in the
    // file.
    if (std::string(c.text).find("dgiHost") != std::string::npos) {
      EXPECT_EQ(s.other["taxdocs.dgihost"], "h");
    }
    // It names what it refused, and only that.
    EXPECT_EQ(s.refusal.rfind(c.refused, 0), 0u) << s.refusal;
    // The verb agrees with the number of secrets: password and mailPassword together give "no se
    // usan", mailPassword alone gives "no se usa".
    const bool several = std::string(c.refused).find(" y ") != std::string::npos;
    EXPECT_NE(s.refusal.find(several ? " no se usan: " : " no se usa: "), std::string::npos) << s.refusal;
    EXPECT_NE(s.refusal.find(path), std::string::npos) << s.refusal;
    EXPECT_NE(s.refusal.find("0600"), std::string::npos) << s.refusal;
    EXPECT_EQ(s.refusal.find("secreto"), std::string::npos) << "never the password itself";
  }
}

}  // namespace
