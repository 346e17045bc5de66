// The price screen, the price-list pick list and the price control's dialog, driven as a
// user drives them.
#include "screens/picklist/picklist.h"
#include "tests/products/prices/fixture.h"
#include "tests/support/held.h"

namespace pricestest {
namespace {

using runtime::Key;
using screens::Level;
using screens::MaintenanceScreen;
using screens::Mode;

class PriceScreen : public PricesTest {
 protected:
  void prepare() override {
    PricesTest::prepare();
    recordWarnings();
    today = db::Date::today();
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdMargen, Ucomn_prod, Cod_famili, SFamCod) "
              "VALUES (9, 'tornillo', 30, 100, 1, 2)");
    db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, Ven_Imputa, ProdIva) VALUES (1, 2, 4.101, 1)");
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.101, 410100001)");
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410100001, 'ventas')");
    db().exec("INSERT INTO IVAS (Cod_iva) VALUES (1)");
    db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (1, '2000-01-01', 22)");
    db().exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')");
    db().exec("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES "
              "(1, 'publico', ' ', 1), (3, 'mayorista', ' ', 1), (7, 'otra', ' ', 1), (5, 'prov', 'C', 1)");
    for (int list : {1, 3, 7}) priceRow(list, 9, "1", 1, "4.101");
    // Right 1120/6 is registered and granted to the workstation's user.
    db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (1120, 6)");
    db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (1120, 1, 6)");
  }
  static std::string day(int offset) {
    db::Date d = db::Date::today().addDays(offset);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.day(), d.month(), d.year());
    return text;
  }
  static std::string iso(int offset) { return db::Date::today().addDays(offset).toIso(); }
  static Level& datedLevel(MaintenanceScreen& s) { return *s.levels()[1]; }
  void openOn(std::int64_t product, std::function<void(MaintenanceScreen&)> script) {
    code = product;
    open("tprecpa", script, {&code});
  }
  // Types a list code and leaves the field, as the user tabs on: the list is validated and,
  // accepted, the focus goes on into the grid.
  static void typeList(MaintenanceScreen& s, const std::string& list) {
    typeInto(s, "Cod_lista", list);
    s.tab();
  }
  // The same, and back to the list field with Esc: the row stays in view.
  static void showList(MaintenanceScreen& s, const std::string& list) {
    typeList(s, list);
    ASSERT_EQ(&s.currentLevel(), &datedLevel(s));
    s.key(Key::Esc);
  }
  std::int64_t code = 0;
};

TEST_P(PriceScreen, OpensOnTheProductsLowestListAndMovesWithinItsRows) {
  openOn(9, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_lista").integer(), 1);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "TORNILLO");
    EXPECT_EQ(s.field("Des_lista").trimmed(), "PUBLICO");
    EXPECT_EQ(s.field("Simbolo_mo").trimmed(), "$");
    EXPECT_EQ(s.field("ListNRub").trimmed(), "VENTAS");
    EXPECT_FALSE(s.field("Cod_prod").enterable());
    EXPECT_EQ(s.focused(), &s.field("Cod_lista"));
    EXPECT_EQ(s.user.workstation, "TESTWKST  ");
    EXPECT_FALSE(s.panelVisible());
    s.doLast();
    EXPECT_EQ(s.field("Cod_lista").integer(), 7);
    s.doNext();  // past the last: the row stays
    EXPECT_EQ(s.field("Cod_lista").integer(), 7);
    s.doPrevious();  // the next lower list of the product
    EXPECT_EQ(s.field("Cod_lista").integer(), 3);
    s.doFirst();
    s.doNext();
    EXPECT_EQ(s.field("Cod_lista").integer(), 3);
    s.doPrevious();
    EXPECT_EQ(s.field("Cod_lista").integer(), 1);
    // The level's statements under their own names.
    for (const char* name : {"T04083", "T040810", "T04086", "T04088", "T04089", "T04087", "T04084", "T04085"})
      EXPECT_NE(conn().find("TPRECPA", name), nullptr) << name;
    code = 555;  // what the caller gets back is the product it passed
  });
  EXPECT_EQ(code, 9);
  // A product without price rows waits in insert mode on list 0, its description shown.
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (8, 'arandela')");
  openOn(8, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_lista").integer(), 0);
    EXPECT_EQ(s.field("Des_prod").trimmed(), "ARANDELA");
    dialogs.clear();
    s.doDelete();  // only the focus goes back to the list field
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.focused(), &s.field("Cod_lista"));
  });
}

