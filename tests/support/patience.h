#pragma once
// How long a test waits for another thread or program to reach what a sound run reaches in
// milliseconds: a margin that no load on the machine reaches, and still well inside the
// tests' time-out (tests/CMakeLists.txt), so that a fault fails the test instead of hanging it.
#include <chrono>

namespace testsupport {

inline constexpr std::chrono::seconds kPatience{120};

}  // namespace testsupport
