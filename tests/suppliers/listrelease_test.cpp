// A supplier's purchase lists made and released while its record is open, in every
// edition, as another workstation sees them and the supplier that names them.
#include <ostream>

#include "suppliers/pricelists.h"
#include "tests/suppliers/editionfixture.h"

namespace supplierstest {
namespace {

class ListRelease : public EditionFixture {
 protected:
  // What another workstation reads of a supplier's lists: its two numbers and its box, and
  // how many of its LISTA rows are stored.
  struct Seen {
    std::int64_t list1, list2;
    std::string opens;
    std::int64_t lists;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Seen& v) {
      return o << v.list1 << "/" << v.list2 << " " << v.opens << ", " << v.lists << " lists";
    }
  };
  Seen seenBy(db::Connection& other, std::int64_t supplier, std::int64_t list1, std::int64_t list2) {
    auto& q = other.declare({"TEST", "SEENLISTS"},
                            db::Sql("SELECT ProvLst1, ProvLst2, ProvApLst FROM ACREED WHERE Nro_acreed = ?"),
                            db::Write::No, {{db::integer(6)}, {db::integer(6), db::integer(6), db::text(1)}});
    q.set(1, supplier);
    Seen out{-1, -1, "(none)", 0};
    if (q.first().ok()) out = {q.integer(1), q.integer(2), std::string(db::rtrim(q.text(3))), 0};
    q.release();
    out.lists = db().scalar(other, "SELECT COUNT(*) FROM LISTA WHERE Cod_lista IN (" + n(list1) + ", " + n(list2) + ")");
    EXPECT_TRUE(other.commit().ok());
    return out;
  }
};

// A supplier ticks the box and passes the dollar list (its lists are made), goes to its
// notes (its row is written with them), comes back by the lists' tab, unticks the box and
// releases them: from that moment another workstation reads the supplier committed with no
// list and the box unticked, never naming lists that are gone; the same after the record
// is left.
TEST_P(ListRelease, AWrittenSupplierIsCommittedWithTheListsItReleases) {
  const Seen none{0, 0, "N", 0};
  for (Edition e : kEditions) {
    SCOPED_TRACE(nameOf(e));
    install(e);
    for (const char* t : {"ACREED", "ACRSTT", "LISTA"}) db().exec(std::string("DELETE FROM ") + t);
    stored(300);
    auto other = db().second();
    record(e, 0, [&](MaintenanceScreen& s) {
      typeKey(s, "300");
      ASSERT_EQ(s.mode(), Mode::Update);
      typeInto(s, "ProvApLst", "S");
      s.focus(s.field("ProvLst2"));
      s.focus(s.field("NotaListas"));
      ASSERT_EQ(s.field("ProvLst1").integer(), 100300);
      ASSERT_EQ(s.field("ProvLst2").integer(), 200300);
      s.pageChosen("Observaciones");
      ASSERT_TRUE(s.currentLevel().isChild());
      ASSERT_EQ(count("ACREED", "Nro_acreed = 300 AND ProvLst1 = 100300 AND ProvLst2 = 200300 AND ProvApLst = 'S'"),
                1);
      s.pageChosen("Listas de precios");
      ASSERT_FALSE(s.currentLevel().isChild());
      dialogs.clear();
      dialogs.answer(true);
      typeInto(s, "ProvApLst", "N");
      s.tab();
      EXPECT_EQ(dialogs.questions, std::vector<std::string>{suppliers::kReleaseQuestion});
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(s.field("ProvLst1").integer(), 0);
      EXPECT_EQ(s.field("ProvLst2").integer(), 0);
      EXPECT_EQ(seenBy(*other, 300, 100300, 200300), none);
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
    EXPECT_EQ(seenBy(*other, 300, 100300, 200300), none);
  }
}

// Lists made or released while a supplier is open are committed at that moment, in every
// edition: another workstation sees them so before the supplier is saved, and leaving the
// supplier unsaved undoes neither. A stored supplier whose lists were released is committed
// with them naming none and its box unticked, its other changes left unsaved; one whose
// lists were made keeps its empty ones until it is saved.
TEST_P(ListRelease, ListsMadeOrReleasedAreCommittedAtOnce) {
  struct Case {
    const char* name;
    std::int64_t supplier;
    bool release;  // unticked and Yes; else ticked with no lists, the dollar list passed
    std::int64_t shown1, shown2;
    std::vector<std::int64_t> seen;  // the lists another workstation sees, then and after
    std::int64_t prices;             // their price rows and dated prices it sees
  };
  const Case cases[] = {
      {"Released", 7, true, 0, 0, {300000}, 3},
      {"Made", 8, false, 100008, 200008, {100007, 100008, 200007, 200008, 300000}, 9},
  };
  auto seen = [this](const std::string& sql) {
    auto other = db().second();
    return db().scalar(*other, sql);
  };
  auto seenLists = [this] {
    auto other = db().second();
    return listCodes(*other);
  };
  for (Edition e : kEditions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(nameOf(e) + " " + c.name);
      for (const char* t : {"ACREED", "LISTA", "PRODPR", "FECHAP"}) db().exec(std::string("DELETE FROM ") + t);
      stored(7);
      stored(8);
      db().exec("UPDATE ACREED SET ProvApLst = 'S', ProvLst1 = 100007, ProvLst2 = 200007 WHERE Nro_acreed = 7");
      db().exec("UPDATE ACREED SET ProvApLst = 'S' WHERE Nro_acreed = 8");
      list(100007);
      list(200007, 2);
      list(300000);  // another supplier's, with its product
      priced(100007, 5);
      priced(200007, 5);
      priced(300000, 5);
      dialogs.clear();
      record(e, 0, [&](MaintenanceScreen& s) {
        typeKey(s, n(c.supplier));
        ASSERT_EQ(s.mode(), Mode::Update);
        typeInto(s, "Nom_acreed", "sin guardar");
        if (c.release) {
          typeInto(s, "ProvApLst", "N");
          dialogs.answer(true);
          s.focus(s.field("NotaListas"));
          EXPECT_EQ(dialogs.questions, std::vector<std::string>{suppliers::kReleaseQuestion});
        } else {
          s.focus(s.field("ProvLst2"));
          s.focus(s.field("NotaListas"));
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_EQ(s.field("ProvLst1").integer(), c.shown1);
        EXPECT_EQ(s.field("ProvLst2").integer(), c.shown2);
        EXPECT_EQ(seenLists(), c.seen);
        EXPECT_EQ(seen("SELECT COUNT(*) FROM PRODPR") + seen("SELECT COUNT(*) FROM FECHAP"), c.prices);
        // Left unsaved: the record closes without a word.
        s.key(Key::Esc);
      });
      EXPECT_EQ(seenLists(), c.seen);
      EXPECT_EQ(seen("SELECT COUNT(*) FROM PRODPR") + seen("SELECT COUNT(*) FROM FECHAP"), c.prices);
      const char* seven = c.release ? "ProvLst1 = 0 AND ProvLst2 = 0 AND ProvApLst = 'N'"
                                    : "ProvLst1 = 100007 AND ProvLst2 = 200007 AND ProvApLst = 'S'";
      EXPECT_EQ(seen(std::string("SELECT COUNT(*) FROM ACREED WHERE Nom_acreed = 'GUARDADO' AND ((Nro_acreed = 7 "
                                 "AND ") + seven + ") OR (Nro_acreed = 8 AND ProvLst1 = 0 AND ProvLst2 = 0 AND "
                                 "ProvApLst = 'S'))"),
                2);
    }
  }
}

QUORVEL_ON_BACKENDS(ListRelease);

}  // namespace
}  // namespace supplierstest
