// The four product lists, one panel in four variants: by code, by alternate code, by assigned
// code and by supplier. Each lists the products that are not discontinued with their family,
// subfamily and measure, under the attribute filter and the family code, and hands the
// chosen product's code back to the product pick dialog.
#include <array>
#include <memory>

#include "db/capitals.h"
#include "products/selection/pricebehaviour.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "screens/picklist/picklist.h"

namespace products {
namespace {

using screens::PickColumn;
using screens::PickFilter;
using screens::PickListSpec;
using screens::PickParam;
using screens::PickResult;

// The family, subfamily and measure of a product are optional: a missing one reads as
// blanks and 0. A condition on the subfamily's flags stands in WHERE, so that under an
// attribute letter a product whose subfamily lacks the flag (or has no row) is left out.
constexpr const char* kFrom =
    " FROM PRODUC T1 LEFT JOIN FAMILI T2 ON T2.Cod_famili = T1.Cod_famili"
    " LEFT JOIN SUBFAM T3 ON T3.Cod_famili = T1.Cod_famili AND T3.SFamCod = T1.SFamCod"
    " LEFT JOIN MEDIDA T4 ON T4.Cod_medida = T3.Cod_medida WHERE ";
const std::string kNameAndAttributes =
    "(T1.Des_prod like ? ESCAPE '!') AND (T3.VenActua = 'S' or ? <> 'V') AND "
    "(T3.ComActua = 'S' or ? <> 'C') AND (T3.CstActua = 'S' or ? <> 'T') AND "
    "(T3.PdxActua = 'S' or ? <> 'P') AND (T3.StkActua = 'S' or ? <> 'S') AND "
    "(T1.Cod_famili = ? or ? = 0)";
constexpr const char* kActive = " AND (T1.DSTK_BAJA_ <> 'S')";
// Every list reads its rows a chunk at a time, from the last row read: in code order, or in
// another order with the code breaking its ties. The condition on that order comes first.
constexpr const char* kFromCode = "(T1.Cod_prod >= ?) AND ";
constexpr const char* kByCode = " ORDER BY T1.Cod_prod";

constexpr const char* kCodeMask = "999999999 999 999";
constexpr int kLettersWidth = 5;
// Products come before any row of a list paged by code: no product code is this low.
constexpr std::int64_t kBeforeEveryProduct = -999999999999999;

screens::PickPaging fromCode() { return {.after = {"Cod_prod"}, .start = {kBeforeEveryProduct}}; }

// What the attribute filter offers, in its order.
std::vector<runtime::Choice> attributeChoices() {
  return {{std::string("C"), "Compras"}, {std::string("V"), "Ventas"},     {std::string("S"), "Stock"},
          {std::string("T"), "Costos"},  {std::string("P"), "Producción"}, {std::string(" "), "Todos"}};
}

PickFilter codeShown(int argument) {
  return {.name = "Codigo", .caption = "Producto", .spec = db::integer(15), .mask = kCodeMask,
          .from = true, .argument = argument, .place = {.row = 1, .column = 0}};
}
PickFilter textShown(const char* name, int width, int argument, int column, bool like) {
  return {.name = name, .caption = "", .spec = db::text(width), .capitals = true, .like = like,
          .from = !like, .argument = argument, .place = {.row = 1, .column = column}};
}
PickFilter supplierShown(int argument, int column) {
  return {.name = "Proveedor", .caption = "Proveedor", .spec = db::integer(6), .mask = "999,999",
          .from = true, .argument = argument, .place = {.row = 2, .column = column}};
}
PickFilter attributeFilter() {
  return {.name = "Atributo", .caption = "Atributo", .spec = db::text(1), .from = true,
          .choices = attributeChoices(), .initial = db::Value(std::string("C")),
          .place = {.row = 2, .column = 0}};
}
PickFilter familyFilter(int column) {
  return {.name = "Familia", .caption = "Familia", .spec = db::integer(3), .mask = "999", .from = true,
          .initial = db::Value(std::int64_t{0}), .place = {.row = 2, .column = column}};
}

// The name pattern, the attribute letter five times and the family code twice.
std::vector<PickParam> nameAndAttributes() {
  return {{"Nombre"},   {"Atributo"}, {"Atributo"}, {"Atributo"},
          {"Atributo"}, {"Atributo"}, {"Familia"},  {"Familia"}};
}

// The statement from its columns, as the aliases name them ("T3.Cod_medida"), and what
// follows FROM's joins; the result columns take their names from the same list.
void select(PickListSpec& s, std::initializer_list<const char*> columns, const std::string& where) {
  const std::pair<std::string_view, const char*> tables[] = {
      {"T1.", ""}, {"T2.", "FAMILI."}, {"T3.", "SUBFAM."}, {"T4.", "MEDIDA."}};
  std::string list;
  s.columns.clear();
  for (std::string_view c : columns) {
    list += (list.empty() ? "SELECT " : ", ") + std::string(c);
    for (const auto& [alias, table] : tables)
      if (c.substr(0, 3) == alias) s.columns.push_back({table + std::string(c.substr(3))});
  }
  s.sql = list + kFrom + where;
}

// The family name and the subfamily description stay with each row for its message.
void rowMessageColumns(std::vector<PickColumn>& grid) {
  grid.push_back({.caption = " Familia ", .column = "Des_famili", .hidden = true});
  grid.push_back({.caption = " SubFamilia ", .column = "SFamDesc", .hidden = true});
}

// The six columns of the lists by code, by alternate code and by supplier, at their designed
// widths; the letters open too narrow to show until the user widens them.
std::vector<PickColumn> sixColumns(int topic, const char* letters) {
  std::vector<PickColumn> grid = {
      {.caption = " Código ", .column = "Cod_prod", .mask = kCodeMask, .helpTopic = 328013, .width = 170},
      {.caption = " Alternativo ", .column = "ProdCodAlt", .helpTopic = 328206, .width = 105},
      {.caption = " Descripción  ", .column = "Des_prod", .helpTopic = 328027, .width = 176},
      {.caption = " Medida ", .column = "Des_medida", .helpTopic = 328445, .width = 70},
      {.caption = " Asignado ", .column = "DSTK_COD_P", .helpTopic = topic, .width = 110},
      {.caption = letters, .spec = db::text(kLettersWidth), .helpTopic = topic, .width = 5, .opensNarrow = true},
  };
  rowMessageColumns(grid);
  return grid;
}

// Which list a panel is, and where its call keeps the module code and the chosen code.
enum class Variant { Code, Alternate, Assigned, Supplier };

struct ListDesign {
  PickListSpec spec;
  Variant variant;
  int moduleArgument;
};

PickListSpec base(const char* module, const char* caption, const char* program, int number) {
  auto s = screens::pickListSpec(module, caption, program, number);
  s.table = "PRODUC";
  s.rows = 9;
  // Twenty rows on show, each one line: a list of many thousand products shows as many as a
  // screen of 800 lines has room for.
  s.page = 20;
  s.addTarget = "tprdnew";
  s.addArgument = screens::AddArgument::Zero;
  return s;
}

ListDesign wselprd2() {
  auto s = base("wselprd2", "Selecc.Producto x Código", "WSelPrd2", 1428);
  s.filters = {codeShown(0), textShown("Alternativo", 15, 1, 1, false), textShown("Nombre", 40, 2, 2, true),
               attributeFilter(), familyFilter(1)};
  select(s,
         {"T1.SFamCod", "T3.Cod_medida", "T1.Cod_famili", "T1.DSTK_BAJA_",
          "T3.StkActua", "T3.PdxActua", "T3.CstActua", "T3.ComActua",
          "T3.VenActua", "T3.SFamDesc", "T2.Des_famili", "T1.DSTK_COD_P",
          "T4.Des_medida", "T1.Des_prod", "T1.ProdCodAlt", "T1.Cod_prod"},
         kFromCode + std::string("(T1.ProdCodAlt >= ?) AND ") + kNameAndAttributes + kActive + kByCode);
  s.params = nameAndAttributes();
  s.params.insert(s.params.begin(), PickParam{"Alternativo"});
  // The code from which the list starts is where its first chunk starts.
  s.paging = screens::PickPaging{.after = {"Cod_prod"}, .start = {std::int64_t{0}}, .from = {"Codigo"}};
  s.grid = sixColumns(263572, " Atrib ");
  s.firstReturned = 4;
  return {std::move(s), Variant::Code, 3};
}

ListDesign wselprd3() {
  auto s = base("wselprd3", "Selecc.Producto x Cód.Altern.", "WSelPrd3", 1429);
  s.filters = {codeShown(0), textShown("Alternativo", 15, 1, 1, true), textShown("Nombre", 40, 2, 2, true),
               attributeFilter(), familyFilter(1)};
  select(s,
         {"T1.SFamCod", "T3.Cod_medida", "T1.Cod_famili", "T1.DSTK_BAJA_",
          "T3.ComActua", "T3.VenActua", "T3.StkActua", "T3.PdxActua",
          "T3.CstActua", "T3.SFamDesc", "T2.Des_famili", "T1.DSTK_COD_P",
          "T4.Des_medida", "T1.Des_prod", "T1.ProdCodAlt", "T1.Cod_prod"},
         "((T1.ProdCodAlt, T1.Cod_prod) >= (?, ?)) AND (T1.ProdCodAlt like ? ESCAPE '!') AND " +
             kNameAndAttributes + kActive + " ORDER BY T1.ProdCodAlt, T1.Cod_prod");
  s.params = nameAndAttributes();
  s.params.insert(s.params.begin(), PickParam{"Alternativo"});
  // The alternate codes that begin with the one given sort from it on.
  s.paging = screens::PickPaging{.after = {"ProdCodAlt", "Cod_prod"},
                                 .start = {std::string(15, ' '), kBeforeEveryProduct},
                                 .from = {"Alternativo", ""}};
  s.grid = sixColumns(263573, " Atributos ");
  s.firstReturned = 4;
  return {std::move(s), Variant::Alternate, 3};
}

// The assigned code is tested by the list itself: its chunks bound what is read.
ListDesign wselprd5() {
  auto s = base("wselprd5", "Selecciona Producto por Asignado", "WSelPrd5", 1431);
  s.filters = {codeShown(0), textShown("Asignado", 16, 1, 1, false), textShown("Nombre", 40, 3, 2, true),
               attributeFilter(), familyFilter(1), supplierShown(2, 2)};
  select(s,
         {"T3.Cod_medida", "T1.DSTK_PROVE", "T1.DSTK_BAJA_", "T3.ComActua",
          "T3.VenActua", "T3.StkActua", "T3.PdxActua", "T3.CstActua",
          "T4.Des_medida", "T3.SFamDesc", "T1.SFamCod", "T2.Des_famili",
          "T1.Cod_famili", "T1.Des_prod", "T1.DSTK_COD_P", "T1.ProdCodAlt",
          "T1.Cod_prod"},
         "((T1.DSTK_COD_P, T1.Cod_prod) >= (?, ?)) AND " + kNameAndAttributes +
             " AND (T1.DSTK_PROVE = ? or ? = 0)" + kActive + " ORDER BY T1.DSTK_COD_P, T1.Cod_prod");
  s.params = nameAndAttributes();
  s.params.push_back({"Proveedor"});
  s.params.push_back({"Proveedor"});
  s.paging = screens::PickPaging{.after = {"DSTK_COD_P", "Cod_prod"},
                                 .start = {std::string(16, ' '), kBeforeEveryProduct}};
  constexpr int kTopic = 263575;
  s.grid = {
      {.caption = " Código ", .column = "Cod_prod", .mask = kCodeMask, .helpTopic = 328013, .width = 170},
      {.caption = " Asignado ", .column = "DSTK_COD_P", .helpTopic = kTopic, .width = 110},
      {.caption = " Descripción  ", .column = "Des_prod", .helpTopic = 328027, .width = 176},
      {.caption = " Fami ", .column = "Cod_famili", .mask = "999", .helpTopic = 327916, .width = 50},
      {.caption = " SFam ", .column = "SFamCod", .mask = "999999", .helpTopic = 327933, .width = 60},
      {.caption = " Medida ", .column = "Des_medida", .helpTopic = 328445, .width = 70},
      {.caption = " Atributos ", .spec = db::text(kLettersWidth), .helpTopic = kTopic, .width = 5,
       .opensNarrow = true},
  };
  rowMessageColumns(s.grid);
  s.firstReturned = 5;
  return {std::move(s), Variant::Assigned, 4};
}

ListDesign wselprdacr() {
  auto s = base("wselprdacr", "Sel Producto por Proveedor", "WSelPrdAcr", 1432);
  s.filters = {codeShown(0), textShown("Nombre", 40, 2, 1, true), attributeFilter(), supplierShown(1, 1),
               familyFilter(2)};
  select(s,
         {"T1.SFamCod", "T3.Cod_medida", "T1.DSTK_PROVE", "T1.Cod_famili",
          "T1.DSTK_BAJA_", "T3.ComActua", "T3.VenActua", "T3.StkActua",
          "T3.PdxActua", "T3.CstActua", "T3.SFamDesc", "T2.Des_famili",
          "T1.DSTK_COD_P", "T4.Des_medida", "T1.Des_prod", "T1.ProdCodAlt",
          "T1.Cod_prod"},
         kFromCode + std::string("(T1.DSTK_PROVE = ?) AND ") + kNameAndAttributes + kActive + kByCode);
  s.params = nameAndAttributes();
  s.params.insert(s.params.begin(), PickParam{"Proveedor"});
  s.paging = fromCode();
  s.grid = sixColumns(263576, " Atributos ");
  s.firstReturned = 4;
  return {std::move(s), Variant::Supplier, 3};
}

// The module code's default for the attribute filter; any other code keeps "Compras".
std::optional<std::string> attributeOf(std::string_view module) {
  const std::string code = db::fit(module, 3);
  const std::pair<const char*, const char*> defaults[] = {
      {"VEN", "V"}, {"COM", "C"}, {"STK", "S"}, {"PDX", "P"}, {"   ", " "}};
  for (const auto& [m, letter] : defaults)
    if (code == m) return std::string(letter);
  return std::nullopt;
}

class ProductList : public screens::PickList {
 public:
  explicit ProductList(ListDesign design)
      : PickList(std::move(design.spec)), variant_(design.variant), moduleArgument_(design.moduleArgument) {
    // The program-name panel over the three columns of the filters, not widening the first.
    field(screens::kProgramField).at({.row = 3, .span = 3});
    // The behaviour flags by their place in the statement, in the letters' order C V S P T.
    const std::array<const char*, 5> flags = {"ComActua", "VenActua", "StkActua", "PdxActua", "CstActua"};
    const auto& columns = spec().columns;
    for (std::size_t f = 0; f < flags.size(); ++f)
      for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].name == std::string("SUBFAM.") + flags[f]) flags_[f] = static_cast<int>(c) + 1;
    for (std::size_t c = 0; c < spec().grid.size(); ++c) {
      const auto& g = spec().grid[c];
      if (g.column.empty()) letters_ = static_cast<int>(c);
      if (g.column == "Des_famili") family_ = static_cast<int>(c);
      if (g.column == "SFamDesc") subfamily_ = static_cast<int>(c);
      if (g.column == "DSTK_COD_P") assigned_ = static_cast<int>(c);
      if (g.column == "ProdCodAlt" || g.column == "Des_prod" || g.column == "Des_medida")
        capitals_.push_back(static_cast<int>(c));
    }
  }

