// The legacy deletion of a bar code: one argument of 28 characters, handed over as data to
// the program of its setting, which inherits no descriptor and no password of ours; without
// a setting, or with an argument it cannot take, nothing runs and the status bar says why.
#include <fcntl.h>
#include <unistd.h>

#include "platform/launcher.h"
#include "products/mini/mini.h"
#include "runtime/statusbar.h"
#include "tests/products/legacy/recorder.h"
#include "tests/support/screentest.h"

namespace {

class Borrarbar : public testsupport::ScreenTest {
 protected:
  void registerModules() override { products::registerMiniModules(); }
  // What the program was started with, or "" when it was not.
  std::string started(std::int64_t product, const std::string& code) {
    legacytest::Recorder borrarbar("borrarbar");
    runtime::statusBar().setMessage("");
    std::string c = code;
    const unsigned long before = platform::programsStarted();
    EXPECT_TRUE(runtime::call("pborrarbar", {&product, &c}));
    // Told that it did not run: nothing may have run all the same.
    if (!runtime::statusBar().message().empty()) return platform::programsStarted() != before ? "started" : "";
    return borrarbar.record();
  }
};

TEST_P(Borrarbar, TheBatchFileGetsItsOneArgumentLiterally) {
  // A descriptor of ours that a careless start would hand on, and a password in our
  // environment.
  const int leaked = ::open("/dev/null", O_RDONLY);
  setenv("QUORVEL_DB_PASSWORD", "secreto", 1);
  setenv("PGPASSWORD", "secreto", 1);
  setenv("PGPASSFILE", "/tmp/pgpass", 1);
  const struct {
    std::int64_t product;
    const char* code;
    std::string argument;
  } cases[] = {
      {1234567890, " ABC", "0001234567890ABC@@@@@@@@@@@@"},
      {1, "A B", "0000000000001A B@@@@@@@@@@@@"},
      {2, "$(id);`ls`|&>*", "0000000000002$(id);`ls`|&>*@"},
      {3, "123456789012345", "0000000000003123456789012345"},
      {9999999999999, "", "9999999999999@@@@@@@@@@@@@@@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(started(c.product, c.code), "[" + c.argument + "]\n\n\n");
  }
  unsetenv("QUORVEL_DB_PASSWORD");
  unsetenv("PGPASSWORD");
  unsetenv("PGPASSFILE");
  ::close(leaked);
}

TEST_P(Borrarbar, WithoutItsSettingOrWithAnArgumentItCannotTakeNothingRuns) {
  const struct {
    std::int64_t product;
    const char* code;
    const char* told;
  } cases[] = {
      {12345678901234, "ABC", "No se ejecutó borrarbar: el código del producto tiene más de 13 dígitos"},
      {1, "A\tB", "No se ejecutó borrarbar: un argumento tiene caracteres de control"},
      {1, "A\x7f", "No se ejecutó borrarbar: un argumento tiene caracteres de control"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    EXPECT_EQ(started(c.product, c.code), "");
    EXPECT_EQ(runtime::statusBar().message(), c.told);
  }
  std::int64_t product = 1;
  std::string code = "ABC";
  for (const char* path : {"", "borrarbar.sh"}) {
    SCOPED_TRACE(path);
    if (*path) frame::librarySettings().programs["borrarbar"] = path;
    runtime::statusBar().setMessage("");
    runtime::call("pborrarbar", {&product, &code});
    EXPECT_EQ(runtime::statusBar().message(),
              "No se ejecutó borrarbar: falta la ruta absoluta del programa en la línea program.borrarbar de "
              "quorvel.conf");
  }
  frame::librarySettings().programs.erase("borrarbar");
}

QUORVEL_ON_BACKENDS(Borrarbar);

}  // namespace
