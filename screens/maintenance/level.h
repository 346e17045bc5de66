#pragma once
// A level of a maintenance screen: its table, key and fields, and the statements that are
// generated from them once per process.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "runtime/field.h"
#include "runtime/grid.h"

namespace screens {

enum class Mode { Insert, Update, Delete };
const char* modeWord(Mode mode);  // " Insertar", " Modificar", " Eliminar"

// An existence query on a referencing table, by the record's key; any status but 101
// refuses the delete with the caption.
struct DeleteCheck {
  std::string caption;  // " Producto "
  std::string sql;      // "SELECT Cod_prod FROM PRODUC WHERE OrigNro = ?"
  // Fields whose values are the parameters, in order; the level's key fields when empty.
  std::vector<std::string> params;
  std::string name{};  // the statement's own name (none: the generated one)
};

// A look-up of a reference field: the referenced row fills display fields; no row fails
// with "No existe \"<table>\"..".
struct Lookup {
  std::string field;             // the reference field
  std::string table;             // as the message names it: "kMPag"
  std::string sql;               // "SELECT MPagDes FROM KMPAG WHERE MPagCod = ?"
  std::vector<std::string> fill{};    // display fields, one per result column
  std::vector<std::string> params{};  // parameter fields; the reference field when empty
  bool blankPasses = false;  // an empty reference (blanks, 0) passes without a row
  // The field whose empty value blankPasses tests; the reference field when empty (a
  // look-up made on a value another look-up brought).
  std::string blankField{};
  // An empty reference is looked up like any other and passes only when no row is there.
  bool emptySpared = false;
  // After the row is copied into the display fields (at load and in validation).
  std::function<void()> found{};
  // A check of what the look-up found, run when it validates (not on a load) before the
  // next look-up; false refuses, the check having said why.
  std::function<bool()> then{};
  std::string name{};  // the statement's own name (none: the generated one)
  // The one result column, of this type, becomes the reference field's tooltip (blank
  // without a row): a description with no field of its own.
  std::optional<db::Spec> tooltip{};
  // Whether a load reads it this time (none: every load); a validation always does. A look-up
  // that fills nothing is read by validations alone.
  std::function<bool()> onLoad{};
};

// The names a screen gives a level's statements; a role left empty takes the generated
// name (the level's prefix and a sequence number).
struct StatementNames {
  std::string lock{}, navigate{}, insert{}, update{}, remove{}, modeRead{};
  // A sub-grid's rows for the parent key; the key columns of the rows a cascade deletes
  // (none: the rows' statement serves).
  std::string rows{}, cascade{};
};

class Level {
 public:
  Level(std::string table, int number) : table_(std::move(table)), number_(number) {}

