// The standard edition's supplier record: the guarded delete with its status notes, a delete
// the server refuses, and the status grid's notes by their stored moment.
#include "tests/suppliers/tacreedfixture.h"

namespace supplierstest {
namespace {

// The nine checks run in order: the first table holding the supplier refuses with its
// name; with none, the supplier goes with its status notes after the question.
TEST_P(Tacreed, TheDeleteChecksInOrderAndTheCascade) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* refusal;  // none: deleted
  };
  const Case cases[] = {
      {"a piece and a purchase document",
       {"INSERT INTO PIEZAS (PiezCod, PiezAcr) VALUES ('P1', 700)",
        "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('FC', 1, 700)"},
       " Pieza "},
      {"an agency preference", {"INSERT INTO PREFGE (GPrfCod, Nro_acreed) VALUES (1, 700)"}, " Preferencias Gestoría "},
      {"a sample",
       {"INSERT INTO MUESTRA (Nro_acreed, muesprod, muesfech, muesoper) VALUES (700, 1, '2024-01-01', 1)"},
       " Muestra "},
      {"a segment", {"INSERT INTO SEGMENTO (SegmId, Nro_acreed, Cod_famili, SFamCod) VALUES (1, 700, 1, 1)"},
       " Segmentos "},
      {"an agency type", {"INSERT INTO GETPR (GeVPTipo, Nro_acreed) VALUES ('T', 700)"}, " Tipo y Proveedor Gestoria "},
      {"a supplier family", {"INSERT INTO FAMPRO (ProdGrupCo, Nro_acreed) VALUES (1, 700)"}, " Familia de Proveedores "},
      {"a withholding", {"INSERT INTO ACRRET (Nro_acreed, DGIRForm) VALUES (700, 1)"}, " Retención a Proveedor "},
      {"a purchase document", {"INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed) VALUES ('FC', 1, 700)"},
       " Comprobante de Compra "},
      {"a text line", {"INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (700, 1, 'X')"},
       " Lineas de Acreedor "},
      {"nothing", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"PIEZAS", "PREFGE", "MUESTRA", "SEGMENTO", "GETPR", "FAMPRO", "ACRRET", "CDOCUM", "ACRLIN",
                          "ACRSTT", "ACREED"})
      db().exec(std::string("DELETE FROM ") + t);
    stored(700);
    stored(710);
    for (const char* at : {"2024-03-05 10:00:00", "2023-01-01 08:30:00", "2024-12-31 23:59:00"})
      db().exec(std::string("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (700, '") + at + "', 1)");
    for (const auto& r : c.rows) db().exec(r);
    dialogs.clear();
    openOn(0, [&](MaintenanceScreen& s) {
      enter(s, "Nro_acreed", "700", "Nom_acreed");
      dialogs.answer(true);
      s.doDelete();
      if (c.refusal) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("Eliminación no válida, hay información en") +
                                                             c.refusal});
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_EQ(s.field("Nro_acreed").integer(), 700);
        // The stored values again, with their names.
        EXPECT_EQ(s.field("Cod_ramo").integer(), 1);
        EXPECT_EQ(s.field("Des_ramo").trimmed(), "COMERCIO");
        EXPECT_EQ(s.field("Nom_acreed").trimmed(), "PROV 700");
      } else {
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{kCascade});
        EXPECT_EQ(s.field("Nro_acreed").integer(), 710);  // the next one up
        EXPECT_EQ(s.mode(), Mode::Update);
      }
      EXPECT_EQ(s.focused(), &s.field("Nro_acreed"));
      s.key(Key::Esc);
    });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 700"), c.refusal ? 1 : 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACRSTT"), c.refusal ? 3 : 0);
  }
}

