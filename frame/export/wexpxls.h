#pragma once
// The export dialog `wexpxls` as a screen of the run time: the panel "Exportación a un
// archivo" (window CW549) over the WExpXls model. Called by name with the file (out) and
// the format (in: empty for a free choice; out).
#include <memory>
#include <string_view>

#include "frame/export/gridexport.h"
#include "runtime/screen.h"

namespace frame {

class WExpXlsScreen : public runtime::Screen {
 public:
  static constexpr const char* kFileField = "archivo";
  static constexpr const char* kFormatField = "formato";

  // Drives the given model (the library's export dialog), or, without one, a model of
  // its own made by START from the format the caller passed.
  explicit WExpXlsScreen(WExpXls* model = nullptr);

  WExpXls& model() { return *model_; }
  runtime::Field& fileField() { return file_; }
  runtime::Field& formatField() { return format_; }

  void focus(runtime::Field& field) override;
  // Tab or ENTER on the format list confirms; in the file name they move on.
  void tab() override;
  bool type(runtime::Field& field, std::string_view text) override;

 private:
  void start();
  void select();
  void enter();
  void leave();
  bool chooseFormat(const std::string& code);

  std::unique_ptr<WExpXls> own_;
  WExpXls* model_;
  runtime::Field& file_;
  runtime::Field& format_;
};

}  // namespace frame
