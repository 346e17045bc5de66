// From an empty database to printed labels, through the screens alone, as a new user goes:
// the label screen, F4 on its fields, the pick lists' Agregar and the records they open;
// then the labels of the product made there, read back from their PDF files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/modules.h"
#include "db/import.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "screens/picklist/picklist.h"
#include "tests/labels/fixture.h"
#include "tests/labels/pdfpages.h"
#include "tests/support/screentest.h"

namespace {

using runtime::Key;
using screens::MaintenanceScreen;
using screens::Mode;
using screens::PickList;

constexpr const char* kPriceDay = "15/03/2024";

class Road : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }
  void prepare() override {
    ScreenTest::prepare();
    if (!labelstest::haveTools()) return testsupport::missingTool("pdftoppm, pdftotext or zbarimg");
    // The database as the program and the init tool make it; on PostgreSQL the reference
    // rows come from the loader, as `quorvel-dbinit --import db/reference` loads them.
    ASSERT_TRUE(db::prepareDatabase(conn(), testsupport::kWorkstation).ok());
    if (GetParam() == db::Backend::Postgres) {
      std::vector<db::CsvFile> files;
      std::string error;
      ASSERT_TRUE(db::readCsvFolder(QUORVEL_SOURCE_DIR "/db/reference", files, error)) << error;
      auto loaded = db::loadCsv(conn(), files, db::LoadMode::Upsert);
      ASSERT_TRUE(loaded.ok()) << loaded.error;
    }
    labelstest::ensureGui();
    char pattern[] = "/tmp/quorvel-road-XXXXXX";
    dir_ = mkdtemp(pattern);
    super_.emplace("ETIQUETASUPER", gondola());
    marking_.emplace("ETIQUETAMARCADO", marcado());
    runtime::setMainProgram("uetiqven2");
  }
  void TearDown() override {
    runtime::setMainProgram("");
    super_.reset();
    marking_.reset();
    if (!dir_.empty() && !std::getenv("KEEP_LABELS")) std::filesystem::remove_all(dir_);
    ScreenTest::TearDown();
  }

  // A pick list: Agregar opens its record (scripted apart), then ENTER chooses the row it
  // shows first, as the user does once the record is closed.
  void addThenChoose(const std::string& list) {
    expect<PickList>(list, [](PickList& p) {
      p.run("Agregar");
      p.focusList();
      p.key(Key::Enter);
    });
  }
  // A code record: the code, its description, Confirm.
  void record(const std::string& module, const char* code, const char* field, const char* text) {
    expect<MaintenanceScreen>(module, [=, this](MaintenanceScreen& s) {
      typeKey(s, code);
      typeInto(s, field, text);
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << module << ": " << dialogs.lastMessage();
    });
  }
  // The imputation field's F4: the pick dialog hands the empty filters to the account list.
  void pickImputation(std::function<void(PickList&)> inList) {
    expect<runtime::Screen>("wselimpu", [](runtime::Screen& d) { d.doEnter(); });
    expect<PickList>("wrplan", std::move(inList));
  }
  // One run of the label screen with the selection and layout; `more` fills the rest.
  void labelRun(const char* selection, const char* layout, std::function<void(labels::Uetiqven2&)> more = {}) {
    expect<labels::Uetiqven2>("uetiqven2", [=](labels::Uetiqven2& s) {
      ASSERT_TRUE(s.op.choose(std::string(selection)));
      s.focus(s.fecvig);
      ASSERT_TRUE(s.type(s.fecvig, kPriceDay));
      ASSERT_TRUE(s.etiqfmt.choose(std::string(layout)));
      if (more) more(s);
      s.button("Impresora")->press();
      s.key(Key::Esc);
    });
    ASSERT_TRUE(runtime::call("uetiqven2"));
  }
  // The hand-made list: the product's code typed in the first row, two labels, print.
  void typedList() {
    expect<labels::Wetiqvl>("wetiqvl", [](labels::Wetiqvl& d) {
      const auto& e = d.list().editing();
      e.focusCell(0);
      ASSERT_TRUE(d.type(d.code, "1001"));
      e.focusCell(2);
      EXPECT_EQ(d.description.trimmed(), "YERBA MATE 1KG");
      ASSERT_TRUE(d.type(d.count, "2"));
      d.key(Key::Enter);
      d.key(Key::F3);
    });
  }
  // Each gondola page shows the description and the price rounded to a whole number.
  void expectGondolas(std::size_t pages) {
    const auto texts = labelstest::pageTexts(gondola());
    ASSERT_EQ(texts.size(), pages);
    for (const auto& page : texts) {
      std::stringstream words(page);
      std::vector<std::string> shown;
      for (std::string w; words >> w;) shown.push_back(w);
      EXPECT_EQ(shown, (std::vector<std::string>{"$", "150", "1001", "YERBA", "MATE", "1KG"})) << page;
    }
  }
  // Each marking page carries the in-store EAN-13 code made from the product code.
  void expectMarkings(std::size_t pages) {
    EXPECT_EQ(labelstest::pageCodes(marcado(), dir_), std::vector<std::string>(pages, "EAN-13:2001001000004"));
  }

  std::string gondola() const { return dir_ + "/gondola.pdf"; }
  std::string marcado() const { return dir_ + "/marcado.pdf"; }
  std::string dir_;
  std::optional<labelstest::EnvVar> super_, marking_;
};

