#pragma once
// A shared library opened on first use, and its functions looked up on first call. The
// libraries that only some work needs (mail and web services, certificates, workbooks) are
// not linked into the program: each brings its own dependencies, and loading them all at
// every start would cost more than the start itself. A file declares the functions it calls
// as objects with the library's own names, so its calls read as before:
//
//   namespace platform { QUORVEL_LAZY(curlLibrary, curl_easy_init); }
//
// An object of that name hides the header's function (and argument-dependent lookup), so a
// call can reach the library only through it; a library or function that cannot be loaded
// throws `std::runtime_error` naming it.
#include <atomic>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

class Library {
 public:
  explicit Library(std::string soname) : soname_(std::move(soname)) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The address of a function of the library, opening it first.
  void* function(const char* name);
  const std::string& soname() const { return soname_; }

 private:
  std::string soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;
};

// The libraries opened on first use, by the names their files give.
Library& curlLibrary();
Library& cryptoLibrary();
Library& xlsxwriterLibrary();

// The cached address of one function of a library.
class LazyAddress {
 public:
  constexpr LazyAddress(Library& (*library)(), const char* name) : library_(library), name_(name) {}

 protected:
  void* address() const {
    void* f = address_.load(std::memory_order_acquire);
    return f ? f : resolve();
  }

 private:
  void* resolve() const;
  Library& (*library_)();
  const char* name_;
  mutable std::atomic<void*> address_{nullptr};
};

template <class Signature>
class LazyFunction;

template <class R, class... A>
class LazyFunction<R(A...)> : public LazyAddress {
 public:
  using LazyAddress::LazyAddress;
  R operator()(A... a) const { return pointer()(a...); }
  // For a call back from the library itself.
  R (*pointer() const)(A...) { return reinterpret_cast<R (*)(A...)>(address()); }
};

// C functions with a variable argument list (curl_easy_setopt, ...).
template <class R, class... A>
class LazyFunction<R(A..., ...)> : public LazyAddress {
 public:
  using LazyAddress::LazyAddress;
  template <class... More>
  R operator()(A... a, More... more) const {
    return reinterpret_cast<R (*)(A..., ...)>(address())(a..., more...);
  }
};

}  // namespace platform

// Declares `name` as the library's function of that name, for the calls that follow.
#define QUORVEL_LAZY(library, name) \
  inline constinit const ::platform::LazyFunction<decltype(::name)> name { library, #name }
