#pragma once
// The pick-list pattern: a modal panel that lists the rows of one code table in a grid,
// narrowed by a key-from filter and text filters, and hands the chosen row's key back
// through the caller's variable. A list is a declaration (PickListSpec); the behaviour
// is written once here.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/search.h"
#include "runtime/screen.h"

namespace screens {

// One filter, in tab order. The caption's ending gives its kind: ">=" a key-from filter
// (rows at or above the value; a text key is compared at its full width), "::" a text
// filter (LIKE with the typed text, trailing blanks removed, filled with "%"). Each LIKE
// of a read statement carries the clause kLikeEscape, so that only "%" and "_" are
// wildcards, alike on every backend ("\" is one on PostgreSQL by default, not on SQLite).
struct PickFilter {
  std::string name{};   // field name
  std::string caption{};  // "Origen    >=", "Descripción ::"
  // The result column whose type the filter takes when it is named otherwise ("Nombre"
  // over "EmpaDes"); a filter named after a result column takes that column's.
  std::string column{};
  std::optional<db::Spec> spec{};  // a type of its own (over a column that is not read)
  std::string mask{};   // "99"
  bool capitals = false;
  int patternWidth = 0;  // text filters: the column's width; 0 = the field's width
  bool like = false;     // a text filter whatever its caption ends in
  bool from = false;     // a key-from filter whatever its caption ends in
  // A check box: its two values (cleared, set), bound as they are; leaving it changed
  // reloads the list as a changed filter does.
  std::vector<runtime::Choice> check{};
  // Shows the call argument of that index, display only (a value the caller fixed, that
  // narrows the list but cannot be changed here); -1: an entry field.
  int argument = -1;
  std::vector<runtime::Choice> choices{};  // a drop-down list of these values
  std::optional<db::Value> initial{};
  runtime::Place place{};
};

// One parameter of the read statement, in the order of its "?" marks: a filter's value
// (or pattern), or one of the list's own call arguments (a family fixing a subfamily list).
struct PickParam {
  std::string filter{};  // a filter name, or empty with argument set
  int argument = -1;   // index of a call argument
  db::Spec spec{};     // the argument's type (filters bring their own)
};

// One result column of the read statement, in SELECT order, named after the column it
// reads: of the list's table ("OrigNro") or of a joined one ("SECCIO.Des_seccio"). The
// schema gives its type; a column the schema does not hold states it here.
struct PickResult {
  std::string name{};
  std::optional<db::Spec> spec{};
};

// One grid column: the result column it shows, by name, and how it shows.
struct PickColumn {
  std::string caption{};  // " Origen " (the title with one blank each side)
  std::string column{};   // "OrigNro"; empty: computed by the list's load hook
  // The cell's type when it is not the result column's: a computed column, or a code the
  // load hook turns into a word.
  std::optional<db::Spec> spec{};
  std::string mask{};
  int helpTopic = 0;
  int width = 0;  // designed width in pixels; 0: the field's width
  bool hidden = false;  // travels with the row, never drawn (what a computed column reads)
  std::string band{};   // a caption over this column and its neighbours of the same band
  bool selectsText = false;  // the current cell's text can be selected (a filter taken from it)
  bool opensNarrow = false;  // at its designed width, narrower than its texts, until widened
};

// A display of one of the list's call arguments, after the title (the family a subfamily
// list is fixed to).
struct PickShown {
  std::string name{};
  std::string caption{};
  int argument = 0;
  db::Spec spec{};
  std::string mask{};
};

// A statement read a chunk at a time, each from the last row of the one before, so that
// the first page comes without the driver reading up to the cap first, and so that a list
// whose load skips rows is bounded by nothing but its chunks. The statement's condition
// begins with one on its order's columns, unique together ("(a, b) >= (?, ?)"), whose marks
// come before every other, so that every backend ranges its index by it; a later chunk reads
// the last row again and passes over it. Each chunk is eight times the one before, from two
// pages up to the cap.
struct PickPaging {
  std::vector<std::string> after;  // the result columns that fill them from the last row
  std::vector<db::Value> start;    // their values for the first chunk
  // Per column, a filter whose value starts the first chunk in place of start's (a text
  // filter's text up to its first wildcard); empty: start's.
  std::vector<std::string> from{};
};

// What a list makes of a fetched row: added to the grid, left out and not counted
// toward the cap, or the end of the load.
enum class RowLoad { Add, Skip, Stop };

// What 'AGREGAR' passes to the maintenance screen it opens: nothing, 0, a blank, or the
// list's own leading call arguments (those before the returned ones) by reference, the
// list taking back what the screen hands back.
enum class AddArgument { None, Zero, Blank, Fixed };

struct PickListSpec {
  runtime::ScreenInfo info;  // module, class, caption, program name, object number
  std::vector<PickShown> shown;
  std::vector<PickFilter> filters;