TEST_P(PriceScreen, TheListFieldRefusesInItsOrder) {
  priceRow(5, 9, "1", 1, "4.101");   // a supplier list
  priceRow(8, 9, "1", 1, "9.9");     // an imputation IMPUTA lacks
  priceRow(10, 9, "1", 0, "4.101");  // VAT code 0, which IVAS lacks
  priceRow(11, 9, "1", 1, "4.101");  // a list LISTA lacks
  priceRow(12, 9, "1", 1, "4.101");  // a list whose currency MONEDA lacks
  db().exec("INSERT INTO LISTA (Cod_lista, ListaTipo, Cod_moneda) VALUES (12, ' ', 4), (20, ' ', 1)");
  struct Case {
    const char* list;
    const char* message;
    Mode mode;
  };
  const Case cases[] = {
      {"5", "No puede modificar una lista de precios de proveedor desde aquí", Mode::Update},
      {"8", "No existe \"ListaImpu\"..", Mode::Update},
      {"10", "No existe \"pcodiva\"..", Mode::Update},
      {"11", "No existe \"Lista de Precios\"..", Mode::Update},
      {"12", "No existe \"Moneda\"..", Mode::Update},
      {"20", "No existe \"ListaImpu\"..", Mode::Insert},  // no price row: never a new one
  };
  openOn(9, [&](MaintenanceScreen& s) {
    typeList(s, "3");  // accepted: on into its dated prices
    EXPECT_EQ(&s.currentLevel(), &datedLevel(s));
    EXPECT_TRUE(dialogs.messages.empty());
    s.key(Key::Esc);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.list);
      dialogs.clear();
      typeList(s, c.list);
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      EXPECT_EQ(s.mode(), c.mode);
      if (*c.message) {
        EXPECT_EQ(s.focused(), &s.field("Cod_lista"));
      }
    }
    // With an imputation 0 stored, a list without a price row is refused for its missing
    // imputation instead.
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 410100001)");
    dialogs.clear();
    typeList(s, "20");
    EXPECT_EQ(dialogs.lastMessage(), "Debe Insertarse en Ingreso Lista de Precios");
  });
  // The product itself is checked first.
  db().exec("DELETE FROM PRODUC");
  openOn(9, [&](MaintenanceScreen& s) {
    dialogs.clear();
    typeList(s, "3");
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"Producto\"..");
  });
}

