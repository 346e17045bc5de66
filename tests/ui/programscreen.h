#pragma once
// The screen a test of the program's screens draws them on: 1280 by 800 pixels, or the size its
// build names (SCREEN_WIDTH by SCREEN_HEIGHT).
#include "tests/ui/qtapp.h"

namespace uitest {

#ifndef SCREEN_WIDTH
#define SCREEN_WIDTH 1280
#define SCREEN_HEIGHT 800
#endif
inline constexpr int kWidth = SCREEN_WIDTH, kHeight = SCREEN_HEIGHT;
inline const ScreenSize kProgramScreen(kWidth, kHeight);

}  // namespace uitest