 protected:
  void started() override {
    behaviour_.reset();
    if (static_cast<std::size_t>(moduleArgument_) < paramCount())
      if (const auto* text = std::get_if<std::string>(&param(moduleArgument_))) module_ = db::fit(*text, 3);
    if (auto letter = attributeOf(module_)) filter("Atributo").set(*letter);
    if (auto* b = button("Agregar")) b->tooltip = "Agregar Producto";
    if (auto* b = button("Confirmar")) b->tooltip = "Confirmar el Producto Seleccionado";
    kodal_ = 0;
    runtime::call("peskodal", {&kodal_});
    if (variant_ == Variant::Assigned)
      pattern_ = db::toCapitals(db::rtrim(filter("Asignado").str())) + "%";
  }

  screens::RowLoad loaded(std::vector<db::Value>& row, const db::Statement& fetched) override {
    if (variant_ == Variant::Assigned) {
      assignedCapitals_ = std::get<std::string>(row[assigned_]);
      db::capitalize(assignedCapitals_);
      if (!screens::likeMatches(assignedCapitals_, pattern_)) return screens::RowLoad::Skip;
    }
    std::string letters(kLettersWidth, ' ');
    const char codes[] = {'C', 'V', 'S', 'P', 'T'};
    for (std::size_t f = 0; f < flags_.size(); ++f)
      if (db::rtrim(fetched.text(flags_[f])) == "S") letters[f] = codes[f];
    row[letters_] = std::move(letters);
    for (int c : capitals_) db::capitalize(std::get<std::string>(row[c]));
    return screens::RowLoad::Add;
  }