TEST_P(PriceScreen, DatedPricesAreWrittenRecomputedAndCommittedAtOnce) {
  auto other = db().second();
  openOn(9, [&](MaintenanceScreen& s) {
    s.doEnter();  // Confirm at the price row ends in the grid
    Level& d = datedLevel(s);
    ASSERT_EQ(&s.currentLevel(), &d);
    EXPECT_EQ(d.mode, Mode::Insert);
    typeInto(s, "Fecha_prec", day(-1));
    typeInto(s, "Precio_lis", "140");
    s.tab();  // a new price above the band: the control warns, the price is written
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].price, dec("140"));
    EXPECT_EQ(d.grid->rowCount(), 2);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FECHAP WHERE Cod_lista = 1"), 1);
    EXPECT_EQ(db().scalar(*other, "SELECT Precio_vig FROM PRODPR WHERE Cod_lista = 1"), 140);
    // A VAT-inclusive entry is stored net, and is not controlled.
    typeInto(s, "Fecha_prec", day(2));
    typeInto(s, "Precio_lis", "-122");
    s.tab();
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(number("SELECT Precio_lis FROM FECHAP WHERE Fecha_prec = '" + iso(2) + "'"), dec("100"));
    EXPECT_EQ(dateOf("SELECT VigFecha FROM PRODPR WHERE Cod_lista = 1"), db::Date::today().addDays(2));
    EXPECT_TRUE(dateOf("SELECT VigHFMai FROM FECHAP WHERE Fecha_prec = '" + iso(2) + "'").isEmpty());
    // The stored price typed again writes without a control.
    s.moveRow(0);
    typeInto(s, "Precio_lis", "140");
    s.tab();
    EXPECT_EQ(warnings.size(), 1u);
    // A date another line holds takes the cursor there; that line keeps its date.
    s.moveRow(0);
    typeInto(s, "Fecha_prec", day(2));
    s.tab();
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(d.grid->cell(0, 2), db::Value(db::Date::today().addDays(-1)));
    s.key(Key::Esc);
    EXPECT_EQ(&s.currentLevel(), &s.header());
    EXPECT_FALSE(conn().inTransaction());
  });
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FECHAP"), 2);
  other.reset();
}

// A new line whose date is left empty is a dated price of the empty date, and the grid
// shows it with an empty date again when the row comes back into view.
TEST_P(PriceScreen, ANewLineLeftWithoutADateIsWrittenOnTheEmptyDate) {
  openOn(9, [&](MaintenanceScreen& s) {
    s.doEnter();
    Level& d = datedLevel(s);
    ASSERT_EQ(&s.currentLevel(), &d);
    typeInto(s, "Precio_lis", "50");
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(d.grid->rowCount(), 2);
    s.key(Key::Esc);
    showList(s, "3");
    typeList(s, "1");
    ASSERT_EQ(d.grid->rowCount(), 2);
    EXPECT_EQ(d.grid->cell(0, 2), db::Value(db::Date()));
    EXPECT_EQ(d.grid->cell(0, 3), db::Value(dec("50")));
  });
  EXPECT_EQ(count("FECHAP", "Cod_lista = 1 AND Fecha_prec = '0001-01-01' AND Precio_lis = 50 AND "
                            "VigHFMai = '0001-01-01'"),
            1);
  EXPECT_EQ(count("FECHAP"), 1);
}

// A price typed on a line whose date another line holds (the empty date, or a date typed)
// goes with the cursor to that line, in update mode, and is written there; the line typed
// on stays as it was.
TEST_P(PriceScreen, APriceTypedOnALineWhoseDateAnotherHoldsIsWrittenThere) {
  struct Case {
    const char* name;
    const char* date;  // typed on the second line first, or nothing
    const char* stored;  // the first line's date, as stored
  };
  const Case cases[] = {{"the empty date", nullptr, "0001-01-01"}, {"a date typed", "10/01/2027", "2027-01-10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openOn(9, [&](MaintenanceScreen& s) {
      s.doEnter();
      Level& d = datedLevel(s);
      ASSERT_EQ(&s.currentLevel(), &d);
      if (c.date) typeInto(s, "Fecha_prec", c.date);
      typeInto(s, "Precio_lis", "55");
      s.tab();
      ASSERT_EQ(d.grid->rowCount(), 2);
      ASSERT_EQ(s.currentRow(), 1);
      if (c.date) typeInto(s, "Fecha_prec", c.date);
      typeInto(s, "Precio_lis", "77");
      EXPECT_EQ(s.currentRow(), 0);
      EXPECT_EQ(d.mode, Mode::Update);
      EXPECT_EQ(s.field("Precio_lis").decimal(), dec("77"));
      EXPECT_EQ(s.focused(), &s.field("Precio_lis"));
      s.tab();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(d.grid->rowCount(), 2);
      EXPECT_EQ(d.grid->cell(0, 3), db::Value(dec("77").rescaled(4)));
    });
    EXPECT_EQ(count("FECHAP", std::string("Cod_lista = 1 AND Fecha_prec = '") + c.stored + "' AND Precio_lis = 77"), 1);
    EXPECT_EQ(count("FECHAP"), 1);
    db().exec("DELETE FROM FECHAP");
    dialogs.clear();
  }
}