// A supplier whose own row the server refuses to delete keeps its status notes: the delete
// undoes its own work.
TEST_P(Tacreed, ADeleteRefusedByTheServerLeavesTheSupplierWhole) {
  stored(700);
  for (const char* at : {"2024-03-05 10:00:00", "2023-01-01 08:30:00"})
    db().exec(std::string("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (700, '") + at + "', 1)");
  // A table of another program that refers to the supplier, which no check reads.
  if (db().backend() == db::Backend::Postgres) {
    db().exec("CREATE TABLE OTRAREF (Nro_acreed INTEGER REFERENCES ACREED (Nro_acreed))");
    db().exec("INSERT INTO OTRAREF (Nro_acreed) VALUES (700)");
  } else {
    db().exec("CREATE TRIGGER keep_supplier BEFORE DELETE ON ACREED BEGIN SELECT RAISE(ABORT, 'referenced'); END");
  }
  openOn(0, [&](MaintenanceScreen& s) {
    enter(s, "Nro_acreed", "700", "Nom_acreed");
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(db().reporter().errors.size(), 1u);  // the server's refusal, shown
    EXPECT_EQ(s.field("Nro_acreed").integer(), 700);
    EXPECT_EQ(s.mode(), Mode::Update);
    s.key(Key::Esc);
  });
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACREED WHERE Nro_acreed = 700"), 1);
  EXPECT_EQ(storedStatuses(700), (Rows{{"2023-01-01 08:30:00", 1}, {"2024-03-05 10:00:00", 1}}));
}

// The status notes: a note stored with seconds is found by its minute, changed and deleted
// by its stored moment; a new note is written under its typed minute; an impossible date is
// refused in its cell.
TEST_P(Tacreed, StatusNotesByTheirStoredMoment) {
  stored(900, "2020-01-01");
  db().exec("INSERT INTO ACRSTT (Nro_acreed, ProvFeStat, CueSCod) VALUES (900, '2024-03-05 10:00:30', 1)");
  openOn(900, [&](MaintenanceScreen& s) {
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    EXPECT_EQ(rows(s), (Rows{{"2024-03-05 10:00:30", 1}, {"0001-01-01 00:00:00", 0}}));
    ASSERT_TRUE(s.moveRow(1));
    dialogs.clear();
    // Impossible: refused where it is typed, by the date-time control's passing notice, and
    // again as the cell is left; nothing stored.
    EXPECT_FALSE(s.type(s.field("ProvFeStat"), "31/04/24 10:00"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Invalid DateTime"});
    s.tab();
    EXPECT_EQ(s.focused(), &s.field("ProvFeStat"));
    EXPECT_EQ(dialogs.notices, (std::vector<std::string>{"Invalid DateTime", "Invalid DateTime"}));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // The stored note's minute typed on the empty row takes the cursor to that note.
    typeInto(s, "ProvFeStat", "05/03/24 10:00");
    s.tab();
    EXPECT_EQ(s.currentRow(), 0);
    typeInto(s, "CueSCod", "2");
    s.tab();
    // A new note.
    ASSERT_TRUE(s.moveRow(1));
    typeInto(s, "ProvFeStat", "06/03/24 11:15");
    s.tab();
    typeInto(s, "CueSCod", "1");
    s.tab();
    s.key(Key::Esc);
  });
  EXPECT_EQ(storedStatuses(900), (Rows{{"2024-03-05 10:00:30", 2}, {"2024-03-06 11:15:00", 1}}));
  // Deleted by its stored moment.
  openOn(900, [&](MaintenanceScreen& s) {
    s.doEnter();
    ASSERT_EQ(&s.currentLevel(), &grid(s)) << dialogs.lastMessage();
    ASSERT_TRUE(s.moveRow(0));
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kRowDelete});
    EXPECT_EQ(rows(s), (Rows{{"2024-03-06 11:15:00", 1}, {"0001-01-01 00:00:00", 0}}));
    s.key(Key::Esc);
  });
  EXPECT_EQ(storedStatuses(900), (Rows{{"2024-03-06 11:15:00", 1}}));
}

}  // namespace
}  // namespace supplierstest