  // The read statement (a plain read), declared once per process.
  db::StatementName statement;
  std::string sql;
  std::vector<PickParam> params;
  std::string table;                // the table read, whose columns type the results
  std::vector<PickResult> columns;  // result columns
  int rows = 8;                   // designed row count: the fetch size
  int page = 0;                   // rows the grid shows, a partial one counted; 0: rows + 1

  std::vector<PickColumn> grid;
  std::string gridName;  // work-table name; "S" + class + "S1" when empty
  // Grid column whose current value ENTER hands back, one per returned argument
  // (argument i gets returns[i]); the leading fixed arguments come back as passed.
  std::vector<int> returns{0};
  int firstReturned = 0;  // index of the first returned call argument

  // 'AGREGAR': the maintenance screen and its argument; empty target: no Agregar.
  std::string addTarget;
  AddArgument addArgument = AddArgument::None;
  bool addForgetsFocus = false;  // forget the last focus before opening the screen
  bool addKeepsPosition = false; // reload keeping the current row (request 2)
  // What 'AGREGAR' runs in place of opening addTarget with addArgument (a screen opened
  // with other arguments, or again and again); the list reloads afterwards all the same.
  std::function<void()> add;
  bool addReloads = true;  // false: 'AGREGAR' leaves the list as it is

  // Access right asked by START ("ptienepermiso"); without it Agregar is hidden and its
  // event shows the refusal.
  struct Right {
    std::int64_t menu = 0, option = 0;
    std::string refusal;
  };
  std::optional<Right> right;

  // Tooltip wording of the Salir and Ayuda buttons.
  bool accentedTooltips = false;

