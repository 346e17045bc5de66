#pragma once
// The screen base that every window of the system shares: identity and kind, fields in tab
// order, buttons, named events with their bracket, the menu bar model, function keys,
// the program-name panel, help topics, return copies and the close step.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/args.h"
#include "runtime/events.h"
#include "runtime/field.h"
#include "runtime/grid.h"
#include "runtime/keys.h"

namespace runtime {

enum class ScreenKind { Maintenance, PickList, Dialog, Viewer, MainPanel };

// A colour of the design, for the view to paint.
struct Rgb {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ScreenInfo {
  std::string module;       // "torigen"
  std::string className;    // "CT363"
  std::string caption;      // "Origenes"
  std::string programName;  // "TOrigen"
  ScreenKind kind = ScreenKind::Dialog;
  int objectNumber = 0;     // 363
  bool plain = false;       // no header, no program-name panel, F2 does nothing
  std::optional<Rgb> background;  // the window's colour; none: the view's default
  std::string banner;  // the picture across the top of the window, by key; none: no banner
  // The window's buttons: in a row at its foot, or in a column at its right edge.
  bool buttonsAtRight = false;
  // The window's designed size in pixels, taken where the screen has room for it; 0: the
  // size its contents ask for.
  int width = 0, height = 0;
};

// The identity of a screen of a kind with object number n: window class "CT" + n for a
// maintenance screen, "CW" + n for every other kind.
ScreenInfo screenInfo(ScreenKind kind, std::string module, std::string caption,
                      std::string programName, int number);
// The prefix of a screen's statement names: "T0363" for a maintenance screen, "W0708" for
// every other kind; a statement's name is the prefix and its sequence number.
std::string statementPrefix(ScreenKind kind, int number);

struct Button {
  std::string id;       // "Confirmar", "Salir", "Eliminar", "Renovar", "Ayuda", "Agregar", ...
  std::string caption;  // shown when the button has no picture
  std::string picture;  // icon key
  std::string tooltip;
  std::function<void()> press;
  bool visible = true;
  bool enabled = true;
  // The field it stands beside, in that field's cell, out of the tab order (none: the row
  // of buttons).
  std::string beside{};
  // A page's own button, drawn at the bottom right of that page and never a tab stop;
  // empty: in the window's row of buttons.
  std::string page{};
  // A screen's own condition besides `enabled`, read whenever the button is drawn or pressed.
  std::function<bool()> enabledWhen{};
  bool isEnabled() const { return enabled && (!enabledWhen || enabledWhen()); }
};

struct MenuBar {
  struct Bar {
    std::string caption;
    std::function<void()> run;
  };
  struct Pad {
    std::string caption;  // "Acciones"
    std::string hotKey;   // "ALT+A"
    std::vector<Bar> bars;
  };
  std::vector<Pad> pads;
  const Bar* find(std::string_view pad, std::string_view bar) const;
};

// The user header of the larger screens. Each text's places are its declared width, which the
// view keeps for it whatever it holds; it shows the branch's first 15.
struct UserHeader {
  static constexpr int kNamePlaces = 10, kWorkstationPlaces = 10, kBranchPlaces = 25, kTitlePlaces = 40;
  static constexpr int kBranchShown = 15;
  std::int64_t userCode = 0;
  std::string userName = std::string(kNamePlaces, ' ');
  std::string workstation = std::string(kWorkstationPlaces, ' ');
  std::int64_t branchCode = 0;
  std::string branchName = std::string(kBranchPlaces, ' ');
  std::string title = std::string(kTitlePlaces, ' ');
  db::Date date;
  bool codesWithPanel = false;  // the user and branch codes show and hide with the panel
};

class Screen {
 public:
  explicit Screen(ScreenInfo info);
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  const ScreenInfo& info() const { return info_; }
  const std::string& caption() const { return info_.caption; }
  ScreenKind kind() const { return info_.kind; }
  bool isMaintenance() const { return info_.kind == ScreenKind::Maintenance; }
  // Maintenance screens: n; every other: 262144 + n.
  int helpTopic() const;