  std::string rowMessage(const std::vector<db::Value>& row) const override {
    return std::get<std::string>(row[family_]) + " " + std::get<std::string>(row[subfamily_]);
  }

  std::string addRefusal() const override {
    if (module_ == "VEN" && behaviour_.forced()) return "No Permite Agregar Producto si Precio es Forzado";
    return {};
  }

  std::string addModule() const override { return kodal_ == 1 ? "tkdlprdnew" : "tprdnew"; }

 private:
  Variant variant_;
  int moduleArgument_;
  std::array<int, 5> flags_{};
  int letters_ = 0, family_ = 0, subfamily_ = 0, assigned_ = 0;
  std::vector<int> capitals_;
  std::string module_ = std::string(3, ' ');
  mutable PriceBehaviour behaviour_;  // read when Agregar first asks
  std::int64_t kodal_ = 0;
  std::string pattern_ = "%";
  std::string assignedCapitals_;  // the row's assigned code under test, its room kept
};

void registerList(ListDesign (*design)()) {
  std::string module = design().spec.info.module;
  runtime::registerScreen(std::move(module), [design] { return std::make_unique<ProductList>(design()); });
}

}  // namespace

void registerProductLists() {
  registerList(wselprd2);
  registerList(wselprd3);
  registerList(wselprd5);
  registerList(wselprdacr);
}

}  // namespace products