  // Per fetched row, before it is added: fills computed columns; false stops the load.
  std::function<bool(std::vector<db::Value>& row)> onLoad;
  std::optional<PickPaging> paging;
  // The list is not filled on opening but at its first refresh (the focus entering the
  // list, Renovar, Agregar); the focus starts in the first filter.
  bool fillsLater = false;
  // More of START, after the standard part (an edition read once per opening).
  std::function<void()> onStart;
  // Each time the current row is taken (a move, a load, a click): the row's values, empty
  // ones when the list is empty.
  std::function<void(const std::vector<db::Value>& row)> onRow;
  // The result starts as the empty key instead of the caller's value, so that leaving
  // without a choice hands back 0 (or blanks).
  bool resultStartsEmpty = false;
  bool altConfirms = true;  // Alt+C runs ENTER
};

// A declaration's start: window "CW<number>", help topic 262144 + number, and the read
// statement "W<number>2" (the number of at least four digits) under the module's name in
// capitals. Every pick list starts here.
PickListSpec pickListSpec(std::string module, std::string caption, std::string programName,
                          int number);
// Registers the standard list of a declaration under its module's name.
void registerPickList(PickListSpec spec);

// A code table's list read a chunk at a time, as the product lists are: its statement's
// first mark ranges the table's key, unique and its order ("(Key >= ?) AND ... ORDER BY
// Key"), from the filter of its first parameter, which becomes the first chunk's start.
void pageByKey(PickListSpec& spec, std::string key);

// The escape clause of every LIKE, and the pattern a text filter sends: the text without
// its trailing blanks, filled with "%" to `width` characters (cut to them when longer), each
// run of "%" sent as one (it matches the same texts), the escape character doubled so that it
// stands for itself.
inline constexpr const char* kLikeEscape = "ESCAPE '!'";
std::string likePattern(std::string_view text, int width);
// What every text a pattern matches begins with: its characters up to the first wildcard,
// each escaped one for itself.
std::string likePrefix(std::string_view pattern);
// A text tested against a LIKE pattern in memory, from its first character: "%" any run of
// characters (none too), "_" any one character, every other only itself.
bool likeMatches(std::string_view text, std::string_view pattern);

inline constexpr int kPickListCap = 10000;
// A text filter over a column with an index in character-code order (db::searched), and with
// an index of its trigrams (db::TableDef::trigrams). A pattern with "_" reads the column
// without its trailing blanks on every backend, so that "_" stands for a character on both
// (without one the blanks change nothing, and the plain column is read faster).
// On PostgreSQL each run is planned for its own values, never one plan kept for any: the
// planner ranges the index by the prefix under the LIKE, weighed by its statistics against
// the walk in the list's order, and reads a text after a wildcard over the text without its
// blanks, the trigram index's own expression. Its statistics may take a rare name or text for
// a common one (a sample's luck), and SQLite keeps none and ranges no index under LIKE (its
// texts are RTRIM): on both the list counts the rows that the range a prefix begins, or the
// trigram index for a filter that begins with a wildcard, holds, up to this many, and when
// there are fewer reads them by themselves (SQLite by their rowids, in the list's order when
// it is the rowids'; else sorted into it; PostgreSQL reads a text's in the same pass that
// tells how many they are, below); else it walks its order, where the matches of so
// common a name come soon (PostgreSQL's planner given the LIKE so that it neither ranges an
// index by it nor estimates it, db::unestimated). Around this many rows of a million, reading
// them costs about what the walk reads before a page is full, and the count a small part of
// either. A range of the order's own column bounds the walk whatever its width. On
// PostgreSQL every plan reads the list's own table first and the tables it joins for each of
// its rows (db::joinedPerRow): a small table's missing or stale statistics cannot turn it.
inline constexpr int kNarrowRows = 2000;
// The walk's first rows in which a text after a wildcard, or a name, is looked for before its
// trigram index or its range is read: a first chunk's matches within them are a share of the
// rows that kNarrowRows are of a million or more, and the walk reads them in a few
// milliseconds. A load that follows the filter's leave reads them as the list's own first rows
// (PickList::openWindow), a leave for another filter counts them (PickList::soonInTheWalk).
// The index, read alone (db::overIndexAlone), gives each row it holds from the table, and its
// bitmap of a text that a third of the rows hold costs more than the page itself. On
// PostgreSQL the rows found are the list's next chunk: those that hold the text (or begin with
// the name) up to kNarrowRows and one more, sorted into the list's order, each telling how
// many the bound let through (db::Found); more than kNarrowRows, and the same statement gives
// the walk's rows instead.
inline constexpr int kSoonRows = 4000;
// The walk's first rows looked into before those: most texts typed are rare, and one that
// these hold at most once for each eight rows of a page is read over its trigram index next,
// at a quarter of the cost of looking further (a text common enough for the walk is taken for
// rare so four times in a hundred, and its read in one pass then gives the walk's rows). The
// walk's first kSoonRows that hold one at least once for each two rows of a page are walked
// on, others read over the index: at that share of a million rows, the walk to the rest of
// the page costs what reading kNarrowRows over the index does.
inline constexpr int kSoonFirstRows = 1000;
// A name's range on PostgreSQL, asked as its filter is left for another, is counted up to this
// many first: one of fewer is read at once, its count as cheap as its rows; one of more is
// looked for in the walk's first rows before it is counted up to kNarrowRows
// (PickList::soonInTheWalk).
inline constexpr int kFewRows = 200;
inline constexpr const char* kPickListCapMessage = "Número de lineas excedió el límite de10000";
inline constexpr const char* kPickListEmptyMessage = "No hay registros que cumplan la condición";
// On the status bar while a load walks the whole list for a text too short for its trigrams.
inline constexpr const char* kPickListShortTextMessage = "Un texto de menos de tres caracteres tras \"%\" recorre toda la lista";
inline constexpr runtime::Rgb kPickListBackground{106, 134, 107};
// Display-only fields, named as on maintenance screens: the company title (first in the
// tab order) and the program-name panel (last; shown while panelVisible()).
inline constexpr const char* kTitleField = runtime::Screen::kTitleName;
inline constexpr const char* kProgramField = "programa";

class PickList : public runtime::Screen {
 public:
  explicit PickList(PickListSpec spec);