TEST_P(Road, FromAnEmptyDatabaseToPrintedLabels) {
  // The family record, from the label screen's family field. Its subfamily sells, and so
  // needs a measure, a VAT code, a packaging and, for its products, four imputations, each
  // made from its field.
  record("tmedida", "1", "Des_medida", "unidad");
  addThenChoose("wselmedi");
  expect<MaintenanceScreen>("tivas", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    typeInto(s, "Des_res_iv", "basico");
    s.tab();          // the code is written; on into its classes, which it needs none of
    s.key(Key::Esc);  // on to the rate history
    typeInto(s, "IvaFchVig", "01/01/2020");
    typeInto(s, "IvaPct2", "22");
    s.tab();
    s.tab();
    s.key(Key::Esc);  // back to the code: committed
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  addThenChoose("wseliva");
  record("tempaqu", "1", "EmpaDes", "paquete");
  addThenChoose("wselempa");
  // The accounts down to a detail account, whose imputation code the chart asks for once it
  // is saved. Left without one the first time, the user is told how to come back to it.
  expect<runtime::Screen>("wwalimpu", [](runtime::Screen& d) { d.key(Key::Esc); });
  expect<runtime::Screen>("wwalimpu", [](runtime::Screen& d) {
    ASSERT_TRUE(d.type(d.field("Cod_imputacion"), "4.001"));
    d.key(Key::Tab);
  });
  // The detail account's currency: the local currency is there, without a name until the
  // user gives it one in its record, opened from the currency list.
  expect<PickList>("wselmone", [&](PickList& p) {
    EXPECT_EQ(p.list().rowCount(), 1);
    p.run("Agregar");
    p.focusList();
    p.key(Key::Enter);
  });
  expect<MaintenanceScreen>("tpmoned", [&](MaintenanceScreen& s) {
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 1);
    typeInto(s, "Nom_moneda", "pesos");
    typeInto(s, "Simbolo_mo", "$");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  expect<MaintenanceScreen>("tplanct", [&](MaintenanceScreen& s) {
    const std::pair<const char*, const char*> accounts[] = {
        {"400000000", "ingresos"}, {"410000000", "ventas"}, {"410100000", "ventas locales"},
        {"410101000", "mercaderias"}, {"410101001", "ventas almacen"}};
    for (auto [code, name] : accounts) {
      typeKey(s, code);
      typeInto(s, "Nom_rubro", name);
      if (std::string(code) == "410101001") {
        s.focus(s.field("Cod_moneda"));
        s.key(Key::F4);
        EXPECT_EQ(s.field("Cod_moneda").integer(), 1);
      }
      s.doEnter();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("La cuenta quedó sin código de imputación", 0), 0u) << dialogs.messages[0];
    dialogs.clear();
    typeKey(s, "410101001");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  pickImputation([](PickList& p) {
    EXPECT_EQ(p.list().rowCount(), 0);
    p.run("Agregar");
    p.focusList();
    p.key(Key::Enter);
  });
  for (int more = 0; more < 3; ++more)
    pickImputation([](PickList& p) {
      p.focusList();
      p.key(Key::Enter);
    });
  expect<MaintenanceScreen>("tfamili", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeKey(s, "1");
    typeInto(s, "Des_famili", "almacen");
    typeInto(s, "SFamCod", "1");
    s.tab();
    typeInto(s, "SFamDesc", "yerbas");
    auto prompt = [&](const char* field) {
      s.focus(s.field(field));
      s.key(Key::F4);
    };
    prompt("Cod_medida");
    s.field("VenActua").choose(std::string("S"));
    prompt("ProdIva");
    prompt("EmpaCod");
    // Confirmed before it has imputations: refused, and told where imputations come from.
    s.doEnter();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], "Debe Indicarse Imputación de Ventas y Costo de Ventas");
    EXPECT_EQ(dialogs.messages[1].rfind("Todavía no hay imputaciones", 0), 0u) << dialogs.messages[1];
    dialogs.clear();
    // The product record looks each of the four up, a 0 too: all four name the one made.
    for (const char* use : {"Com_imputa", "Ven_Imputa", "Cst_Imputa", "Cmo_imputa"}) prompt(use);
    EXPECT_EQ(s.field("Cmo_imputa").decimal(), db::Decimal::fromUnits(4001, 3));
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  addThenChoose("wselfami");
  expect<labels::Uetiqven2>("uetiqven2", [&](labels::Uetiqven2& s) {
    ASSERT_TRUE(s.op.choose(std::string("F")));
    s.focus(s.dfam);
    s.key(Key::F4);
    EXPECT_EQ(s.dfam.integer(), 1);
    s.key(Key::Esc);
  });
  ASSERT_TRUE(runtime::call("uetiqven2"));
  EXPECT_EQ(count("SUBFAM", "Cod_famili = 1 AND SFamCod = 1 AND VenActua = 'S' AND Cod_medida = 1 AND "
                            "ProdIva = 1 AND EmpaCod = 1 AND ElabCod = 0 AND Com_imputa = 4.001 AND Ven_Imputa = 4.001 AND "
                            "Cst_Imputa = 4.001 AND Cmo_imputa = 4.001"),
            1);

  // The product, from the hand-made list's product picker: elaboration 0 has its section,
  // the group is made from its field, and the save opens the price screen on list 1.
  record("tprodgr", "1", "ProdGrupDe", "general");
  addThenChoose("wselgrup");
  expect<MaintenanceScreen>("tprecpa", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_lista").integer(), 1);
    s.doEnter();  // into the dated prices
    typeInto(s, "Fecha_prec", kPriceDay);
    typeInto(s, "Precio_lis", "149.5");
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    s.key(Key::Esc);
  });
  expect<MaintenanceScreen>("tprdnew", [&](MaintenanceScreen& s) {
    typeKey(s, "1001");
    typeInto(s, "Des_prod", "yerba mate 1kg");
    typeInto(s, "Cod_famili", "1");
    typeInto(s, "SFamCod", "1");
    s.focus(s.field("ProdGrupCo"));
    s.key(Key::F4);
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  expect<runtime::Screen>("wselprod", [](runtime::Screen& d) {
    d.run("Agregar");
    d.doEnter();  // on to the list by code, which holds the new product
  });
  expect<PickList>("wselprd2", [](PickList& p) {
    p.focusList();
    p.key(Key::Enter);
  });
  expect<labels::Wetiqvl>("wetiqvl", [](labels::Wetiqvl& d) {
    const auto& e = d.list().editing();
    e.focusCell(0);
    d.focus(d.code);
    d.key(Key::F4);
    EXPECT_EQ(d.code.integer(), 1001);
    e.focusCell(2);
    EXPECT_EQ(d.description.trimmed(), "YERBA MATE 1KG");
    ASSERT_TRUE(d.type(d.count, "2"));
    d.key(Key::Enter);
    d.key(Key::F3);
  });
  labelRun("L", "ETIG");
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  EXPECT_EQ(count("FECHAP", "Cod_lista = 1 AND Cod_prod = 1001 AND Fecha_prec = '2024-03-15' AND Precio_lis = 149.5"),
            1);
  expectGondolas(2);
  typedList();
  labelRun("L", "ETIQ");
  expectMarkings(2);

  // The prices that change on that day, in both layouts.
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  labelRun("F", "ETIG");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"La impresora esta lista?"});
  expectGondolas(1);
  labelRun("F", "ETIQ");
  expectMarkings(1);
}

// The sample shop, loaded as `make demo` loads it, prints at once: the prices that change
// today, the lines of its transfer document and a product typed in the hand-made list.
TEST_P(Road, TheSampleShopPrintsEveryRunAtOnce) {
  std::vector<db::CsvFile> files;
  std::string error;
  ASSERT_TRUE(db::readCsvFolder(QUORVEL_SOURCE_DIR "/examples/shop", files, error)) << error;
  auto loaded = db::loadCsv(conn(), files, db::LoadMode::Upsert);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  // The label screen opens on today's date.
  struct Case {
    const char* selection;
    const char* document;  // the transfer document's number, for "T"
    std::size_t pages;
    std::string first;  // the words of the first page
  };
  const Case cases[] = {
      // Eight prices of list 1 and one of the dollar list change today.
      {"F", nullptr, 9, "$ 199 1001 YERBA MATE SERRANA 1KG"},
      // Two, three, one, two and one labels of the lines, the wine in both lists.
      {"T", "1", 10, "$ 199 1001 YERBA MATE SERRANA 1KG"},
      // The pack of six is priced by the bottle.
      {"L", nullptr, 1, "$ 55 2002 AGUA MINERAL PACK 6 X 2L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    if (std::string(c.selection) == "L")
      expect<labels::Wetiqvl>("wetiqvl", [](labels::Wetiqvl& d) {
        d.list().editing().focusCell(0);
        ASSERT_TRUE(d.type(d.code, "2002"));
        d.list().editing().focusCell(2);
        ASSERT_TRUE(d.type(d.count, "1"));
        d.key(Key::Enter);
        d.key(Key::F3);
      });
    expect<labels::Uetiqven2>("uetiqven2", [&](labels::Uetiqven2& s) {
      ASSERT_TRUE(s.op.choose(std::string(c.selection)));
      if (c.document) { ASSERT_TRUE(s.type(s.rasinro, c.document)); }
      s.button("Impresora")->press();
      s.key(Key::Esc);
    });
    ASSERT_TRUE(runtime::call("uetiqven2"));
    const auto texts = labelstest::pageTexts(gondola());
    ASSERT_EQ(texts.size(), c.pages);
    std::stringstream words(texts.front());
    std::string first;
    for (std::string w; words >> w;) first += (first.empty() ? "" : " ") + w;
    EXPECT_EQ(first, c.first);
  }
}

// On the sample shop a new supplier is saved with the shop's own codes, nothing made first;
// so is a product in every subfamily, whose consumption imputation 0.000 the shop names, in
// the standard record and, with the KODAL edition's row loaded too, in that edition's.
TEST_P(Road, TheSampleShopTakesASupplierAndAProductOfEitherRecordAtOnce) {
  auto load = [&](const std::string& folder) {
    std::vector<db::CsvFile> files;
    std::string error;
    ASSERT_TRUE(db::readCsvFolder(folder, files, error)) << error;
    auto loaded = db::loadCsv(conn(), files, db::LoadMode::Upsert);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
  };
  load(QUORVEL_SOURCE_DIR "/examples/shop");
  // A new supplier in the edition's record, with the shop's codes; Esc from its grids to
  // the number commits it.
  auto supplier = [&](const char* module, const char* key,
                      std::vector<std::pair<const char*, const char*>> more) {
    std::int64_t number = 0;
    open(module, [&](MaintenanceScreen& s) {
      if (key) typeKey(s, key);
      ASSERT_EQ(s.mode(), Mode::Insert);
      std::vector<std::pair<const char*, const char*>> typed = {
          {"Nom_acreed", "molino del sur"}, {"Ruc_acreed", "211234560019"}, {"Cod_ramo", "1"},
          {"Cod_pais", "1"}, {"Cod_dep", "1"}, {"Cod_loc", "1"}, {"ZonaCod", "c"}, {"Cod_imputa", "2.101"},
          {"PlazCod", "1"}};
      typed.insert(typed.begin() + 1, more.begin(), more.end());
      for (auto [field, text] : typed) typeInto(s, field, text);
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      for (int i = 0; i < 3 && s.currentLevel().isChild(); ++i) s.key(Key::Esc);
      s.key(Key::Esc);
    }, {&number});
    dialogs.clear();
  };
  supplier("tacreed", "1", {});
  EXPECT_EQ(count("ACREED", "Cod_imputa = 2.101 AND Cod_ramo = 1 AND ZonaCod = 'C'"), 1);

  // A new product in each subfamily, opened on its code; each subfamily sells, so the save
  // opens the product's prices.
  const std::pair<int, int> subfamilies[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}};
  auto products = [&](const char* module, std::int64_t code) {
    int prices = 0;
    for (auto [family, subfamily] : subfamilies) {
      SCOPED_TRACE(std::string(module) + " " + std::to_string(family) + "/" + std::to_string(subfamily));
      ++code;
      expect<MaintenanceScreen>("tprecpa", [&](MaintenanceScreen& s) {
        ++prices;
        s.key(Key::Esc);
      });
      open(module, [&](MaintenanceScreen& s) {
        ASSERT_EQ(s.mode(), Mode::Insert);
        typeInto(s, "Des_prod", "producto nuevo");
        typeInto(s, "Cod_famili", std::to_string(family));
        typeInto(s, "SFamCod", std::to_string(subfamily));
        typeInto(s, "ProdGrupCo", "1");
        typeInto(s, "Stkmax_pro", "10");
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        s.key(Key::AltC);
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        s.key(Key::Esc);
      }, {&code});
      EXPECT_EQ(count("PRODUC", "Cod_prod = " + std::to_string(code)), 1);
      dialogs.clear();
    }
    EXPECT_EQ(prices, 6);
  };
  products("tprdnew", 5000);

  load(QUORVEL_SOURCE_DIR "/examples/shop/kodal");
  products("tkdlprdnew", 5000000);
  // The KODAL supplier record, on the number it proposes.
  supplier("tkdlacreed", nullptr, {{"AcreRzSoc", "molino del sur sa"}});
  EXPECT_EQ(count("ACREED", "Cod_imputa = 2.101 AND Cod_ramo = 1 AND ZonaCod = 'C'"), 2);
}

QUORVEL_ON_BACKENDS(Road);

}  // namespace
