#pragma once
// The window of one screen, built from its model: fields as label and widget in tab
// order, buttons with our icons, grids as table views. Whatever the user does goes to the
// model first (keys, focus, typed text, clicks); sync() mirrors the model back.
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLayoutItem;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMouseEvent;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace ui {
namespace detail {
class ValueLabel;
}

class GridModel;
class MainWindow;

// A width of the design, in the pixels of its font (8-point MS Sans Serif), as wide in the
// font the widget draws with: a list's designed columns keep their proportions and their
// captions whatever the font.
int designedWidth(const QWidget* widget, int pixels);

class ScreenDialog : public QDialog {
  Q_OBJECT

 public:
  ScreenDialog(runtime::Screen& screen, MainWindow* main);
  ~ScreenDialog() override;

  runtime::Screen& screen() const { return screen_; }
  // Re-reads the model: values, visibility, enabling, tooltips, focus, grid rows.
  void sync();
  // Before a box: sync(), then the field the box is about (the model's subject) in sight, its
  // page in front and the keyboard in it (a cell: its row in sight, an editor left open).
  // Where it stands on the screen (empty: no field of the window's).
  QRect showSubject();
  // Where the keyboard is on the screen: the widget that has it, or the current cell of the
  // grid that has it (empty: the window has none).
  QRect keyboardArea() const;
  // Where the field the model's subject is stands on the screen, as the window now shows it
  // (empty: none in sight).
  QRect subjectArea() const;
  // What a box or a window over this one leaves in sight: across the window, the rows of the
  // field it is about (first), of the one the keyboard is in, of the model's focused field and
  // of the field after the subject that takes input (a cell's whole row); and the values the
  // window shows, which a box covers as few of as it can. On the screen.
  struct Clearance {
    std::vector<QRect> keep;
    std::vector<QRect> values;
    bool aboutField = false;  // keep's first is a field the window is about (its list, its check)
  };
  Clearance clearance(const QRect& about, const QRect& keyboard) const;
  // The values the window shows, on the screen: its fields, its lists' rows and its header's
  // values (the company, the user, the workstation, the branch, the date).
  std::vector<QRect> valuesShown() const;
  std::vector<QRect> buttonsShown() const;  // its buttons in sight, on the screen
  // The model has closed: ends the interaction.
  void finish();
  bool finished() const { return finished_; }
  // The keyboard goes where the model has its focus, when no control that had it is left.
  void refocus();
  void setLoop(QEventLoop* loop) { loop_ = loop; }
  // The screen is up and the window takes the user's input (a box of its activation may have
  // shown the window before).
  bool interacting() const { return loop_ != nullptr; }
  // Shown for a box while its screen comes up: the keyboard the window system hands it is no
  // move of the user's, and reaches no field.
  void setComingUp(bool on) { comingUp_ = on; }
  bool comingUp() const { return comingUp_; }
  // A list's header menu is at work: what it opens is about the whole list, not the row or
  // the field the keyboard is in.
  bool listMenuAtWork() const { return listMenu_ > 0; }
  // What the focused field or cell shows reaches the model, as before a key's command (a
  // menu's bar runs with the keyboard still there).
  void commitTyped() { commitFocused(); }

  // The widgets that show the model, for tests.
  QWidget* editorFor(const runtime::Field& field) const;
  QTableView* viewFor(const runtime::Grid& grid) const;
  QPushButton* buttonFor(std::string_view id) const;
  QLabel* programPanel() const { return panel_; }
  // What shows the program name: the screen's panel field, else the window's own label.
  QWidget* programNameShown() const;
  QTabWidget* pages() const { return pages_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // Centres the window over area, wholly on the screen's available room.
  void placeOver(const QRect& area);
  // Moves the window, opened over another, to the nearest place of the room clear of what that
  // one keeps in sight that covers the fewest of its values, as a box is placed. Where none at
  // its size stands clear of the field it is about, the window keeps to the part of the room
  // above or below that field, its lists showing fewer rows, when it fits there.
  void keepClearOf(const Clearance& clear);
  // Gives the keyboard back to a widget that had it before a screen covered the window; the
  // model, whose focus never moved, is not told.
  void restoreFocus(QWidget* widget);
  // A paste the field's line cannot take: said, with the reason typing it would be refused;
  // the line keeps what it held.
  void pasteRefused(const runtime::Field& field, const std::string& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Esc and the close box go to the model

 private:
  struct FieldView {
    runtime::Field* field = nullptr;
    QWidget* label = nullptr;
    QLabel* heading = nullptr;  // the caption over the group this field begins
    QWidget* editor = nullptr;  // the widget that takes the focus, or the option box
    QLineEdit* line = nullptr;
    QPlainTextEdit* memo = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* check = nullptr;
    QGroupBox* options = nullptr;
    detail::ValueLabel* value = nullptr;  // a value of the header, shown and never entered
    QButtonGroup* optionGroup = nullptr;
    std::string shown;  // the text last written into a line edit or memo
    int page = -1;      // index of its page's tab; -1 above the pages, -2 at the foot
  };
  struct GridView {
    runtime::Grid* grid = nullptr;
    GridModel* model = nullptr;
    QTableView* view = nullptr;
    bool reloadPending = true;
    bool inGrid = false;       // a sub-grid's level has the focus
    bool ownChange = false;    // the view itself moved the grid's current row
    int page = -1;             // the page it stands on (its cells' page), or above them
    QPersistentModelIndex textCell;  // a list's current cell open for selecting its text
    // Each column's width as it asks, as it keeps before a description gives up any, the
    // least it gives up to, and as fitted; the width the columns were last fitted in.
    std::vector<int> natural, firm, least, fitted;
    int budget = -1;
    bool fits = true;          // they did
    int liveRow = -1;          // a sub-grid's current row, as last drawn
    QStringList liveShown;     // and what its cells showed then
    std::uint64_t moves = ~std::uint64_t{0};  // the grid's moves of its current row, as last drawn
  };

  // A cell of a grid of fields, as the form was built.
  struct Cell {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  // A grid of fields, and where its rows break into columns side by side.
  struct Form {
    QGridLayout* layout;
    std::vector<Cell> cells{};  // as built
    std::vector<int> breaks{};
  };
  // What build() lays the widgets into.
  struct Skeleton {
    QVBoxLayout* outer = nullptr;         // the body: header, form, pages, grids
    QGridLayout* form = nullptr;          // the fields above the pages
    QGridLayout* footFields = nullptr;    // at the foot, left of the buttons
    QHBoxLayout* bottom = nullptr;        // the foot: its fields, the buttons in a row
    QVBoxLayout* buttonColumn = nullptr;  // or the buttons in a column at the right
    QWidget* panelBox = nullptr;          // the program-name panel's corner
    QGridLayout* panelCell = nullptr;
    std::vector<QGridLayout*> pageForms{};
    std::vector<int> pageRows{};  // the rows each page's fields take
    std::vector<QHBoxLayout*> pageButtons{};
    std::map<int, std::set<int>> headed{};  // per page, the design's rows with a heading
    int gridRow(int page, int designRow) const;
  };
  void build();
  void buildFrame(Skeleton& s);
  void buildHeader(Skeleton& s);
  void buildPages(Skeleton& s);
  void buildFields(Skeleton& s);
  void buildHeaderField(FieldView& fv);
  // A value of the header, framed, as wide as a text this wide.
  detail::ValueLabel* headerValue(const char* name, int textWidth);
  // The value after its caption in the header's row, the code shown with the panel (if any)
  // between them; the caption.
  QLabel* addHeaderItem(const QString& caption, QWidget* value, QLabel* code);
  void syncHeader();
  void fitTitle(int width);
  void alignShownAlone();
  QGridLayout* lineAfter(FieldView& lead, QGridLayout* form);
  void buildGrids(Skeleton& s);
  void buildButtons(Skeleton& s);
  void keepPanelRoom();
  void unbuild();
  // True when the contents fit the window's room without scrolling.
  bool fit();
  bool fitAnew();
  bool fitOnce();
  static std::vector<Cell> takeCells(QGridLayout* form);
  static void arrange(Form& form, const std::vector<int>& breaks);
  struct Breaking {
    std::vector<int> breaks;
    int within;  // breaks within a group of fields
    int gain;    // the height the form gives up, as its rows' heights tell
  };
  std::vector<Breaking> breakings(const Form& form, int blocks, int row) const;
  QSize leastBody();
  int formHeight(const Form& form) const;
  void foldToFit(int width, int height);
  bool foldInto(QSize middle);
  void position(const QRect& area);
  // The screen's available room (over the main window, its work area within it), or the part
  // of it the window keeps to (keepClearOf).
  QRect availableRoom() const;
  QRect areaOf(const runtime::Field& field) const;
  QMargins decoration() const;
  void buildField(FieldView& fv, QGridLayout* form, int row, int column, int span);
  QWidget* withBeside(FieldView& fv);
  QPushButton* makeButton(const runtime::Button& b);
  void buildGrid(GridView& gv);
  void measureRows(GridView& gv);
  void measureColumns(GridView& gv);
  int besideColumns(const GridView& gv) const;
  // The columns within budget pixels, the widest narrowed first; once per budget. False when
  // they cannot give up enough.
  bool fitColumns(GridView& gv, int budget);
  void spreadColumns(GridView& gv);
  void openTextCell(GridView& gv, const QModelIndex& now);
  void showCell(GridView& gv);
  void watch(QWidget* widget);
  bool handleKey(QWidget* target, QKeyEvent* event);
  bool moveFocus(QWidget* from, bool forward);
  QPushButton* lastButton(bool last) const;
  bool tabIntoLevel(bool forward);
  bool isTabOut(const GridView& gv, const QKeyEvent* event) const;
  bool tabOutOfGrid(GridView& gv);
  bool cellKey(QWidget* from, QKeyEvent* event);
  // The key takes a sub-grid's cursor to another row (an arrow, a page key, Ctrl+Home,
  // Ctrl+End), and there is one that way.
  bool leavesRow(const GridView& gv, const QKeyEvent* event) const;
  // What the cell being typed in holds reaches its field for a move to another row, which
  // judges a text the cell cannot read.
  void commitLeavingRow();
  // A paste into a sub-grid's current cell with no editor open.
  bool pasteIntoCell(GridView& gv, QKeyEvent* event);
  // False when the model refused the typed text (the field keeps the focus).
  bool commit(FieldView& fv);
  bool commitFocused(QWidget* target = nullptr);
  // The editor of the cell the keyboard is typing in, if any.
  QWidget* typingCell(GridView& gv) const;
  // Esc passes on no text a cell being typed in cannot take: it shows its value again.
  void dropUntakenCell();
  void choose(FieldView& fv, int index);
  void modelCalled();
  FieldView* viewOf(const QObject* widget);
  GridView* gridOf(const QObject* widget);
  void syncField(FieldView& fv);
  void syncGrid(GridView& gv);
  void syncFocus();
  bool pageTabPressed(QMouseEvent* event);
  QWidget* fieldWidget(const runtime::Field& field);
  // The sub-grid whose editing row has the field as a cell, and its column; none for a
  // field of the form.
  GridView* gridCellOf(const runtime::Field& field, int& column);
  void showCell(QTableView* view, const QModelIndex& at);
  QWidget* cellKeyboard(GridView& gv, const QModelIndex& at);
  void currentCellChanged(GridView& gv, const QModelIndex& current, const QModelIndex& previous);
  void fieldFocused(FieldView& fv);
  // The keyboard comes into a grid (a sub-grid: on a row, its current one by default).
  void gridFocused(GridView& gv, int row = -1);
  // A click into a sub-grid the focus is not in, or on another row of the one it is in;
  // true: the click goes no further.
  bool pressedInto(GridView& gv, QObject* at, QMouseEvent* event);

  runtime::Screen& screen_;
  MainWindow* main_;
  std::vector<FieldView> fields_;
  std::vector<std::unique_ptr<GridView>> grids_;
  std::vector<std::pair<std::string, QPushButton*>> buttons_;
  std::vector<std::string> besideBuilt_;  // buttons drawn in their field's cell
  QLabel* panel_ = nullptr;
  QFrame* swatch_ = nullptr;  // the screen's colour swatch, when it has one
  FieldView* panelField_ = nullptr;
  detail::ValueLabel* title_ = nullptr;
  const runtime::Field* titleShown_ = nullptr;   // the field title_ shows, if any
  int titlePlaces_ = 0;
  std::vector<detail::ValueLabel*> userHeader_;  // user, workstation, branch, date
  QHBoxLayout* headerRow_ = nullptr;              // the header's row, when it has one
  std::vector<QLabel*> headerCodes_;  // the user's and the branch's codes, when shown with the panel
  QTabWidget* pages_ = nullptr;  // when any field names a page
  std::vector<Form> forms_;      // the fields above the pages, then each page's
  bool titleInRow_ = false;  // the company title kept in the header's row whatever it gets there
  bool titleMoved_ = false;  // it stands on a row of its own
  bool hopeless_ = false;        // too tall for its room in any font, even in columns
  QRect band_;                   // the part of the room it keeps to, clear of a field beneath
  // What the last fit was worked out from, and what it found: a fit from the same finds the
  // same, and is not worked out again.
  struct FitInputs {
    QRect room;
    qreal points = 0;
    std::vector<QSize> hints;  // the window's parts as they ask, the fields shown among them
    bool operator==(const FitInputs&) const = default;
  };
  FitInputs fitInputs() const;
  std::optional<FitInputs> fitted_;
  bool fits_ = false;
  QScrollArea* scroll_ = nullptr;
  QWidget* body_ = nullptr;       // the screen's contents, inside scroll_
  QWidget* banner_ = nullptr;     // above scroll_, when the screen has a banner
  QWidget* column_ = nullptr;     // right of scroll_: the buttons, when they stand in a column
  QWidget* foot_ = nullptr;       // below scroll_: the buttons in a row, the panel, foot fields
  QEventLoop* loop_ = nullptr;
  runtime::Field* agreedFocus_ = nullptr;  // the field the view and the model last agreed on
  std::uint64_t followedMoves_ = 0;        // the model's focus moves the view has followed
  runtime::Field* refused_ = nullptr;      // its typed text was refused: the cursor stays there
  int syncing_ = 0;
  QWidget* restored_ = nullptr;  // the widget restoreFocus gave the keyboard back to
  std::vector<bool> fieldsShown_;  // which fields were shown when the size was last fitted
  int inModel_ = 0;   // a model call the user started is running
  bool comingUp_ = false;
  int listMenu_ = 0;  // a list's header menu is at work (its depth)
  bool finished_ = false;
};

}  // namespace ui