  // The declaration with every type resolved: filters', result columns' and grid columns'.
  const PickListSpec& spec() const { return spec_; }
  runtime::Grid& list() { return grids().front(); }
  const runtime::Grid& list() const { return const_cast<PickList*>(this)->grids().front(); }
  runtime::Field& filter(int i);
  runtime::Field& filter(std::string_view name);
  int filterCount() const { return static_cast<int>(spec_.filters.size()); }

  // The user's moves, as the view reports them and tests script them.
  // Typing into a filter (it receives the focus first, the previous one is left).
  bool setFilter(int i, std::string_view text);
  bool setFilter(std::string_view name, std::string_view text);
  void focusFilter(int i);
  // The focused filter loses the focus (to a button, or the window).
  void leaveFilter();
  void focus(runtime::Field& field) override;
  void tab();      // next filter, then the list, then the first filter again
  void backTab();
  void focusList();             // the list receives the focus (tab or click)
  bool listFocused() const { return listFocused_; }
  void clickList(int row);      // a click on a row
  void doubleClickList(int row);  // a double click: choose the row
  void moveRow(int delta);      // arrows, PgUp/PgDn: the current row moves
  void scroll();                // the list scrolls: one more page
  void sortBy(int column);      // a click on a column header
  void headerMenu(int column);
  void listFocused(runtime::Grid&) override { focusList(); }
  const runtime::Grid* focusedList() const override { return listFocused_ ? &list() : nullptr; }
  void listClicked(runtime::Grid&, int row) override { clickList(row); }
  void listDoubleClicked(runtime::Grid&, int row) override { doubleClickList(row); }
  void listScrolled(runtime::Grid&) override { scroll(); }
  void listSorted(runtime::Grid&, int column) override { sortBy(column); }  // a right-click on a column header: the export menu
  void formRefresh();           // redraw; carries out a pending reload

  // State.
  int reloadRequest() const { return request_; }
  int rowsLoaded() const { return rowsLoaded_; }
  bool allLoaded() const { return allLoaded_; }
  const std::vector<db::Value>& currentValues() const { return current_; }
  bool mayAdd() const { return granted_; }
  // Rows of one page: what the first load reads, and each load as the list scrolls.
  int pageRows() const;
  // The way the last load reads its rows (planName): the declared statement, or one that also
  // ranges a text filter's column or finds its rows (its name followed by the filter's).
  std::string readBy() const { return reading_ ? planName(plans_[plan_], "").name : std::string(); }

  void doFirst() override;
  void doPrevious() override;
  void doNext() override;
  void doLast() override;
  void doRefresh() override;
  bool key(runtime::Key key) override;

 protected:
  // What a fetched row becomes, the statement standing on it (for result columns that no
  // grid column shows); by default the declaration's onLoad.
  virtual RowLoad loaded(std::vector<db::Value>& row, const db::Statement& fetched);
  // The status-bar text of the current row, shown whenever the current row changes;
  // empty: nothing is shown.
  virtual std::string rowMessage(const std::vector<db::Value>&) const { return {}; }
  // Asked before each Agregar: a refusal's text, or empty to go on. A refusal opens and
  // reloads nothing.
  virtual std::string addRefusal() const { return {}; }
  // The screen Agregar opens this time (an edition read at START may choose it).
  virtual std::string addModule() const { return spec_.addTarget; }
  // More of START, after the standard part.
  virtual void started() {}

