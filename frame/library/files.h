#pragma once
// Files, folders, the running program, outside programs, documents, print jobs, icons and
// windows.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frame/library/array.h"
#include "frame/library/classes.h"
#include "platform/image.h"

namespace runtime {
class Screen;
}

namespace frame {

bool fileExists(const std::string& path);
std::string ReadStringfromFile(const std::string& path);  // empty when unreadable
std::int64_t WriteFileFromString(const std::string& path, std::string_view text);  // bytes written
int copyfile(const std::string& source, const std::string& target);  // 0 copied, 1 failed
// Renames to the same path with ".bak" for its extension; 1 when the ".bak" exists then.
// An existing ".bak" raises an error.
int xrename(const std::string& path);
std::string getTempDir();  // ends in "/"
// A free numbered temporary name: folder + program + "-temp-NNN." + extension.
std::string getTempFile(std::string_view extension);
void cleanTempFiles();
// Rows 1..n of the array: name, size, date and time ("hh:mm:ss") of each matching file.
int xadir(const std::string& pattern, array& files);

std::string getprogramname();
std::string xGetVersion();
std::string xGetExeDate();
std::shared_ptr<array> xdir();
// 1 when the file exists and the desktop opened it, else 0.
int xShellOpen(const std::string& path);
// Runs the command (words split, no shell) and waits; its exit status, -1 when it could
// not run.
int xrun(std::string_view command);

std::string xrtf2pdf(std::string_view path);
bool ChkParms(std::string& name);

struct PrintJob {
  std::string name = "dummy";
  int format = 0;  // 0 QWR, 1 RTF
};
PrintJob& printJob();
void outputfile(std::string_view name = {}, std::string_view format = {});
// One line on a printer the user picks; false when cancelled or not printed.
bool xxprint(std::string_view text);

void iniciarIconos();
std::shared_ptr<imagelist> getImageList();
void getIconos(std::shared_ptr<array>& keys, int& count, bool includeTemporary);
platform::ImageRef getIcono(const std::string& key);
int existeIcono(std::string_view key);
void overlay(std::string_view background, std::string_view foreground);
db::Decimal convertPixelsToTwips(int pixels, int direction);
// The first open window whose tag (its class name, "CT363") begins with the text.
runtime::Screen* findFormByTag(std::string_view tag);

}  // namespace frame
