#include "frame/library/files.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "frame/library/desktop.h"
#include "frame/library/text.h"
#include "platform/launcher.h"
#include "platform/office.h"
#include "platform/printer.h"
#include "runtime/call.h"
#include "runtime/screen.h"

namespace frame {
bool fileExists(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0;
}

namespace {

// A file another process holds (an advisory lock) counts as in use.
bool inUse(const std::string& p) {
  int fd = open(p.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return true;
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

std::string stamp(std::time_t t, bool date) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[32];
  if (date) std::snprintf(b, sizeof b, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  else std::snprintf(b, sizeof b, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return b;
}

db::Date dateOf(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return db::Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string exePath() {
  char b[4096];
  ssize_t n = readlink("/proc/self/exe", b, sizeof b - 1);
  return n > 0 ? std::string(b, n) : std::string();
}
}  // namespace

std::string ReadStringfromFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::int64_t WriteFileFromString(const std::string& path, std::string_view text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return 0;
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  f.close();
  return f ? static_cast<std::int64_t>(text.size()) : 0;
}

int copyfile(const std::string& source, const std::string& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return 1;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return 1;
  out << in.rdbuf();
  out.close();
  return out && !in.bad() ? 0 : 1;
}

int xrename(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  std::string bak = base + ".bak";
  if (fileExists(bak)) throw LibraryError("El archivo ya existe: " + bak);
  std::rename(path.c_str(), bak.c_str());
  return fileExists(bak) ? 1 : 0;
}

std::string getTempDir() { return platform::cacheDir(); }

void cleanTempFiles() {
  std::string pattern = getTempDir() + getprogramname() + "-temp-*.*";
  glob_t g{};
  if (glob(pattern.c_str(), 0, nullptr, &g) == 0)
    for (std::size_t i = 0; i < g.gl_pathc; ++i)
      if (!inUse(g.gl_pathv[i])) unlink(g.gl_pathv[i]);
  globfree(&g);
}

std::string getTempFile(std::string_view extension) {
  cleanTempFiles();
  std::string base = getTempDir() + getprogramname() + "-temp-";
  for (int n = 1; n <= 100; ++n) {
    char num[12];  // as wide as the compiler reckons any int, though n stops at 100
    std::snprintf(num, sizeof num, "%03d", n);
    std::string name = base + num + "." + std::string(extension);
    // Made at once, as mkstemp makes its files, so that no one else takes the name.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (!inUse(name)) return name;
  }
  return {};
}

int xadir(const std::string& pattern, array& files) {
  glob_t g{};
  int n = 0;
  if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
    if (files.columns() < 4) {
      std::vector<std::vector<Value>> t(files.rows(), std::vector<Value>(4));
      for (int r = 1; r <= files.rows(); ++r)
        for (int c = 1; c <= files.columns(); ++c) t[r - 1][c - 1] = files.get(r, c);
      int tope = files.tope();
      files.copy(t);
      files.setTope(tope);
    }
    for (std::size_t i = 0; i < g.gl_pathc; ++i) {
      struct stat st{};
      if (stat(g.gl_pathv[i], &st) != 0 || !S_ISREG(st.st_mode)) continue;
      std::string p = g.gl_pathv[i];
      ++n;
      files.set(n, 1, p.substr(p.rfind('/') + 1));
      files.set(n, 2, static_cast<std::int64_t>(st.st_size));
      files.set(n, 3, dateOf(st.st_mtime));
      files.set(n, 4, stamp(st.st_mtime, false));
    }
  }
  globfree(&g);
  return n;
}

std::string getprogramname() {
  std::string p = exePath();
  std::string name = p.substr(p.rfind('/') + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
  return lower(name);
}

std::string xGetVersion() {
#ifdef QUORVEL_VERSION
  return QUORVEL_VERSION;
#else
  return {};
#endif
}

std::string xGetExeDate() {
  struct stat st{};
  if (stat(exePath().c_str(), &st) != 0) return {};
  return stamp(st.st_mtime, true) + " " + stamp(st.st_mtime, false);
}

std::shared_ptr<array> xdir() {
  auto a = std::make_shared<array>(1, 5);
  std::string p = exePath();
  struct stat st{};
  if (stat(p.c_str(), &st) != 0) return a;
  a->set(1, 1, p.substr(p.rfind('/') + 1));
  a->set(1, 2, static_cast<std::int64_t>(st.st_size));
  a->set(1, 3, dateOf(st.st_mtime));
  a->set(1, 4, stamp(st.st_mtime, false));
  a->set(1, 5, std::string(access(p.c_str(), W_OK) == 0 ? "A" : "RA"));
  return a;
}

int xShellOpen(const std::string& path) {
  if (!fileExists(path)) return 0;
  std::string error;
  return platform::openWithDesktop(path, error) ? 1 : 0;
}

int xrun(std::string_view command) { return platform::runAndWait(platform::splitCommand(command)); }

bool ChkParms(std::string& name) {
  std::string n = trim(name);
  if (n.size() < 4 || lower(n.substr(n.size() - 4)) != ".rtf") return false;
  if (n.find('/') == std::string::npos) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) n = std::string(cwd) + "/" + n;
  }
  name = n;
  return fileExists(n);
}

std::string xrtf2pdf(std::string_view path) {
  // The path keeps its case: Linux file names are case-sensitive.
  std::string name = trim(path);
  if (!ChkParms(name)) return {};
  return platform::convertToPdf(name, getTempDir());
}

PrintJob& printJob() {
  static PrintJob job;
  return job;
}

void outputfile(std::string_view name, std::string_view format) {
  printJob().name = trim(name).empty() ? "dummy" : trim(name);
  std::string f = upper(trim(format));
  printJob().format = f == "RTF" ? 1 : 0;
}

bool xxprint(std::string_view text) {
  auto printer = desktop().choosePrinter();
  if (!printer) return false;
  std::string error;
  return platform::printListing(*printer, {std::string(text)}, {}, error);
}

void iniciarIconos() { sharedImageList() = std::make_shared<imagelist>(); }
std::shared_ptr<imagelist> getImageList() { return sharedImageList(); }

void getIconos(std::shared_ptr<array>& keys, int& count, bool includeTemporary) {
  auto list = sharedImageList();
  int n = list ? static_cast<int>(list->images().size()) : 0;
  keys = std::make_shared<array>(n + 1, 1);
  count = 0;
  if (!list) return;
  for (const auto& e : list->images())
    if (e.tag.empty() || includeTemporary) keys->set(++count, 1, e.key);
}

platform::ImageRef getIcono(const std::string& key) {
  auto list = sharedImageList();
  return list ? list->getimage(key) : nullptr;
}

int existeIcono(std::string_view key) {
  auto list = sharedImageList();
  return list && list->existsimage(rtrimText(key)) ? 1 : 0;
}

void overlay(std::string_view background, std::string_view foreground) {
  if (auto list = sharedImageList()) {
    std::string b = trim(background), f = trim(foreground);
    list->overlay(b, f, b + "." + f);
  }
}

db::Decimal convertPixelsToTwips(int pixels, int direction) {
  double dpi = platform::screenDpi(direction == 0);
  auto perInch = db::Decimal::parse(std::to_string(static_cast<long long>(dpi * 1000 + 0.5)))
                     .value_or(db::Decimal(96000));
  return db::Decimal(static_cast<std::int64_t>(pixels) * 1440 * 1000).dividedBy(perInch, 4);
}

runtime::Screen* findFormByTag(std::string_view tag) {
  for (runtime::Screen* s : runtime::openScreens())
    if (s && s->info().className.compare(0, tag.size(), tag) == 0) return s;
  return nullptr;
}

}  // namespace frame