  void loadStep() override;
  void firstActivation() override;
  void releaseStatements() override;

 private:
  // What a binding sends of its filter beyond the filter's own value or pattern: an end of
  // the range of texts its prefix begins, or the trigram query of what its matches contain.
  enum class End { None, From, Before, Trigrams };
  struct Binding {
    int filter = -1;    // index of the filter, or -1
    int argument = -1;  // index of the call argument, or -1
    bool pattern = false;
    int width = 0;  // a pattern's width in characters (of the filter's, for an end)
    End end = End::None;
    db::Spec spec{};
  };
  // How a plan finds the rows of the search it reads: by the rowids of its prefix's range,
  // or of the rows its trigram index holds (SQLite).
  enum class Find { Range, Trigrams };
  // A LIKE of the statement over one column or call ("T1.Des_prod", "COALESCE(T2.Nom, '')"):
  // where its operand begins and ends in the text, and the binding of its pattern.
  struct LikeTest {
    std::size_t start = 0, end = 0;
    std::size_t binding = 0;
  };
  // A text filter whose LIKE tests a column with an index in character-code order: the
  // statement may also range that index by the filter's prefix, or read the rows the
  // column's trigram index holds.
  struct Search {
    int filter = -1;
    std::size_t binding = 0;     // its pattern's among the statement's, in mark order
    std::size_t like = 0;        // its LIKE among likes_
    std::size_t likeEnd = 0;     // where its test ends ("T1.Des_prod like ? ESCAPE '!'")
    std::string operand;         // what the LIKE tests
    std::string table, column;   // that column
    int width = 0;               // its width
    // The statement's order begins with the column: its range bounds the walk itself and is
    // read whenever the prefix is not empty.
    bool leads = false;
    // The filter's prefix starts the first chunk already: only the range's end is added.
    bool startsPaging = false;
    // The list's order begins with the table's rowid (its one whole-number key): rows read
    // by their rowids come in that order.
    bool inRowidOrder = false;
    std::string trigrams;   // its trigram index's FTS5 table (db::trigramName)
    int trigramsThere = -1;  // SQLite: whether the database has that table, once asked
    db::Statement* count = nullptr;          // the rows of its range, up to kNarrowRows
    db::Statement* trigramCount = nullptr;   // the rows its trigrams hold, up to kNarrowRows
    db::Statement* soon = nullptr;           // PostgreSQL: the rows of the walk's first kSoonRows it holds
    int onePass = -1;  // PostgreSQL: whether its rows found can be read in one pass (sortsFirst), once asked
  };
  // What a way of reading adds to the statement as declared.
  struct Form {
    // Per LIKE: its operand read without trailing blanks, which only a pattern with "_" could
    // take for characters; on PostgreSQL also a text after a wildcard whose rows its trigram
    // index finds, the expression that index is made of.
    std::vector<bool> trimmed;
    // Per LIKE, on PostgreSQL: its test such that the planner neither ranges an index by it
    // nor estimates it (db::unestimated), for a name or text of many rows, which come soon in
    // the list's order.
    std::vector<bool> unestimated;
    // Per search: its prefix's range beside its LIKE (on SQLite the search that leads the
    // order, bounding the walk; on PostgreSQL one whose LIKE the planner cannot range by).
    std::vector<bool> ranged;
    int search = -1;          // the search whose rows it reads by their rowids; -1: none
    Find find = Find::Range;  // how it finds them
    friend bool operator==(const Form&, const Form&) = default;
  };
  // One way of reading the rows: the statements and their parameters, in mark order.
  struct Plan {
    Form form;
    std::vector<Binding> bindings;
    db::Statement* first = nullptr;  // each chunk, but for
    db::Statement* whole = nullptr;  // the rest of the cap at once ("Ultimo")
    // PostgreSQL, a search's rows found over its trigram index or its range: the first chunk,
    // read in one pass with the bound of its rows (db::Found), what finds them bound first (its
    // pattern, its range's ends); where more rows than that bound hold the text, the walk's
    // first chunk in their place, one for each walk (by its plan) that a form of the filters
    // gives it.
    struct Bounded {
      std::size_t walk;
      db::Statement* read;
    };
    std::vector<Bounded> bounded{};
    // PostgreSQL, a walk's: its rows over a window of the walk's next rows (db::walkWindow),
    // followed by rows found over an index alone (a text's trigrams) or in its order (a name's
    // range).
    std::array<db::Statement*, 2> windows{};
  };
  // What follows a window of the walk, once its rows are read: nothing (every row is read, or
  // the next read failed), the walk's next chunk from its last row, or another statement,
  // opened.
  enum class Next { None, Chunk, Opened };
  // The window read last: its rows and bound, and what it held.
  struct Window {
    int rows = 0, limit = 0;
    int given = 0;  // the rows its read gave
    int seen = 0;   // the rows of the walk it held: fewer than `rows` where the table ended
    std::vector<db::Value> end;  // the order's columns of its last row
    bool beginsOnLast = false;   // on the last row given before it, which it gives again
  };

