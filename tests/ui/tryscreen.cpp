// quorvel_try MODULE [CODE]: the program in its real window, with MODULE as its first screen
// in place of the label screen, opened on the whole number CODE by reference (0 without
// one); the program ends when that screen closes. For driving, under Xvfb and xdotool,
// screens that no road of the program reaches yet. QUORVEL_TRY_MODULE and QUORVEL_TRY_CODE
// stand in for the arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/run.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "runtime/screen.h"

int main(int argc, char** argv) {
  const char* module = argc > 1 ? argv[1] : std::getenv("QUORVEL_TRY_MODULE");
  const char* code = argc > 2 ? argv[2] : std::getenv("QUORVEL_TRY_CODE");
  if (!module || !*module) {
    std::fprintf(stderr, "uso: quorvel_try MÓDULO [CÓDIGO]\n");
    return 2;
  }
  std::int64_t number = code ? std::strtoll(code, nullptr, 10) : 0;
  const std::string first = module;
  // The label screen is the first screen already: put in its own place, it would call
  // itself without end.
  if (first == frame::kMainProgram) return app::run(argc, argv);
  bool found = true;
  const int status = app::run(argc, argv, [&] {
    runtime::registerProcedure(frame::kMainProgram, [&](const runtime::Args&) {
      // The main window as the label screen's start leaves it: maximised on the screen, so
      // that the screen tried has the room it would have in the program.
      frame::shell().showWallpaper();
      frame::shell().processEvents();
      found = runtime::call(first, {&number});
      runtime::setEventLoopRunning(false);
    });
  });
  // A name mistyped opens nothing: said, and not ended as a screen tried.
  if (!found) {
    std::fprintf(stderr, "quorvel_try: no hay ningún módulo %s\n", first.c_str());
    return 2;
  }
  return status;
}
