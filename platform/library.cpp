/*
 * Opens each shared library on first use and finds its functions by name; a LazyFunction's first
 * call comes here through resolve, and later ones use the stored address.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace platform {

void* Library::function(const char* name) {
  // Opening is tried once: after a failure the handle stays null and every later call throws.
  std::call_once(opened_, [this] { handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL); });
  if (!handle_) throw std::runtime_error("No se puede cargar la biblioteca " + soname_);
  void* f = dlsym(handle_, name);
  if (!f) throw std::runtime_error("La biblioteca " + soname_ + " no tiene " + name);
  return f;
}

Library& curlLibrary() {
  static Library library(QUORVEL_CURL);
  return library;
}

Library& cryptoLibrary() {
  static Library library(QUORVEL_CRYPTO);
  return library;
}

Library& xlsxwriterLibrary() {
  static Library library(QUORVEL_XLSXWRITER);
  return library;
}

void* LazyAddress::resolve() const {
  void* f = library_().function(name_);
  address_.store(f, std::memory_order_release);
  return f;
}

}  // namespace platform