  void start();
  void agregar();
  void showArguments();
  void reload(int keepRow);
  void refreshPoint();
  // The focused filter left, `loading` the list at once: a filter left changed requests a
  // load, whose counts are asked at once (foresee) unless that load follows.
  void leaveFocused(bool loading = false);
  void loadRows(int count);  // fetches up to count rows; every remaining one when count < 0
  bool fetchRow();           // the next row, from the next chunk when paged
  // The cap message, once the load that met the cap has placed the current row: the list
  // under the box shows where the user is.
  void tellCap();
  void goTo(int row);
  void findSearches();
  // The form a reload reads by before anything is counted: the search with the longest text
  // typed, if any, and how its rows are found (its prefix's range, or what its trigrams hold
  // when it begins with a wildcard).
  Form searchedForm();
  // The plan a reload reads by: the rows of that form's search when fewer than kNarrowRows
  // (SQLite by their rowids), else the walk, bounded by the range of the search that leads
  // the order when it has one; PostgreSQL's LIKEs as the patterns need them.
  std::size_t choosePlan(Form form);
  // Whether the form walks the whole list for want of an index: a search's text after a
  // wildcard too short for its trigram index, and no range that bounds the walk.
  bool walksWhole(const Form& form);
  std::size_t planFor(const Form& form);
  // A search's range for the filters as they are: none when its prefix is empty.
  std::optional<std::pair<std::string, std::string>> range(const Search& search);
  // What a search's filter sends as its pattern now.
  std::string pattern(const Search& search);
  // Whether the search's trigram index (SQLite's table, PostgreSQL's index) is there to read,
  // asked once for the connection once it is found.
  bool trigramsThere(Search& search);
  // The rows a search finds, counted up to `most` (a text's up to kNarrowRows).
  std::int64_t rowsFound(Search& search, Find find, int most);
  // As a filter is left changed, the counts that choose how the next load reads are asked at
  // once, while the user moves on to the list, and their answers kept for that load: a load
  // whose counts are bound to the same values takes them (one that chooses a way of reading,
  // never the rows read) and runs only its read.
  void foresee();
  // A count that chooses how a load reads, bound to `values`: run by `run` (false when it
  // fails, which answers `failed`), or its answer kept by foresee() for the same values, a
  // failure's too.
  std::int64_t counted(const db::Statement& count, std::vector<db::Value> values, std::int64_t failed,
                       const std::function<bool()>& run);
  // Whether the list's walk can be looked into for the search: a list paged by its own table.
  bool walkable(const Search& search) const;
  // PostgreSQL, a search of the list's own table whose rows its trigram index finds: read in one
  // pass (Plan::bounded) rather than counted first.
  bool inOnePass(Search& search, Find find);
  // PostgreSQL: whether the list's own table can be sorted before its joins for the search's
  // rows found (sortedFirst), once asked.
  bool sortsFirst(Search& search);
  // PostgreSQL, a list paged by its own table's columns: whether a text after a wildcard, or a
  // name, is in a first chunk's rows of the walk's first kSoonFirstRows (`further`: of its
  // first kSoonRows when those hold it a few times), which the walk then reads at once. Asked
  // before the text is counted over its trigram index, whose bitmap and rows, for a text that
  // many rows contain, cost several times the walk itself; and before a name's range is
  // counted, which reads a row from the table for each entry of a table not vacuumed.
  bool soonInTheWalk(Search& search, bool further);
  // The values the look into the walk's first `rows` rows is bound to.
  std::vector<db::Value> lookValues(Search& search, int rows, std::int64_t readBelow);
  // Rows holding the text below which the walk's first kSoonFirstRows rows have the rows its
  // trigram index finds read next, and below which the walk's first kSoonRows have.
  int readBelowFirst() const;
  int readBelowFurther() const;
  // PostgreSQL, a search of a list paged by its own table whose look into the walk was not
  // answered as its filter was left: the load reads the walk's first rows as its own first
  // rows (openWindow) instead of counting them. A name that fewer than kFewRows rows hold is
  // read over its range at once instead: its count then, of that many entries of its index at
  // most, costs a fraction of reading the walk's first rows, which seldom hold such a name.
  bool readsWindows(Search& search, Find find);
  // The statement of a plan; for the whole rest of the cap ("Ultimo") with no test
  // unestimated: a read of that many rows is the planner's to weigh; bounded, its search's
  // rows found in one pass (Plan::bounded).
  std::string planSql(const Plan& plan, bool whole = false, bool bounded = false) const;
  // The type of a term of the order, by its result column's name (a date when it names none).
  db::Type termType(std::string_view term) const;
  // PostgreSQL: the read `sql` (its ORDER BY's list at `list`) with the search's table sorted
  // before the tables joined to it (db::sortedBeforeJoins), its rows those `found` finds when
  // given; none unless the order is of that table's own columns.
  std::optional<std::string> sortedFirst(const Search& search, const std::string& sql, std::size_t list,
                                         const std::optional<db::Found>& found) const;
  // The declared statement's name, then the kind ("*" the whole rest), then the filter of
  // each LIKE it changes: "~" read without trailing blanks, "-" its test unestimated, "<"
  // ranged by its prefix, "@" its rows found by its range, "%" by its trigrams.
  db::StatementName planName(const Plan& plan, std::string_view kind) const;
  // The value a paging column starts the first chunk from.
  db::Value pagingStart(std::size_t column);
  // After `before` marks of the statement's own (a bounded read's pattern).
  void bindParams(db::Statement& s, int before = 0);
  // What a filter sends: the call argument it shows, as passed (it may show it in capitals),
  // else its value.
  db::Value sent(int filter);
  void setCurrent(int row);
  void takeCurrent();
  int filterIndex(const runtime::Field& field) const;
  Plan& plan() { return plans_[plan_]; }
  db::Statement& statement();
  db::Statement& firstOf(Plan& plan);
  // The rest of the cap at once ("Ultimo"), bounded in its text; a search's rows are read by
  // the plan's one statement.
  db::Statement& wholeOf(Plan& plan);
  // The first chunk of a search's rows in one pass, or of the walk instead (Plan::bounded).
  db::Statement& boundedChunk();
  // A plan's window of its walk followed by rows found by `find` (Plan::windows).
  db::Statement& windowOf(Plan& plan, Find find);
  // A statement's bound as its text gives it to a read within another: a mark where the list
  // is paged, else the cap's.
  std::string limitText() const;
  // The paging columns' places among the result columns ("3", "15, 16").
  std::string pagingPositions() const;
  // A plan's call arguments and filters, and the start of the paging columns, after `before`
  // marks of the statement's own.
  void setArguments(db::Statement& s, int before, const Plan& plan);
  // The same with the paging columns from `from` when given, then the chunk's bound `limit`
  // where the list is paged: the last mark bound.
  int bindPlan(db::Statement& s, int before, const Plan& plan, const std::vector<db::Value>* from, int limit);
  // A plan's statements bound for the chunks that follow the one read now.
  void readyPlan(Plan& plan);
  // The plan whose chunks follow the statement read now.
  void takePlan(std::size_t plan);
  // The first row of a read just run, but the last row read before where it begins there:
  // false without one.
  bool firstFetched(db::Statement& s);
  // A window of the walk read as the list's rows: its next `rows` rows from `from` (the
  // paging start when none), up to `limit` of them given, the scans turned off for the rows
  // found that follow it where fewer than `below` are; false when it fails.
  bool openWindow(const std::vector<db::Value>* from, int rows, int limit, int below);
  // What follows the window read through: the walk's next chunk where it gave all it was
  // asked, nothing where the table ended within it; else, by the rows the windows gave, a
  // further window (after the first), the rows found (the trigram index's, the range's) from
  // where it ended (openFound), or the walk from there.
  Next afterWindow();
  // The rows the search's trigram index or range finds from `from` on, up to `limit`
  // (Plan::bounded, its walk also from there), the plan of the rows it gives taken for the
  // chunks after it.
  Next openFound(const std::vector<db::Value>& from, int limit);
  // The load's first read, its arguments bound (and those of the statement the rest of the
  // cap is read with); false when it fails. A bounded read tells `onePass` what tookOnePass
  // makes of it.
  bool openRead(db::Statement& s, bool* onePass = nullptr);
  // After a bounded read, its first row fetched already (fetched_) unless it gave none:
  // whether its rows are those found; false when more rows than its bound hold the text and
  // they are the walk's.
  bool tookOnePass(db::Statement& s);

