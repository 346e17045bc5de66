#pragma once
// The maintenance-screen pattern: one key at a time on a header level, with child levels
// in sub-grids or on a second key level; key reading under a row lock, validation in tab
// order, end-of-level writes, commit points with AFTER TRN, record moves, the discard
// question, guarded deletes.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "screens/maintenance/level.h"

namespace screens {

// The identity of a maintenance screen: module, caption, program name, object number n
// (class "CT" + n, help topic n).
runtime::ScreenInfo maintenanceInfo(std::string module, std::string caption,
                                    std::string programName, int number);

// What the header shows above the record: the company title in its field after the key
// (Company), the user header without a title field (User), or nothing (None).
enum class Title { Company, User, None };

class MaintenanceScreen : public runtime::Screen {
 public:
  // The pattern supplies what every maintenance screen has: the title field (Title::Company)
  // after the header's keys, the program-name panel that ends the header, the standard
  // START, the 'PANEL ID ON/OFF' event and the screen's help topic on every field.
  explicit MaintenanceScreen(runtime::ScreenInfo info, Title title = Title::Company);

  // Declaration: the header level first, then child levels (each names its parent).
  Level& addLevel(std::string table, int number, Level* parent = nullptr);
  Level& header() { return *levels_.front(); }
  std::deque<std::unique_ptr<Level>>& levels() { return levels_; }
  // A field of a level: declared on the screen (tab order) and listed in the level.
  // column: part of the table row; key: a key column.
  runtime::Field& addLevelField(Level& level, std::string name, db::Spec spec,
                                bool column = true, bool key = false);
  // A column of the level's table, its type and width from the schema (a narrower input
  // is stated by a mask). Throws std::logic_error for a column the table does not have.
  // `column`: the table's column when the field's name is another (a child's parent key).
  runtime::Field& addColumn(Level& level, std::string name, bool key = false, std::string column = {});
  // A display field showing a column of another table, typed from that column.
  runtime::Field& addDisplayColumn(Level& level, std::string_view table, std::string name);
  // The company title and the program-name panel. The pattern adds them where they go;
  // a screen declares them itself only to put them elsewhere in its tab order.
  runtime::Field& addTitleField(Level& level);
  runtime::Field& addProgramPanel(Level& level);
  // Ends the header's declaration: the title and the panel it still lacks (done by the
  // load step and by a child level's declaration; idempotent).
  void completeHeader();
  // Re-evaluates every declared state (enabledIf, hiddenIf).
  void applyStates();
  // The common START of a maintenance screen: company title (or the user header), the
  // program-name panel hidden, the buttons' tooltips. A screen's own START calls it.
  void standardStart(bool userHeader = false);
  void standardStart(Title title) { standardStart(title == Title::User); }
  Title titleKind() const { return title_; }
  // The screen's own pick list for "Seleccionar" (none: only the focus moves).
  std::string selectModule;
  // A move made in insert mode shows an empty new record; false: the row it reaches, in
  // update mode, as from update mode.
  bool insertMovesClear = true;
  // Fixed mode: works on the key and mode its caller passes; typing a key never changes it,
  // and the header's working mode goes back to the opening mode whenever a step sets another
  // (a delete's own mode lasts while the delete runs).
  void setFixedMode(Mode mode);
  bool automatic() const { return automatic_; }
  // Fixed key: opened with a value other than the key's empty value in parameter `param`,
  // the screen works on that key alone. Its key field never takes the focus: whenever the
  // focus would reach it, the key is put back and validated (the locking read, the discard
  // question), and the focus passes on; a failed validation closes the screen. Moves and
  // "Seleccionar" end on the given key, read again.
  // emptyToo: the empty value too is a key given (which the key's own rules may refuse).
  // alone: the header's statements read that key alone (no moves past it).
  void fixKeyFromParam(std::size_t param = 0, bool emptyToo = false, bool alone = false);
  bool keyFixed() const { return fixedKey_.has_value(); }

  // State.
  Mode mode() const { return current_->mode; }
  Level& currentLevel() { return *current_; }
  bool afterWrite() const { return afterWrite_; }
  Mode writeMode() const { return writeMode_; }
  void setMode(Mode mode);

