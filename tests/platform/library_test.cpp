// Libraries opened at their first use: a call reaches the library's own function, and a
// library or function that is not there is named in the error, never a crash.
#include <gtest/gtest.h>

#include <zlib.h>

#include <stdexcept>
#include <string>

#include "platform/library.h"

namespace {

platform::Library& zlib() {
  static platform::Library library("libz.so.1");
  return library;
}
platform::Library& missing() {
  static platform::Library library("libquorvel-no-such-library.so.7");
  return library;
}

QUORVEL_LAZY(zlib, zlibVersion);
QUORVEL_LAZY(zlib, crc32);
const platform::LazyFunction<decltype(::zlibVersion)> absent{missing, "zlibVersion"};
const platform::LazyFunction<decltype(::zlibVersion)> unknown{zlib, "quorvelNoSuchFunction"};

TEST(Library, ACallReachesTheLibrarysFunction) {
  EXPECT_STREQ(zlibVersion(), ::zlibVersion());  // the linked one, the same library
  const char text[] = "123456789";
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text), 9), 0xCBF43926u);  // the check value of CRC-32
}

int zlibOpenings = 0;
platform::Library& countedZlib() {
  ++zlibOpenings;
  return zlib();
}
const platform::LazyFunction<decltype(::adler32)> counted{countedZlib, "adler32"};

TEST(Library, AFunctionIsLookedUpOnce) {
  const char text[] = "Wikipedia";
  for (int call = 0; call < 3; ++call)
    EXPECT_EQ(counted(1, reinterpret_cast<const Bytef*>(text), 9), 0x11E60398u);  // Adler-32's worked example
  EXPECT_EQ(zlibOpenings, 1);
}

TEST(Library, WhatCannotBeLoadedIsNamed) {
  struct Case {
    const platform::LazyFunction<decltype(::zlibVersion)>* function;
    const char* named;
  };
  for (const Case& c : {Case{&absent, "libquorvel-no-such-library.so.7"}, Case{&unknown, "quorvelNoSuchFunction"}}) {
    SCOPED_TRACE(c.named);
    try {
      (*c.function)();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

}  // namespace