  PickListSpec spec_;
  std::vector<int> sources_;  // per grid column: its result column, from 1; 0 computed
  std::vector<runtime::Field*> filters_;
  std::vector<Binding> bindings_;  // of the statement as declared
  std::vector<LikeTest> likes_;    // every LIKE's operand, in the text's order
  std::vector<Search> searches_;
  std::vector<Plan> plans_;  // the statement as declared, then those made of it as loads need them
  std::size_t plan_ = 0;     // the one the current load reads
  std::vector<int> pagingColumns_;  // result columns of the paging parameters, from 1
  std::vector<int> pagingFrom_;     // per paging column: the filter starting it, or -1
  std::vector<db::Value> lastKey_;  // the paging columns of the row a chunk reads again
  bool rereading_ = false;          // the chunk's first row may be the last one read
  bool fetched_ = false;            // the cursor stands on the next row already
  // The plan a bounded read gives way to when more rows hold the text: the walk.
  std::optional<std::size_t> walkInstead_;
  // A load that reads the walk's windows first: the plan of the rows found that may follow
  // them; and how many windows it read, the rows they gave, and the last.
  std::optional<std::size_t> foundInstead_;
  int windowsRead_ = 0;
  int lookedFor_ = 0;
  Window window_;
  int chunkRows_ = 0;    // rows read of the current chunk
  int chunkLimit_ = 0;   // rows the current chunk may hold
  bool loadingAll_ = false;  // a load of every row: the next chunk is the rest of the cap
  // What the counts foresee() asked answered, for the next load; and the count of a name's
  // few rows that the load itself asked (atLoad), for the rest of that load.
  struct Foreseen {
    const db::Statement* count;
    std::vector<db::Value> values;
    std::int64_t answer;
    bool atLoad = false;
  };
  std::vector<Foreseen> foreseen_;
  bool foreseeing_ = false;
  std::vector<db::Value> lastLoaded_;
  std::vector<db::Value> current_;
  std::vector<db::Value> empty_;
  db::Statement* reading_ = nullptr;  // the one whose cursor the list reads
  int request_ = 1;
  int rowsLoaded_ = 0;
  bool allLoaded_ = true;
  bool capMet_ = false;  // the cap stopped a load whose message is still to come
  bool listFocused_ = false;
  bool granted_ = true;
  int focusedFilter_ = -1;
};


}  // namespace screens