  // Declaration.
  Field& addField(std::string name, db::Spec spec);
  Button& addButton(Button button);
  // The step buttons of a paged record: "Sigue1", "Sigue2", ... on each page before `last`,
  // running 'SIGUE', and "Inicio" on page `last`, running 'INICIO'; pages after it get none.
  void addStepButtons(const std::vector<std::string>& pages, std::size_t last);
  // A user event in menu order: its caption is the bar's ("Agregar"), its name the
  // event's ("'AGREGAR'"); an optional key runs it too.
  void addUserEvent(std::string caption, std::string name, std::function<void()> body,
                    std::optional<Key> key = std::nullopt);
  // A standard event's body: "START", "ENTER", "LOAD", "AFTER TRN", "EXIT".
  void onEvent(std::string name, std::function<void()> body);
  Grid& addGrid(std::string name, std::vector<GridColumn> columns);

  // Fields in tab order, and look-up by name.
  const std::deque<Field>& fields() const { return fields_; }
  std::deque<Field>& fields() { return fields_; }
  Field& field(std::string_view name);
  const Field* findField(std::string_view name) const;
  int indexOf(const Field& field) const;
  std::vector<Button>& buttons() { return buttons_; }
  Button* button(std::string_view id);
  std::deque<Grid>& grids() { return grids_; }
  const std::deque<Grid>& grids() const { return grids_; }
  // The fields that a sub-grid's cells edit: cells of the grid, no rows of the form.
  std::vector<const Field*> gridCells() const;
  // The program-name panel: the field marked so, or else the display field that the
  // patterns declare with the program name as its initial value; null when there is none.
  const Field* programPanel() const;

  // Events.
  bool hasEvent(std::string_view name) const;
  // The names of every event with a body, and the user events as the menu offers them.
  std::vector<std::string> eventNames() const;
  struct UserEvent {
    std::string caption, name;
    std::optional<Key> key;
  };
  const std::vector<UserEvent>& userEvents() const { return userEvents_; }
  // Runs an event in the bracket; false when the screen has no such event.
  bool runEvent(std::string_view name);
  // What a button, a choice or another step of the screen's own calls to raise an event
  // other than a user event; the screen lists the names so raised (an event with a body
  // that nothing raises is a mistake the structural test finds).
  std::function<void()> raising(std::string name);
  const std::set<std::string, std::less<>>& raisedByScreen() const { return raisedByScreen_; }
  const std::string& currentEvent() const { return currentEvent_; }

  // Life, driven by call() and the host.
  void load(const Args& args);  // load step: settings, return copies, kind's own step
  void activate();              // first and every later activation
  void menuTimerFired();        // rebuilds the menu bar (armed 50 ms after an activation)
  bool firstActivationDone() const { return !firstActivation_; }
  // A step of the first activation that decides whether the screen opens at all (the read of
  // the one record it was opened on), as START does: while one lives, the screen is not yet
  // shown, a box stands over the window beneath, and a refusal closes the screen unseen.
  class OpeningStep {
   public:
    explicit OpeningStep(Screen& screen) : screen_(screen) { ++screen.opening_; }
    ~OpeningStep() { --screen_.opening_; }
    OpeningStep(const OpeningStep&) = delete;
    OpeningStep& operator=(const OpeningStep&) = delete;
   private:
    Screen& screen_;
  };
  // In START, or in such a step: nothing of the screen is to be drawn yet.
  bool starting() const { return currentEvent_ == events::kStart || opening_ > 0; }
  void unload();                // writes the return copies back
  bool isClosed() const { return closed_; }
  bool isLeaving() const { return leaving_; }
  // Esc, Salir, "Cerrar", the close box: leave check, then the close step.
  void requestClose();
  // The close step itself (ReleaseAll).
  void close();
  // The close step without the close steps before it (nothing committed, no AFTER TRN):
  // the session ends past a screen's refusal, its work rolled back.
  void abandon();
  // A list hands a row back: told by the list for this call alone (cleared at every load),
  // so that a caller tells a choice from a cancel whatever the list returns on a cancel.
  void markChosen() { chose_ = true; }
  bool chose() const { return chose_; }
  // True when closing this screen ends the program's event loop.
  bool ownsEventLoop() const;

