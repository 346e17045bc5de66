// The offscreen screen of a test program built for one screen size: linked into each of the
// programs that quorvel_sized_qt_test makes of one set of tests.
#include "tests/ui/qtapp.h"

namespace {
const uitest::ScreenSize kScreen(QUORVEL_SCREEN_WIDTH, QUORVEL_SCREEN_HEIGHT);
}  // namespace