  // Declaration.
  std::string caption;                // the level's caption in the cascade question
  std::vector<runtime::Field*> fields;   // in tab order (display fields included)
  std::vector<runtime::Field*> columns;  // the table's columns, key columns first
  std::vector<runtime::Field*> keys;     // key columns (a child's: the parent's, then its own)
  // A sub-grid's cells: the table's columns and the look-ups' display fields, in the order
  // declared (set by the load step, unless the screen lists them itself).
  std::vector<runtime::Field*> cells;
  int fixedKeys = 0;   // leading keys fixed by a key-column parameter (parametrized screen)
  Level* parent = nullptr;
  bool cascade = false;  // a header delete deletes this level's rows first
  // A cascade level whose rows the screen deletes itself, in place of the pattern's locking
  // of them all and deleting; false stops the header's delete, and what the delete did is undone.
  std::function<bool()> cascadeRows;
  // Set by a hook while a sub-grid row is written (what the write changed elsewhere in the
  // level's rows): the grid is read again once the write is done.
  bool reloadRows = false;
  int cascadeOrder = 0;  // cascade levels are emptied lower first (ties: declaration order)
  // A sub-grid: the level Esc moves the focus to; none: the header's key field. The header:
  // the grid a confirm leads into when it is not the first declared (the grids' pages stand
  // in another order than the walk through them).
  Level* next = nullptr;
  // A second key level: one row at a time under the header, with its own key fields (the keys
  // after the header's; the last is read under the lock), lock, mode and navigation
  // statements, delete checks and pick list. Its rows are never cascaded: a header check
  // refuses while it has rows. Without a sub-grid below it, its write takes the focus back
  // to its first key (after an insert, cleared for the next row). With one (a level naming
  // it as parent), its write leads into that grid, a return to its keys after an insert
  // clears it from the key reached on, and its delete deletes the grid's rows first (the
  // grid's `cascade`).
  bool single = false;
  std::string selectModule;  // a second key level's pick list, passed every key part
  std::vector<DeleteCheck> checks;
  std::vector<Lookup> lookups;
  // Each look-up's last read: the values it was read for and what it left in its display
  // fields, so that the key's read under its lock can keep what the load showed.
  struct LookupRead {
    bool done = false;
    std::vector<db::Value> params, fill;
    std::string tooltip;
  };
  std::vector<LookupRead> lookupReads;
  // Shown when the key's locking read fails otherwise than by no row or a lock.
  std::string unreadable;
  std::string statementPrefix;  // "T0363": statement names are prefix + sequence
  StatementNames names;
  // The order of the columns in the level's statements when it is not the tab order (a
  // screen's catalogue): column names; those not named follow in tab order.
  std::vector<std::string> columnOrder;
  // Columns whose stored value is never shown: a row read from the table shows in each the
  // value of another of its columns (the column, the one whose value it shows), and a save
  // writes what the rules and the user then make of it.
  std::vector<std::pair<std::string, std::string>> shownFrom;
  // Columns the insert names after all the others, in this order (a long text last).
  std::vector<std::string> insertLast;
  // Columns of the table that an insert writes with a fixed value and an update leaves as
  // stored: those another screen keeps and this one does not carry.
  std::vector<std::pair<std::string, db::Value>> insertConstants;
  runtime::Grid* grid = nullptr;  // a child level's sub-grid
  // A sub-grid column's designed width in pixels, by its cell's field name (none: the
  // field's width).
  std::map<std::string, int> cellWidths;
  // Fixed values (combo, check box) are enforced: a stored value outside them is replaced at
  // load, and validation refuses it. False: stored values stay as they are and only the
  // fields' own rules test them.
  bool testChoices = true;
  // The update reads its row again under the lock first: a row locked elsewhere or gone
  // refuses the write, and the columns no one types (hidden or display-only) take what is
  // stored now, so that a commit since the key was read loses nothing written meanwhile.
  bool rereadBeforeUpdate = false;
  // A refused insert leaves the typed values counted as unsaved.
  bool refusedInsertUnsaved = false;
  // A delete of one of this child level's rows sets the pending-write mark; false: it waits
  // in the open transaction for the next commit, made here or by anyone on the connection.
  bool deleteMarksPending = true;

  // Hooks, in the order the pattern calls them.
  std::function<bool()> afterConfirm;   // before a write; false refuses
  std::function<void(Mode)> after;      // after a successful write
  std::function<bool()> afterLevel;     // when the focus leaves the level; false keeps it
  std::function<bool()> deleteRule;     // the screen's own delete rule; false refuses
  std::function<bool()> deleteConfirmed; // after the delete question is answered Yes; false refuses
  std::function<void()> afterDelete;    // after a row of this level is deleted
  std::function<void()> loaded;         // after a stored row is loaded (look-ups done)
  std::function<void()> cleared;        // after the level takes its new-record values
  std::function<void()> entered;        // a child level: the focus came in from another level

  const std::string& table() const { return table_; }
  int number() const { return number_; }
  bool isChild() const { return parent != nullptr; }
  runtime::Field* keyField() const { return keys.empty() ? nullptr : keys.back(); }
  int indexOf(const runtime::Field* f) const;
  bool owns(const runtime::Field* f) const { return indexOf(f) >= 0; }