  // Commands (the standard Do operations); a command a kind does not define does nothing.
  virtual void doEnter() { runEvent(events::kEnter); }
  virtual void doFirst() {}
  virtual void doPrevious() {}
  virtual void doNext() {}
  virtual void doLast() {}
  virtual void doSelect() {}
  virtual void doDelete() {}
  virtual void doRefresh() { runEvent(events::kLoad); }
  virtual void doPrompt() {}
  void doHelp();
  // Opens the help file at a topic (a list column's own, for instance) and records it.
  void showHelp(int topic);

  // Keys as the screen binds them; false when the key does nothing here.
  virtual bool key(Key key);
  // Command by name (MB_Local_Run): user-event captions first, then the QW_ names.
  bool run(std::string_view command);
  const MenuBar& menuBar() const { return menu_; }

  // The user's moves in a read-only list grid, as the view reports them. Pick lists
  // reload a changed filter, load pages and hand rows back on them.
  virtual void listFocused(Grid&) {}
  // The list that has the focus, when the focus is in a list rather than in a field (the
  // view gives the keyboard back to it after a button).
  virtual const Grid* focusedList() const { return nullptr; }
  virtual void listClicked(Grid& grid, int row) { grid.setCurrent(row); }
  virtual void listDoubleClicked(Grid& grid, int row) {
    listClicked(grid, row);
    doEnter();
  }
  virtual void listScrolled(Grid&) {}
  virtual void listSorted(Grid& grid, int column) { grid.sortBy(column); }

  // A colour swatch the screen shows beside its fields (the colour record); none by default.
  virtual bool hasSwatch() const { return false; }
  // Its colour now; none: the window's background.
  virtual std::optional<Rgb> swatchColour() const { return std::nullopt; }

  // Focus, as the user moves it. The base only records it; patterns validate.
  virtual void focus(Field& field);
  // The view's seam for the user's moves in fields. Tab and ENTER in a field: the base
  // moves the focus to the next enterable field (none past the last: the view moves on
  // to buttons and grids); Shift+Tab to the previous one. Typing: the base passes the
  // text to the field; a text that is no value of it ("31/02/2027", "1x") is told ("Fecha
  // inválida", "Valor inválido", tellRefusal), the value stays and the field keeps the
  // focus; a text longer than a text field holds keeps the characters that fit, with a
  // passing notice of how many that is (roomText). Patterns
  // override them to validate as the focus moves, and pass typing on to the base.
  virtual void tab();
  virtual void backTab();
  // The first (or the last) field that takes input of the part of the screen the focus is
  // in (a pattern's level): where Tab goes past the window's last button, and Shift+Tab
  // before its first. None: the buttons go round.
  virtual Field* levelEdge(bool first);
  virtual bool type(Field& field, std::string_view text);
  // While one lives, a text typed that its field refuses stays refused, its reason untold:
  // the move it was handed over for tells it if the text still stands then (a row left for
  // another row drops it, or checks it on the way).
  class Untold {
   public:
    explicit Untold(Screen& screen) : screen_(screen), was_(screen.untold_) { screen.untold_ = true; }
    ~Untold() { screen_.untold_ = was_; }
    Untold(const Untold&) = delete;
    Untold& operator=(const Untold&) = delete;

   private:
    Screen& screen_;
    bool was_;
  };
  // Would typing the text give the field a value? (false: typing it would be refused)
  bool takes(const Field& field, std::string_view text) const;
  // Why typing the text into the field would be refused, as type() tells it ("El texto
  // contiene una tabulación", "Fecha inválida", "Valor inválido"); empty: it would not.
  std::string refusalOf(const Field& field, std::string_view text) const;
  // Tells why a text the field refused stands: the date-time control's own refusal as a
  // passing notice, any other in the message box.
  static void tellRefusal(const Field& field, std::string_view reason);

 private:
  // refusalOf for a text whose line break is gone already.
  std::string refusalOfTyped(const Field& field, std::string_view text) const;

 public:
  Field* focused() const { return focused_; }
  // The field a box is about: the one a step that may refuse is checking (a field's
  // validation names the field that keeps the cursor if it refuses), else the focused one.
  // The view shows it, its page in front and the cursor in it, before the box.
  const Field* subject() const { return subject_ ? subject_ : focused_; }
  // A step about one field is running (its validation, its list): what it opens is about it.
  bool subjectNamed() const { return subject_ != nullptr; }
  // Names the subject while it lives.
  class About {
   public:
    About(Screen& screen, const Field* field) : screen_(screen), was_(screen.subject_) { screen.subject_ = field; }
    ~About() { screen_.subject_ = was_; }
    About(const About&) = delete;
    About& operator=(const About&) = delete;

