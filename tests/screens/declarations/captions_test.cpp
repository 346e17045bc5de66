// Every registered screen, loaded as it is before it is drawn: a value without a caption
// stands beside another value of its line (a name beside its code), never alone on a line
// where nothing says what it is, unless its screen's design puts it so.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/modules.h"
#include "runtime/screen.h"
#include "screens/picklist/picklist.h"
#include "tests/support/screentest.h"

namespace {

// The values that stand alone on their lines by design, and why.
const std::map<std::pair<std::string, std::string>, const char*> kAloneByDesign = {
    {{"tacrepa", "ProvRef2"}, "the references' second line, under the first"},
    {{"tfamili", "SFamD2"}, "the description's second line, under the first"},
    {{"wselanio", "Cod_modelo"}, "the model whose years are listed, the one value above the list"},
    {{"wvercbarra", "Cod_prod"}, "the product whose codes are listed, under the title"},
    {{"wverplu", "Cod_prod"}, "the product whose codes are listed, under the title"},
    {{"wverprod", "Des_prod"}, "the header's description, under the product's codes"},
};

class Captions : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }
  // The screen as its load step leaves it, given the code its callers give it.
  static std::unique_ptr<runtime::Screen> loaded(const std::string& module) {
    auto screen = runtime::makeScreen(module);
    static std::int64_t code = 0;
    static const runtime::Args none, one{&code};
    screen->load(module == "wverprod" ? one : none);
    return screen;
  }
};

// The fields of a screen that are rows of its form, in tab order: neither a sub-grid's
// cells, the program-name panel, nor the header's or the foot's values.
std::vector<const runtime::Field*> formFields(const runtime::Screen& s) {
  const auto cells = s.gridCells();
  const runtime::Field* panel = s.programPanel();
  std::vector<const runtime::Field*> out;
  for (const auto& f : s.fields())
    if (&f != panel && !f.place().header && !f.place().foot &&
        std::find(cells.begin(), cells.end(), &f) == cells.end())
      out.push_back(&f);
  return out;
}

// A value that nothing on its line names: drawn without a caption, neither after another
// value nor followed by one, nor sharing its row with another.
std::vector<std::string> aloneWithoutCaption(const runtime::Screen& s) {
  const auto fields = formFields(s);
  std::set<std::string> leading;  // fields other values stand beside
  std::set<std::pair<std::string, int>> shared;  // rows given to more than one shown field
  std::map<std::pair<std::string, int>, int> onRow;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const runtime::Place& p = fields[i]->place();
    if (!p.beside.empty()) leading.insert(p.beside);
    if (p.after) {
      // In the cell of the field before it on its page.
      for (std::size_t j = i; j-- > 0;)
        if (fields[j]->page() == fields[i]->page()) {
          leading.insert(fields[j]->name());
          break;
        }
    }
    if (p.row >= 0 && !fields[i]->isHidden() && ++onRow[{fields[i]->page(), p.row}] > 1)
      shared.insert({fields[i]->page(), p.row});
  }
  std::vector<std::string> out;
  for (const runtime::Field* f : fields) {
    const runtime::Place& p = f->place();
    const runtime::Control kind = f->controlKind();
    const bool captioned = !f->labelText().empty() || !p.heading.empty();
    // A check box or an option group carries its caption; a long text (a note, a
    // comment) takes rows of its own; the company title heads the window.
    const bool ownRows = kind == runtime::Control::Check || kind == runtime::Control::Option ||
                         kind == runtime::Control::Edit || f->name() == screens::kTitleField;
    if (f->isHidden() || captioned || ownRows || p.after || !p.beside.empty() || p.column > 0) continue;
    if (leading.count(f->name()) || (p.row >= 0 && shared.count({f->page(), p.row}))) continue;
    out.push_back(f->name());
  }
  return out;
}

TEST_P(Captions, EveryValueWithoutACaptionStandsBesideAnother) {
  for (const auto& module : runtime::registeredScreens()) {
    for (const auto& name : aloneWithoutCaption(*loaded(module)))
      if (!kAloneByDesign.count({module, name})) ADD_FAILURE() << module << ": " << name << " stands alone on its line";
  }
  // What the design puts alone is so still: a screen that puts it beside another is
  // taken out of the list.
  for (const auto& [where, why] : kAloneByDesign) {
    const auto alone = aloneWithoutCaption(*loaded(where.first));
    EXPECT_TRUE(std::count(alone.begin(), alone.end(), where.second)) << where.first << ": " << where.second << ", " << why;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Captions, ::testing::Values(db::Backend::Sqlite), testsupport::backendName);

}  // namespace