  // Opened, the header reads the key it holds by its mode read: found, update mode;
  // otherwise insert mode with every default (false: the first row at or above the key).
  bool startsAtKey = false;
  // Opened, and after a new record's commit (the cleared hook may set it), the header waits
  // on a new record under the key it holds, reading nothing.
  bool startsNew = false;

  // The user's moves (what the view calls).
  void focus(runtime::Field& field) override;  // a field receives the focus
  void tab() override;       // Tab or Enter: next enterable field; past the last, confirm or the sub-grid
  void backTab() override;   // Shift+Tab: previous enterable field
  runtime::Field* levelEdge(bool first) override;  // of the current level
  bool type(runtime::Field& field, std::string_view text) override;  // typing into a field
  // Sub-grids: the focus enters a child level on a row; cells and rows move.
  // A second key level: its mode is read and the focus goes to its key field.
  bool enterGrid(Level& child, int row = 0);
  // The view's entry into a sub-grid on a row it shows (a click): the row current once in is
  // that one, wherever the rows read again on the way in put it.
  bool enterShownRow(Level& child, int row);
  bool focusCell(int column);   // column index in the child level's fields
  bool moveRow(int row);        // arrows, PgUp/PgDn, a click on another row
  bool leaveGrid();             // Esc in a child level: its next level, or the header's key
  // Tab or Enter out of a sub-grid's last row: the next grid of the same parent on its page,
  // else the grid of the next page, its rows read again; past the last one the cursor
  // arrives on the confirm button, which confirms the row and keeps the focus in the grid.
  // False when it stays in the grid.
  bool leaveForward();
  // A sub-grid's cells stand on its page.
  std::string pageOf(const runtime::Field& field) const override;
  // A page holding a sub-grid takes the focus into it, its rows read again.
  void pageChosen(const std::string& page) override;
  int currentRow() const { return currentRow_; }

  void doEnter() override;
  void doFirst() override;
  void doPrevious() override;
  void doNext() override;
  void doLast() override;
  void doSelect() override;
  void doDelete() override;
  void doRefresh() override {}
  void doPrompt() override;
  bool key(runtime::Key key) override;

  // Loads the header at the first row with a key at or above the key field's value.
  bool loadAtKey();
  // A level read again from what it shows (after a procedure wrote under it): the header
  // or a second key level at the first row at or above its key, with the levels below it
  // (none there: an empty new row, in insert mode); a sub-grid, its rows.
  void reloadLevel(Level& level);
  // The header's delete, whatever level has the focus (a screen whose header never takes
  // it again once a grid has).
  void deleteHeader();
  // False: reading a key commits nothing while nothing is pending, so that the caller's
  // work goes with this screen's own commit.
  bool idleCommits = true;

 protected:
  void loadStep() override;
  void firstActivation() override;
  void everyActivation() override;
  bool leaveCheck() override;
  void beforeClose() override;
  void releaseStatements() override;

  // Validation of one field of a level (its ValidObj); key fields validate the key.
  virtual bool validate(Level& level, int index);
  // The commit point: commit, AfterTrn, then the next new record after an insert.
  void commitPoint();
  // Reads a row about to be deleted for update; locked elsewhere: asks again, "No" gives up.
  bool lockForDelete(Level& level, db::Statement& lockStmt);
  // Changes not yet saved on the level or a level below it (the typed key not counted).
  bool anyChanged(const Level& level) const;

