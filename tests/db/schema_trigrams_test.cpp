// A text's trigram index in the schema: made on an upgrade over the rows there are, gone with
// its declaration; on SQLite an FTS5 table its triggers keep in step with every write, on
// PostgreSQL a GIN index whose list of new entries stays short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/schema.h"
#include "tests/db/schematest.h"

namespace schematest {
namespace {

// What SQLite alone has: a trigram index that triggers keep in step.
class SqliteSchema : public Schema {};
INSTANTIATE_TEST_SUITE_P(Backends, SqliteSchema, ::testing::Values(db::Backend::Sqlite), testsupport::backendName);

// A text's trigram index is made on an upgrade, over the rows there are, and goes with its
// declaration: SQLite's FTS5 table and its triggers, PostgreSQL's GIN index.
TEST_P(Schema, ATextsTrigramIndexIsMadeOverTheRowsThereAreAndGoesWithItsDeclaration) {
  const bool sqlite = GetParam() == db::Backend::Sqlite;
  const std::vector<db::ColumnDef> columns{{"Code", db::integer(6)}, {"Name", db::text(20)}};
  db::Schema plain, found;
  plain.add({"TTRG", columns, {"Code"}, {db::searched("Name")}});
  found.add({"TTRG", columns, {"Code"}, {db::searched("Name")}, {"Name"}});
  ASSERT_TRUE(db::createSchema(conn(), plain).ok());
  db().exec("INSERT INTO TTRG (Code, Name) VALUES (1, 'ABCDEF'), (2, 'XCDEX'), (3, 'ABC')");
  const std::string name = db::trigramName("TTRG", "Name");
  EXPECT_EQ(name, "TTRG_NAME_TRGM");
  auto objects = [&] {
    return db().scalar(sqlite ? "SELECT COUNT(*) FROM sqlite_master WHERE UPPER(name) LIKE 'TTRG!_NAME!_TRGM%' ESCAPE '!'"
                              : "SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                                "indexname = 'ttrg_name_trgm' AND indexdef LIKE '%gin_trgm_ops%'");
  };
  std::vector<std::string> kept, notes;
  ASSERT_TRUE(db::createSchema(conn(), found, &kept, &notes).ok());
  EXPECT_TRUE(kept.empty() && notes.empty()) << ::testing::PrintToString(kept) << ::testing::PrintToString(notes);
  // SQLite: the table, the three it keeps its entries in, the table of the texts a write
  // replaces and five triggers.
  EXPECT_EQ(objects(), sqlite ? 10 : 1);
  if (sqlite) {
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + name + " WHERE " + name + " MATCH '\"CDE\"'"), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + name + " WHERE " + name + " MATCH '\"cde\"'"), 0)
        << "its trigrams in their own case";
  }
  EXPECT_EQ(indexesOf("TTRG"), std::vector<std::string>{sqlite ? "NAME" : "bytes NAME"})
      << "the trigrams are no index the catalogue describes";
  ASSERT_TRUE(db::createSchema(conn(), plain, &kept, &notes).ok());
  EXPECT_EQ(objects(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TTRG"), 3);
}

// On PostgreSQL a trigram index keeps its list of new entries short, however it was made:
// one of an earlier version gets the limit at the next completion, one whose limit the
// server's keeper set keeps it, and a limit that cannot be set leaves the completion whole.
class ServerSchema : public Schema {};
QUORVEL_ON_POSTGRES(ServerSchema);

TEST_P(ServerSchema, ATrigramIndexKeepsItsListOfNewEntriesShort) {
  db::Schema found;
  found.add({"TTRG", {{"Code", db::integer(6)}, {"Name", db::text(20)}}, {"Code"}, {db::searched("Name")}, {"Name"}});
  auto limit = [&](const char* kb) {
    return db().scalar(std::string("SELECT COUNT(*) FROM pg_class WHERE oid = 'ttrg_name_trgm'::regclass AND "
                                   "'gin_pending_list_limit=") + kb + "' = ANY(reloptions)");
  };
  ASSERT_TRUE(db::createSchema(conn(), found).ok());
  EXPECT_EQ(limit("256"), 1) << "made with it";
  db().exec("ALTER INDEX ttrg_name_trgm RESET (gin_pending_list_limit)");
  ASSERT_TRUE(db::createSchema(conn(), found).ok());
  EXPECT_EQ(limit("256"), 1) << "an earlier version's";
  db().exec("ALTER INDEX ttrg_name_trgm SET (gin_pending_list_limit = 1024)");
  ASSERT_TRUE(db::createSchema(conn(), found).ok());
  EXPECT_EQ(limit("1024"), 1) << "the keeper's own";
  // In use by another workstation past the lock's wait: the completion goes on without it.
  db().exec("ALTER INDEX ttrg_name_trgm RESET (gin_pending_list_limit)");
  {
    std::unique_ptr<db::Connection> other = db().second();
    // A search there, in its transaction: the index stays in its use until it ends.
    ASSERT_TRUE(other->executeDirect("SELECT COUNT(*) FROM TTRG WHERE CAST(Name AS TEXT) LIKE '%BC%'").ok());
    const db::Status st = db::createSchema(conn(), found);
    EXPECT_TRUE(st.ok()) << db::errorText(st);
    EXPECT_EQ(limit("256"), 0);
    EXPECT_TRUE(other->rollback().ok());
  }
  ASSERT_TRUE(db::createSchema(conn(), found).ok());
  EXPECT_EQ(limit("256"), 1) << "at the next completion";
}

// Whoever writes the table, its FTS5 table holds each row's text as it is now, also after
// the table was made again (its rowids may be others then) or another program dropped a
// trigger.
TEST_P(SqliteSchema, TheTrigramTableFollowsEveryWriteToItsTable) {
  const std::vector<db::ColumnDef> columns{{"Code", db::integer(6)}, {"Name", db::text(20)}, {"Other", db::text(2)}};
  db::Schema keyed, unkeyed;
  unkeyed.add({"TTRG", columns, {}, {}, {"Name"}});
  keyed.add({"TTRG", columns, {"Code"}, {}, {"Name"}});
  const std::string name = db::trigramName("TTRG", "Name");
  auto contain = [&](const std::string& text) {
    std::vector<std::int64_t> codes;
    auto& q = conn().declare({"TEST", "CONTAIN"},
                             db::Sql("SELECT Code FROM TTRG WHERE rowid IN (SELECT rowid FROM " + name + " WHERE " +
                                     name + " MATCH ?) ORDER BY Code"),
                             db::Write::No, {{db::text(0)}, {db::integer(6)}});
    q.set(1, "\"" + text + "\"");
    db::Cursor cursor(q);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) codes.push_back(q.integer(1));
    return codes;
  };
  // Every entry made from its row's text as it is: FTS5 compares them with the table.
  auto consistent = [&] {
    db::Status st = conn().executeDirect("INSERT INTO " + name + " (" + name + ", rank) VALUES ('integrity-check', 1)");
    EXPECT_TRUE(st.ok()) << db::errorText(st);
    EXPECT_TRUE(conn().commit().ok());
  };
  using Codes = std::vector<std::int64_t>;
  ASSERT_TRUE(db::createSchema(conn(), unkeyed).ok());
  auto& insert = conn().declare({"TEST", "INSERT"}, db::Sql("INSERT INTO TTRG (Code, Name) VALUES (?, ?)"),
                                db::Write::Yes, {{db::integer(6), db::text(20)}, {}});
  for (const auto& [code, text] : {std::pair{1, "UNO QXJ"}, std::pair{2, "DOS"}, std::pair{3, "TRES QXJ"}}) {
    insert.set(1, std::int64_t{code});
    insert.set(2, text);
    ASSERT_TRUE(insert.execute().ok());
  }
  ASSERT_TRUE(conn().commit().ok());
  db().exec("INSERT INTO TTRG (Code, Name) VALUES (4, 'CUATRO QXJ')");  // another program's, unpadded
  EXPECT_EQ(contain("QXJ"), (Codes{1, 3, 4}));
  db().exec("UPDATE TTRG SET Name = 'DOS QXJ' WHERE Code = 2");
  db().exec("UPDATE TTRG SET Name = 'UNO' WHERE Code = 1");
  db().exec("UPDATE TTRG SET Other = 'X' WHERE Code = 3");
  db().exec("DELETE FROM TTRG WHERE Code = 4");
  EXPECT_EQ(contain("QXJ"), (Codes{2, 3}));
  db().exec("UPDATE TTRG SET Name = 'TRES QXJ  ' WHERE Code = 3");  // the same text to RTRIM, not byte for byte
  consistent();
  db().exec("DELETE FROM TTRG WHERE Code = 3");
  EXPECT_EQ(contain("QXJ"), (Codes{2}));
  EXPECT_EQ(contain("UNO"), (Codes{1}));
  consistent();
  // Made again with its rows to gain its key: other rowids, the entries made again.
  db().exec("DELETE FROM TTRG WHERE Code = 1");
  db().exec("INSERT INTO TTRG (Code, Name) VALUES (5, 'CINCO QXJ'), (1, 'UNO QXJ')");
  ASSERT_TRUE(db::createSchema(conn(), keyed).ok());
  EXPECT_EQ(contain("QXJ"), (Codes{1, 2, 5}));
  db().exec("INSERT INTO TTRG (Code, Name) VALUES (6, 'SEIS QXJ')");
  db().exec("UPDATE TTRG SET Code = 7 WHERE Code = 2");
  EXPECT_EQ(contain("QXJ"), (Codes{1, 5, 6, 7}));
  consistent();
  // A trigger another program dropped: the writes it missed are there once it is back.
  db().exec("DROP TRIGGER " + name + "_I");
  db().exec("INSERT INTO TTRG (Code, Name) VALUES (8, 'OCHO QXJ')");
  ASSERT_TRUE(db::createSchema(conn(), keyed).ok());
  EXPECT_EQ(contain("QXJ"), (Codes{1, 5, 6, 7, 8}));
  consistent();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'TTRG'"), 5);
}

}  // namespace
}  // namespace schematest