// A price typed on the new line, left without a date that the line of the empty date holds,
// takes the cursor to that line with it: after the Tab that writes it the cursor is there,
// in update mode, and the next keys change that line.
TEST_P(PriceScreen, TheCursorStaysOnTheLineAPriceReachedByItsDate) {
  dated(1, 9, iso(-9), "10");
  dated(1, 9, iso(-5), "20");
  openOn(9, [&](MaintenanceScreen& s) {
    Level& d = datedLevel(s);
    ASSERT_TRUE(s.enterGrid(d, 2));
    s.tab();  // past the empty date, as it is
    s.type(s.field("Precio_lis"), "77");
    s.tab();
    ASSERT_EQ(d.grid->rowCount(), 4);
    ASSERT_EQ(s.currentRow(), 3);
    s.tab();
    s.type(s.field("Precio_lis"), "88");
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(d.grid->rowCount(), 4);
    EXPECT_EQ(d.grid->cell(2, 3), db::Value(dec("88").rescaled(4)));
    EXPECT_EQ(s.currentRow(), 2);
    EXPECT_EQ(d.mode, Mode::Update);
    EXPECT_EQ(runtime::statusBar().mode(), " Modificar");
    EXPECT_EQ(s.focused(), &s.field("Fecha_prec"));
    EXPECT_EQ(number("SELECT Precio_lis FROM FECHAP WHERE Fecha_prec = '0001-01-01'"), dec("88"));
    s.tab();
    s.type(s.field("Precio_lis"), "99");
    s.tab();  // written on that line; then on as from any line
    EXPECT_EQ(number("SELECT Precio_lis FROM FECHAP WHERE Fecha_prec = '0001-01-01'"), dec("99"));
    EXPECT_EQ(s.currentRow(), 3);
  });
  EXPECT_EQ(count("FECHAP"), 3);
}

// The price of a row that is for several units is compared whole with the cost of one plus
// margin (130 here): never divided by the units.
TEST_P(PriceScreen, APriceForSeveralUnitsIsControlledWhole) {
  db().exec("UPDATE PRODPR SET Upre_venta = 12 WHERE Cod_lista = 1");
  openOn(9, [&](MaintenanceScreen& s) {
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &datedLevel(s));
    typeInto(s, "Fecha_prec", day(-2));
    typeInto(s, "Precio_lis", "130");
    s.tab();
    EXPECT_TRUE(warnings.empty());
    typeInto(s, "Fecha_prec", day(-1));
    typeInto(s, "Precio_lis", "1560");
    s.tab();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].price, dec("1560"));
    EXPECT_EQ(warnings[0].plusMargin, dec("130"));
    EXPECT_EQ(warnings[0].difference, dec("1430"));
  });
  EXPECT_EQ(count("FECHAP", "Cod_lista = 1"), 2);
  EXPECT_EQ(count("PRODPR", "Cod_lista = 1 AND Upre_venta = 12"), 1);
}

TEST_P(PriceScreen, ADatedPriceDeleteIsRecomputedAndFinal) {
  dated(1, 9, iso(-5), "10");
  dated(1, 9, iso(-1), "20");
  db().exec("UPDATE PRODPR SET Precio_vig = 20 WHERE Cod_lista = 1");
  auto other = db().second();
  openOn(9, [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(datedLevel(s), 2));  // the empty row: nothing is asked
    dialogs.clear();
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    s.moveRow(1);
    dialogs.answer(false);
    s.doDelete();  // No deletes nothing
    EXPECT_EQ(count("FECHAP"), 2);
    EXPECT_EQ(datedLevel(s).mode, Mode::Update);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
    EXPECT_EQ(datedLevel(s).grid->rowCount(), 2);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FECHAP"), 1);
    EXPECT_EQ(db().scalar(*other, "SELECT Precio_vig FROM PRODPR WHERE Cod_lista = 1"), 10);
  });
  other.reset();
}