 private:
  // A grid row by what it holds, found again after the rows are read again in another order:
  // the new row at the end, or a stored row by its key (gone: the row at its place).
  struct RowMark {
    int row = -1;
    bool last = false;
    db::Value key{};
  };
  bool runTo(Level& level, int target);
  bool validateKey(Level& level);
  bool validateRowKey(Level& level);
  bool keyRulesPass(Level& level);
  bool writeLevel(Level& level);
  bool holdHeader(Level& level);
  bool rereadForUpdate(Level& level);
  void afterTrn();
  void endIdleTransaction();  // commit when nothing is pending
  void loadHeaderRow(const db::Statement& s);
  void loadKeyed(Level& level, const db::Statement& s);  // the header, or a second key level
  // A second key level: the parent's lowest row (read false: none, the level empty).
  void loadFirstRow(Level& child, bool read = true);
  void focusLevelKey(Level& level);
  void setMode(Level& level, Mode mode);
  void selectRow(Level& child);
  void clearLevel(Level& level, bool keepKey);
  void afterLoad(Level& level);
  // which: the look-ups to run, when not all (only narrows them to one reference field).
  void runLookups(Level& level, bool quiet, const runtime::Field* only, bool* ok,
                  const std::function<bool(const Lookup&)>& which = {});
  bool checkFixedValues(Level& level);
  bool rowChanged(const Level& child) const;
  void discardAll(Level& level);
  bool discardQuestion();
  void loadChildren();  // the header's
  // read false: nothing is read, and every level under the parent waits empty.
  void loadChildren(Level& parent, bool read = true);
  void loadRows(Level& child, bool read = true);
  // A second key level's sub-grid, and its first own key field.
  Level* gridBelow(const Level& level) const;
  runtime::Field* firstKey(const Level& level) const;
  // A second key level whose row was inserted, reached again at one of its keys: that key
  // and the ones after it are cleared, for the next new row.
  void clearAfterInsert(Level& level, runtime::Field& at);
  // The focus comes into a child level (a field of it, when given).
  bool enterLevel(Level& child, int row, runtime::Field* target, const RowMark* aim = nullptr);
  // Up from the current level to one above it: the row left is written, then the
  // after-level checks of the levels left, innermost first.
  bool leaveUpTo(Level& to);
  // The row the focus leaves, around the leave rules of the levels it leaves.
  bool leaveRowThen(const std::function<bool()>& leaveRules);
  bool holdRow();
  // What a leave leaves unwritten goes before the leave rules speak: a text a cell refused,
  // a new row (of a grid, or of a second key level), and with `stored` a stored row's changes.
  void dropUnwritten(bool stored);
  void dropNewEntry(Level& level);  // a second key level's new row, not written
  RowMark markRow(const Level& c, int row) const;
  int rowOf(const Level& c, const RowMark& mark) const;
  // A key whose read was refused leaves nothing of another record on show.
  void keyReadRefused(Level& level);
  void putKeyBack(Level& level);
  bool writeRowLeft(Level& c);
  Level* gridOn(const std::string& page);
  bool enterPage(Level& child);
  void setRow(int row);
  void storeRow();
  void focusKey();
  void arriveAtFixedKey(bool backwards);
  // The focus on the field at index or the nearest before it that takes input: its index
  // (none: index).
  int focusNearestBefore(Level& level, int index);
  bool deleteKeyed(Level& level);  // the header, or a second key level
  bool deleteRow();
  bool deleteChecksPass(Level& level);
  void linkParentKeys(Level& child);
  bool positionMove(int which);
  bool wasLocked(const db::Status& s);

  std::deque<std::unique_ptr<Level>> levels_;
  Title title_;
  bool titleDeclared_ = false, panelDeclared_ = false;
  Level* current_ = nullptr;
  bool automatic_ = true;
  Mode openingMode_ = Mode::Update;
  std::optional<std::size_t> fixedKeyParam_;
  bool fixedAlone_ = false;
  std::optional<db::Value> fixedKey_;
  bool fixEmptyKey_ = false;
  bool afterWrite_ = false;
  bool inAfterTrn_ = false;
  Mode writeMode_ = Mode::Update;
  int currentRow_ = -1;
  bool inRowWrite_ = false;
  bool escaping_ = false;  // Esc leaves a grid: the row left is not written
  bool unreachableRefusal_ = false;  // the last refusal found no field to take the focus
  bool reuseLookups_ = false;  // a load keeps a look-up's answer read for the same values
  // The row the navigation last stood on, for Anterior's reference.
  std::vector<db::Value> lastNav_;
};

// "Campo <label> fuera de rango", shown; false for use in a rule.
bool outOfRange(const runtime::Field& field);
// Each field whose value is none of its fixed values takes the first one, with
// "<range name> fuera de rango", in the order given; false when any was corrected.
bool correctFixedValues(const std::vector<runtime::Field*>& fields);

}  // namespace screens