  // State.
  Mode mode = Mode::Update;
  // The key whose row the level's locking read last found, and the connection's count of
  // ended transactions then: while both still hold, that row is locked by this screen.
  std::vector<db::Value> lockedKey;
  std::uint64_t lockedIn = 0;
  int lastValidated = -1;  // index in fields; every field up to it has passed
  bool afterInsert = false;
  bool rowTouched = false;  // a sub-grid's row counts as changed (a prompt used in it)
  // The typing on another row took the cursor to this one, whose key that row held: Tab out
  // of its last cell writes it and stays on it. Until the row is written or left.
  bool reachedByKey = false;
  // The key of the new row the level's key validation last took: read again unchanged, it
  // keeps what the user has typed for that row.
  std::vector<db::Value> newKey;
  // The key a refused read gave back to the record on screen, over its unsaved changes: the
  // next read of the key, still that one, is of the record's own and asks nothing. Until a
  // load or a clear.
  std::vector<db::Value> keyGivenBack;
  // A sub-grid's stored row left for a level above with changes not written: the focus comes
  // back to it, changes kept, until the rows are read again.
  int heldRow = -1;

  // Statements (declared on first use under the screen's module in capitals).
  void prepare(const std::string& module);
  db::Statement& lock();      // prefix+2: the row by its key, locked
  db::Statement& navigate();  // prefix+3: key >= ? in key order (header)
  db::Statement& insert();    // prefix+4
  std::vector<runtime::Field*> insertColumns() const;  // the columns in the insert's order
  db::Statement& update();    // prefix+5
  db::Statement& remove();    // prefix+6
  db::Statement& check(std::size_t i);  // prefix+7..
  db::Statement& modeRead();  // prefix+(7+checks)
  db::Statement& previous();  // highest key below the current one
  db::Statement& last();      // highest key
  db::Statement& rows();      // a child level's rows for the parent key, in key order
  // The rows a cascade deletes, in key order: rows(), or their key columns alone when the
  // level names that statement (names.cascade).
  db::Statement& cascadeList();
  // The key of the row cascadeList() stands on.
  std::vector<db::Value> listedKey(const db::Statement& s) const;
  db::Statement& lookup(std::size_t i);
  // The name of every statement the level may declare, by role ("lock", "check 1", ...).
  std::vector<std::pair<std::string, std::string>> statementNames() const;

  // Binding helpers.
  void bindKeys(db::Statement& s, int first = 1) const;    // all key columns
  void bindParentKeys(db::Statement& s) const;             // a child's parent key columns
  // The key of the row a statement whose columns are `columns` stands on.
  std::vector<db::Value> keyOf(const db::Statement& s) const;
  // Copies a row of a statement whose columns are `columns` into the fields (load).
  void loadRow(const db::Statement& s);
  // A row read from the table, one value per column, as it is shown (shownFrom).
  void showRow(std::vector<db::Value>& row) const;
  int columnIndex(const std::string& name) const;  // in columns, by field name; -1: none
  std::vector<db::Value> values() const;                   // current column values
  std::vector<db::Value> keyValues() const;                // current key values
  std::vector<db::Value> cellValues() const;               // current values of the cells

 private:
  std::string nameOf(const std::string& given, const std::string& sequence) const;
  db::Statement* declared(const std::string& name) const;  // already declared under that name
  db::Statement& declare(const std::string& name, const std::string& sql, db::Write w,
                         std::vector<db::Spec> params, std::vector<db::Spec> cols, int limit = 0,
                         bool rowsOnly = false);
  std::vector<db::Spec> specs(const std::vector<runtime::Field*>& fs) const;
  std::string list(const std::vector<runtime::Field*>& fs) const;
  std::string keyCondition() const;
  std::string table_;
  int number_;
  std::string module_;
};

}  // namespace screens