TEST_P(PriceScreen, APriceRowGoesWithItsDatedPricesOldestFirst) {
  dated(3, 9, iso(-9), "1");
  dated(3, 9, iso(-5), "2");
  dated(3, 9, iso(5), "3");
  openOn(9, [&](MaintenanceScreen& s) {
    showList(s, "3");
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Producto en Lista ?"});
    EXPECT_EQ(count("FECHAP"), 3);
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(count("FECHAP"), 0);
    EXPECT_EQ(count("PRODPR", "Cod_prod = 9"), 2);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(s.field("Cod_lista").integer(), 7);  // the next row up
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.answer(true);
    s.doDelete();  // none above: insert mode on list 0, though list 1 remains
    EXPECT_EQ(s.field("Cod_lista").integer(), 0);
    EXPECT_EQ(s.mode(), Mode::Insert);
    // The row is emptied under the screen's product, whose name stays.
    EXPECT_EQ(s.field("Des_prod").trimmed(), "TORNILLO");
    EXPECT_EQ(s.field("Des_lista").trimmed(), "");
    EXPECT_EQ(count("PRODPR", "Cod_prod = 9"), 1);
  });
  // Without the right nothing is deleted and nothing asked, at either level.
  db().exec("DELETE FROM RIGHTS");
  dated(1, 9, iso(-1), "5");
  openOn(9, [&](MaintenanceScreen& s) {
    EXPECT_FALSE(s.button("Eliminar")->enabled);
    dialogs.clear();
    s.run("Eliminar");
    s.doDelete();
    ASSERT_TRUE(s.enterGrid(datedLevel(s), 0));
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.messages.empty());
  });
  EXPECT_EQ(count("FECHAP"), 1);
  EXPECT_EQ(count("PRODPR", "Cod_prod = 9"), 1);
}

TEST_P(PriceScreen, KodalMovesShowAtOnceAndNoneOutlivesItsRow) {
  kodal();
  db().exec("INSERT INTO PREFCO (CPrefCod, CPrefListM) VALUES (0, 50)");
  dated(50, 9, iso(-20), "1", iso(10));  // a block until ten days from now
  dated(3, 9, iso(-30), "5");
  openOn(9, [&](MaintenanceScreen& s) {
    typeList(s, "3");
    Level& d = datedLevel(s);
    ASSERT_EQ(&s.currentLevel(), &d);
    s.moveRow(1);
    typeInto(s, "Fecha_prec", day(-2));
    typeInto(s, "Precio_lis", "6");
    s.tab();  // stored on the day typed, moved past the block: the grid shows the move
    ASSERT_EQ(d.grid->rowCount(), 3);
    EXPECT_EQ(d.grid->cell(1, 2), db::Value(db::Date::today().addDays(11)));
    EXPECT_EQ(number("SELECT Precio_vig FROM PRODPR WHERE Cod_lista = 3"), dec("5"));
    s.key(Key::Esc);
    // Deleting the oldest price lets the moved one fall into the block again as the
    // recomputation runs; the walk deletes it all the same.
    db().exec("DELETE FROM FECHAP WHERE Cod_lista = 3");
    dated(3, 9, iso(-30), "5");
    dated(3, 9, iso(-2), "6");  // inside the block
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(count("FECHAP", "Cod_lista = 3"), 0);
    EXPECT_EQ(count("PRODPR", "Cod_lista = 3"), 0);
  });
}

// The price screen while another workstation holds or writes its rows.
class PriceScreenElsewhere : public PriceScreen {};