   private:
    Screen& screen_;
    const Field* was_;
  };
  // Counts the model's focus moves (to the same field too): a view tells by it whether a
  // key of its own placed the cursor.
  std::uint64_t focusMoves() const { return focusMoves_; }
  // The pages the fields name, in declaration order; the focused field's page ("" for the
  // fields above the pages, or no focus).
  std::vector<std::string> pages() const;
  std::string currentPage() const;
  // Records the focus; a field on a page brings that page to the front.
  void setFocus(Field* field);
  // The page a field stands on: its own, or the page of the grid whose cell it is.
  virtual std::string pageOf(const Field& field) const { return field.page(); }
  // The page in front (the first until another is shown; "" without pages). It follows
  // the focus onto a page, the screen's own rules (showPage) and the user's choice of a
  // tab (pageChosen); the view shows it.
  std::string shownPage() const;
  void showPage(std::string page);
  // The user brings a page to the front (a click on its tab, Ctrl+Tab). The base shows it;
  // a pattern may move the focus onto it.
  virtual void pageChosen(const std::string& page) { showPage(page); }

  // Program-name panel (F2).
  bool panelVisible() const { return panelVisible_; }
  void togglePanel();
  void setPanelVisible(bool on) { panelVisible_ = on; }

  // The window's background colour (START of some screens sets it again).
  void setBackground(Rgb colour) { info_.background = colour; }

  // Header.
  std::string title = std::string(40, ' ');  // company title
  UserHeader user;
  bool hasUserHeader = false;  // the view draws the user header above the fields
  void loadTitle();       // pgetnemp into the title
  void loadUserHeader();  // puspusu into the user header
  // The company title as a field of the screen, "titulo": a text of 40 in the header, shown
  // and never entered, its tooltip "Nombre de la Empresa". The view shows it as the header's
  // title, whatever it holds.
  static constexpr const char* kTitleName = "titulo";
  static Field& asTitle(Field& field);
  Field& addTitleField() { return asTitle(addField(kTitleName, db::text(UserHeader::kTitlePlaces))); }

  // Return copies, one per parameter.
  db::Value& param(std::size_t i) { return params_.at(i); }
  std::size_t paramCount() const { return params_.size(); }

  // Help shown last (topic), for the host and tests.
  int lastHelpTopic() const { return lastHelp_; }

  void refresh();  // asks the host to mirror the model

 protected:
  virtual void loadStep() {}          // kind's own part of the load step
  virtual void firstActivation();     // kind's own first activation
  virtual void everyActivation();     // kind's own part of every activation
  virtual bool leaveCheck() { return true; }
  virtual void beforeClose() {}       // maintenance: commit pending work
  virtual void releaseStatements() {}
  virtual void buildMenu(MenuBar& menu);
  void standardButtons();

 private:
  ScreenInfo info_;
  std::deque<Field> fields_;
  // The fields by name (the first declared of a name), as screens look them up by name all
  // the time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Field*, NameHash, std::equal_to<>> byName_;
  std::vector<Button> buttons_;
  std::deque<Grid> grids_;
  std::vector<UserEvent> userEvents_;
  std::map<std::string, std::function<void()>, std::less<>> events_;
  std::set<std::string, std::less<>> raisedByScreen_;
  std::string currentEvent_;
  MenuBar menu_;
  bool firstActivation_ = true;
  int opening_ = 0;
  bool menuFirstTime_ = false;
  bool closed_ = false;
  bool chose_ = false;
  bool leaving_ = false;
  bool closeStepsRan_ = false;
  bool panelVisible_ = true;
  bool keyBusy_[32] = {};
  Field* focused_ = nullptr;
  const Field* subject_ = nullptr;
  bool untold_ = false;
  std::uint64_t focusMoves_ = 0;
  std::string shownPage_;
  std::vector<db::Value> params_;
  const Args* args_ = nullptr;
  int lastHelp_ = 0;
};

// The running main program's name; closing a screen whose module contains it ends the
// event loop.
void setMainProgram(std::string name);
bool eventLoopRunning();
void setEventLoopRunning(bool on);

}  // namespace runtime
