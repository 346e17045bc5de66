#pragma once
// The grid export menu (`gridmenu`), the grid export (`xSubfile`) and the export dialog
// (`wexpxls`, "Exportación a un archivo"), written against a small data source so that
// any list can be exported without knowing the screen run time.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/library/value.h"

namespace frame {

struct SourceColumn {
  std::string caption;  // the header caption, " Código "
  char type = 'C';      // C, N, D, L, T
  int length = 10;
  int decimals = 0;
};

// A list as the user sees it: its columns in order and the rows loaded so far.
class ExportSource {
 public:
  virtual ~ExportSource() = default;
  virtual std::vector<SourceColumn> columns() const = 0;
  virtual std::size_t rowCount() const = 0;
  virtual Value cell(std::size_t row, std::size_t column) const = 0;
};

// "Listar por impresora", "Exportar a un archivo", "Abrir en Microsoft Excel".
const std::vector<std::string>& gridmenuBars();
// Runs bar 1, 2 or 3 for the list; 0 does nothing.
void gridmenuRun(int bar, const ExportSource* source);
// The shortcut menu at the pointer, then the chosen bar.
void gridmenu(const ExportSource* source);

// Exports the list: "PRN", "MSE", any other format code, or nothing to ask for file and
// format in the export dialog. A list without columns, or a dialog left without
// confirming, exports nothing.
void xSubfile(const ExportSource* source, const std::optional<std::string>& output = std::nullopt);
// Column names for the captions: cleaned with xvalatt, a repeated name numbered.
std::vector<std::string> exportNames(const std::vector<SourceColumn>& columns);

// The export dialog's model: its fields, format list and events.
class WExpXls {
 public:
  struct Format {
    std::string code, text, extension;
  };
  static constexpr int kObject = 549;
  static constexpr int kHelpTopic = 262693;
  static constexpr const char* kCaption = "Exportación a un archivo";
  static constexpr const char* kProgramName = "WExpXLS";

  // The START event: a format passed in is fixed in the list.
  explicit WExpXls(const std::string& format = {});
  enum class Field { FileName, Format };

  // What the user does.
  void focus(Field f) { lastFocus_ = f; }
  void type(const std::string& text) { fileName = text; }
  bool choose(const std::string& code);  // false while the list is disabled or the code absent
  void select();                         // 'SELECCIONAR': the file chooser
  bool enter();                          // ENTER: true when the dialog closed with a result
  void togglePanel() { panelVisible = !panelVisible; }
  void close() { closed_ = true; }

  bool closed() const { return closed_; }
  bool confirmed() const { return confirmed_; }
  // The caller's results: the file (40 blanks when left) and the format.
  std::string resultFile() const;
  std::string resultFormat() const;

  std::string fileName = std::string(40, ' ');
  std::string format = "XLS";
  bool formatEnabled = true;
  std::string chooserList;
  std::vector<Format> formats;
  bool panelVisible = false;

 private:
  std::string passed_;
  Field lastFocus_ = Field::FileName;
  bool closed_ = false, confirmed_ = false;
};

// Runs the dialog modally: the program's runner shows it; without one it is left at once.
using ExportDialogRunner = std::function<void(WExpXls& dialog)>;
void setExportDialogRunner(ExportDialogRunner runner);
// file: out; format: in (empty for a free choice) and out.
void wexpxls(std::string& file, std::string& format);

// Reads a tab-separated text file into micursor (header row, types from row 2); false
// for a missing file.
bool fromexcel(const std::string& path);

}  // namespace frame