TEST_P(PriceScreenElsewhere, ADatedPriceHeldElsewhereOffersAWayOutOfTheRowDelete) {
  // The held one lies behind the price in force: the recomputations never wait for it.
  dated(3, 9, iso(-9), "1");
  dated(3, 9, iso(-7), "2");
  dated(3, 9, iso(-5), "3");
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 3 AND Fecha_prec = ?",
                        {db::Date::today().addDays(-7)});
  openOn(9, [&](MaintenanceScreen& s) {
    showList(s, "3");
    dialogs.answers({true, true, false});  // delete, retry once, then give up
    s.doDelete();
    EXPECT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(dialogs.questions.back(), "FECHAP   reservado por otro. ¿Reintenta? (S/N)");
    EXPECT_EQ(count("FECHAP", "Cod_lista = 3"), 2);  // the first was deleted and committed
    EXPECT_EQ(count("PRODPR", "Cod_lista = 3"), 1);
    EXPECT_EQ(s.mode(), Mode::Update);
    (void)other->commit();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(count("PRODPR", "Cod_lista = 3"), 0);
  });
  other.reset();
}

TEST_P(PriceScreenElsewhere, ADatedPriceStoredElsewhereMeanwhileIsRefusedAndPendingWorkStays) {
  auto other = db().second();
  openOn(9, [&](MaintenanceScreen& s) {
    s.doEnter();
    // Work of this workstation not yet committed.
    ASSERT_TRUE(conn().executeDirect("UPDATE LISTA SET Des_lista = 'pendiente' WHERE Cod_lista = 7").ok());
    typeInto(s, "Fecha_prec", day(3));
    s.tab();
    ASSERT_TRUE(other->executeDirect("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis, VigHFMai) "
                                     "VALUES (1, 9, '" + iso(3) + "', 77, '0001-01-01')").ok());
    ASSERT_TRUE(other->commit().ok());
    dialogs.clear();
    typeInto(s, "Precio_lis", "50");
    s.tab();
    EXPECT_EQ(dialogs.lastMessage(), "Ya existe el registro");
    EXPECT_EQ(s.focused(), &s.field("Precio_lis"));
    // No recomputation ran: nothing was committed.
    EXPECT_TRUE(conn().inTransaction());
    EXPECT_TRUE(dateOf("SELECT VigFecha FROM PRODPR WHERE Cod_lista = 1").isEmpty());
    s.key(Key::Esc);
    s.key(Key::Esc);
  });
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LISTA WHERE Des_lista = 'pendiente'"), 1);
  EXPECT_EQ(db().scalar(*other, "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 1"), 77);
  other.reset();
}

class ListPicker : public PricesTest {
 protected:
  void prepare() override {
    PricesTest::prepare();
    runtime::registerProcedure("pvprepre", [this](const runtime::Args& a) {
      ++behaviourReads;
      if (!behaviour.empty()) a.put(0, behaviour);
    });
    db().exec("INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$'), (2, 'U$S')");
    db().exec("INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES "
              "(3, 'VENTAS', ' ', 1), (1, 'VENDEDOR', ' ', 2), (5, 'PROV', 'C', 1), (7, 'OTRA', ' ', 9), "
              "(8, 'RARA', 'X', 1)");
  }
  static std::vector<std::int64_t> codes(screens::PickList& p) {
    std::vector<std::int64_t> out;
    for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(p.list().cell(r, 0)));
    return out;
  }
  std::string behaviour;
  int behaviourReads = 0;
};

