#pragma once
// The program on its Qt main window: the host, the dialogs and the desktop of Qt, every
// module registered, then the start-up, which opens the first screen and runs until it
// closes.
#include <functional>

namespace app {

// `registered` runs once every module is registered, before the start-up: a tool of the
// tests opens another first screen through it.
int run(int argc, char** argv, const std::function<void()>& registered = {});

}  // namespace app