TEST_P(ListPicker, SaleListsOrSupplierListsWithTheirSymbol) {
  std::int64_t list = 500;
  open<screens::PickList>("wselprec", [&](screens::PickList& p) {
    EXPECT_EQ(codes(p), (std::vector<std::int64_t>{1, 3, 7}));  // from the lowest, whatever was passed
    EXPECT_EQ(p.list().cell(0, 2), db::Value(std::string("U$S  ")));
    EXPECT_EQ(p.list().cell(2, 2), db::Value(std::string("     ")));  // a currency without a row
    EXPECT_EQ(p.filter("ListaTipo").controlKind(), runtime::Control::Check);
    p.focusFilter(2);
    p.filter("ListaTipo").choose(std::string("C"));
    p.leaveFilter();
    p.focusList();
    EXPECT_EQ(codes(p), std::vector<std::int64_t>{5});
    p.focusFilter(2);
    p.filter("ListaTipo").choose(std::string(" "));
    p.setFilter("Des_lista", "ven");
    p.focusList();
    EXPECT_EQ(codes(p), (std::vector<std::int64_t>{1, 3}));
    p.moveRow(1);
    p.key(Key::Esc);  // the code passed comes back
  }, {&list});
  EXPECT_EQ(list, 500);
  open<screens::PickList>("wselprec", [&](screens::PickList& p) {
    p.moveRow(1);
    p.doEnter();
  }, {&list});
  EXPECT_EQ(list, 3);
}

TEST_P(ListPicker, AgregarRefusesInForcedPriceModeAndOpensNothing) {
  behaviour = "F";
  std::int64_t list = 0;
  // The behaviour is read when Agregar asks: an opening that adds nothing reads nothing.
  open<screens::PickList>("wselprec", [](screens::PickList& p) { p.key(Key::Esc); }, {&list});
  EXPECT_EQ(behaviourReads, 0);
  host.shown.clear();
  open<screens::PickList>("wselprec", [&](screens::PickList& p) {
    p.moveRow(1);
    dialogs.clear();
    p.key(Key::F6);
    p.runEvent("'AGREGAR'");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>(2, "No Permite Igresar Precio si es Forzado"));
    EXPECT_EQ(p.list().current(), 1);  // not reloaded
    EXPECT_EQ(p.reloadRequest(), 0);
    behaviour = " ";
    p.doEnter();
  }, {&list});
  EXPECT_EQ(behaviourReads, 1);
  EXPECT_EQ(host.shown, std::vector<std::string>{"wselprec"});
  // Prices not forced: Agregar does nothing.
  open<screens::PickList>("wselprec", [&](screens::PickList& p) {
    dialogs.clear();
    p.key(Key::F6);
    EXPECT_TRUE(dialogs.messages.empty());
    p.key(Key::Esc);
  }, {&list});
}

TEST_P(ListPicker, ThePriceControlDialogShowsTheFiguresAndHandsThemBack) {
  std::int64_t product = 9;
  std::string description = "tornillo", caption = "VENTAS - Para Ventas";
  db::Decimal price = dec("136.51"), cost = dec("100"), difference = dec("6.51"), margin = dec("30"),
              plus = dec("130");
  open<runtime::Screen>("wctrpvpc", [&](runtime::Screen& d) {
    EXPECT_EQ(d.caption(), "Control Precio Venta vs Compra");
    EXPECT_EQ(d.field("Cod_prod").integer(), 9);
    EXPECT_EQ(d.field("Des_prod").trimmed(), "TORNILLO");
    EXPECT_EQ(d.field("Diferencia").decimal(), dec("6.51"));
    EXPECT_EQ(d.field("CostoUtil").decimal(), dec("130"));
    EXPECT_EQ(d.field("Lista").trimmed(), "VENTAS - PARA VENTAS");
    EXPECT_EQ(d.button("Salir")->tooltip, "Vuelve al Dialogo Anterior");
    EXPECT_FALSE(d.panelVisible());
    for (const auto& f : d.fields()) EXPECT_FALSE(f.enterable()) << f.name();
    d.key(Key::AltC);
  }, {&product, &description, &price, &cost, &difference, &margin, &plus, &caption});
  EXPECT_EQ(description, "tornillo");
  EXPECT_EQ(price, dec("136.51"));
}

QUORVEL_ON_BACKENDS(PriceScreen);
QUORVEL_ON_POSTGRES(PriceScreenElsewhere);
QUORVEL_ON_BACKENDS(ListPicker);

}  // namespace
}  // namespace pricestest
