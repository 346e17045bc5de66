#pragma once
// A screen's entry control: one value of a declared type, with its old value, its
// unsaved-change flag, its initial value and its rules. Declared in tab order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/capitals.h"
#include "db/types.h"
#include "runtime/choice.h"

namespace runtime {

class Screen;

enum class Control { Text, Date, Edit, Combo, Check, Option, Display };

// Where a field is drawn: its page (a tab; empty: above the pages, as the key and the
// title) and its cell in that page's grid of rows. Tab order stays the declaration order.
struct Place {
  std::string page{};
  int row = -1;  // -1: the row after the previous field of the page
  int column = 0;
  int span = 1;
  std::string heading{};  // a caption over the group of fields this one begins
  bool foot = false;  // at the window's foot, on the left, outside what scrolls
  // In the header above the form, shown and never entered (the company title, the user's
  // name, the date), whatever its place in the tab order.
  bool header = false;
  // In the cell of the field before it on its page, right after it: values that stand
  // side by side under one caption (a code and its name). The row and column are that
  // field's.
  bool after = false;
  // The same in the cell of the named field, declared earlier on its page, after the
  // values already there: a name that comes later in the tab order than its code.
  std::string beside{};
};

class Field {
 public:
  using Rule = std::function<bool(Field&)>;

  Field(std::string name, db::Spec spec);

  // Declaration, chainable.
  Field& label(std::string text);
  // The name that range messages give the field ("Campo <name> fuera de rango"); the label
  // when none is given.
  Field& rangeName(std::string text) { range_ = std::move(text); return *this; }
  Field& column(std::string name);   // table column it binds; the name by default
  Field& mask(std::string mask);     // "99", "999", "XX", "9,9,99,99,999"
  // A number whose picture has no sign that takes a minus all the same, where its rules say
  // what a value below 0 gets: it is read and drawn as under the picture with a sign.
  Field& takesMinus(bool on = true);
  Field& capitals(bool on = true);   // letters turned to capitals as typed
  Field& displayOnly(bool on = true);
  Field& hidden(bool on = true);
  Field& control(Control kind);
  Field& choices(std::vector<Choice> list);
  // While the value is empty, the list shows this choice (a new record's blank shown as "No").
  Field& emptyShows(db::Value value);
  Field& initial(db::Value value);
  Field& prompt(std::string module); // pick list opened by F4
  // Fields whose values the pick list gets by reference before this field's (the model a
  // year is picked for); they take back what it hands back.
  Field& promptWith(std::vector<std::string> fields) { promptWith_ = std::move(fields); return *this; }
  // Fields whose values the pick list gets by reference after this field's (the line of a
  // form picked with it); they take back what it hands back.
  Field& promptThen(std::vector<std::string> fields) { promptThen_ = std::move(fields); return *this; }
  Field& help(int topic);
  Field& tooltip(std::string text);
  Field& rule(Rule rule);            // checked in declaration order by validation
  // Runs after every choice of a fixed value by the user (a screen that shows and hides
  // fields by the entry chosen), whether the value changed or not.
  Field& onChoose(std::function<void(Field&)> hook) { onChoose_ = std::move(hook); return *this; }
  // The screen's own observer of choices (after the field's onChoose).
  void observeChoices(std::function<void()> observer) { chosen_ = std::move(observer); }
  Field& endsLevel(bool on = true);  // validating it writes the level
  Field& at(Place place) { place_ = std::move(place); return *this; }
  // Declared states: the predicate reads the named fields (earlier in tab order) or flags
  // of the screen's rules; the pattern re-evaluates it on every focus move, after a field's
  // rules, a load, a clear or a choice (applyStates). A disabled field is passed over, a
  // hidden one is not drawn; both still go through their rules when validation passes them.
  Field& enabledIf(std::vector<std::string> inputs, std::function<bool()> when);
  Field& hiddenIf(std::vector<std::string> inputs, std::function<bool()> when);
  // Entering the field selects its whole content (format "K"); on by default.
  Field& selectsOnEntry(bool on) { selectOnEntry_ = on; return *this; }
  // A number that shows nothing while it is 0 and the field does not have the focus.
  Field& blankWhenZero(bool on = true) { blankZero_ = on; return *this; }
  bool isBlankWhenZero() const { return blankZero_; }
  // A display-only long text that still takes the focus, to be scrolled, selected and copied.
  Field& browsable(bool on = true) { browsable_ = on; return *this; }
  bool isBrowsable() const { return browsable_; }
  // A value looked up elsewhere that the record only shows: drawn on grey.
  Field& shaded(bool on = true) { shaded_ = on; return *this; }
  bool isShaded() const { return shaded_; }
  // A text drawn against the right edge, as numbers are.
  Field& rightAligned(bool on = true) { rightAligned_ = on; return *this; }
  bool isRightAligned() const { return rightAligned_; }
  // A check box whose caption stands before it as a label, the box without a text of its own.
  Field& captionBefore(bool on = true) { captionBefore_ = on; return *this; }
  bool isCaptionBefore() const { return captionBefore_; }
  // The program-name panel: shown while the screen's panelVisible() is true.
  Field& programPanel(bool on = true) { programPanel_ = on; return *this; }
  bool isProgramPanel() const { return programPanel_; }

  const std::string& name() const { return name_; }
  const std::string& labelText() const { return label_; }
  // The range name, else the label; a field without a caption is named by its name, so
  // that the message names it ("Campo LocMTSS fuera de rango").
  const std::string& rangeText() const;
  // "Campo <name> fuera de rango".
  std::string rangeMessage() const { return "Campo " + rangeText() + " fuera de rango"; }
  // What a text that is no value of the field is told: "Fecha inválida", "Invalid DateTime"
  // (the date-time control's own words), "Valor inválido".
  const char* invalidText() const {
    if (spec_.type == db::Type::DateTime) return "Invalid DateTime";
    return spec_.type == db::Type::Date ? "Fecha inválida" : "Valor inválido";
  }
  // The date-time control tells a text with no date-time in it by a passing notice, the
  // cursor kept in it; every other refusal is a box.
  bool tellsInPassing(std::string_view reason) const {
    return spec_.type == db::Type::DateTime && reason == invalidText();
  }
  const std::string& columnName() const { return column_; }
  const db::Spec& spec() const { return spec_; }
  // The picture the field is read and drawn by: a leading sign where it takes a minus.
  const std::string& maskText() const { return mask_; }
  bool isCapitals() const { return capitals_; }
  bool isDisplayOnly() const { return displayOnly_; }
  bool isHidden() const { return hidden_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  void setHidden(bool on) { hidden_ = on; }
  void setTooltip(std::string text) { tooltip_ = std::move(text); }
  Control controlKind() const { return control_; }
  const std::vector<Choice>& choiceList() const { return choices_; }
  // The index of the choice the list shows for the value; -1: none.
  int shownChoice() const;
  // A check box: whether it shows ticked. A value that is neither of its two (unticked
  // first, ticked second; "N" and "S" for a text without choices, 0 and any other number)
  // leaves it as it was shown before.
  bool shownChecked() const { return checkShown_; }
  // A check box whose validation stores the state it shows over a value of neither state
  // (else such a value stays as stored until the user sets the box).
  Field& storesShown(bool on = true) { storesShown_ = on; return *this; }
  // The value a check box stores for a state: ticked or not.
  db::Value checkValue(bool ticked) const;
  const std::string& promptModule() const { return prompt_; }
  const std::vector<std::string>& promptFields() const { return promptWith_; }
  const std::vector<std::string>& promptAfterFields() const { return promptThen_; }
  int helpTopic() const { return help_; }
  const std::string& tooltipText() const { return tooltip_; }
  const std::vector<Rule>& rules() const { return rules_; }
  bool isLevelEnd() const { return endsLevel_; }
  const Place& place() const { return place_; }
  const std::string& page() const { return place_.page; }
  bool selectsOnEntry() const { return selectOnEntry_; }
  // The names the declared states read (enabledIf's, then hiddenIf's).
  std::vector<std::string> stateInputs() const;
  bool hasStates() const { return static_cast<bool>(enabledWhen_) || static_cast<bool>(hiddenWhen_); }
  // Evaluates the declared states into the enabled and hidden flags.
  void applyStates();
  // Can the cursor stop here?
  bool enterable() const { return !displayOnly_ && !hidden_ && enabled_; }

  // The value.
  const db::Value& value() const { return value_; }
  const db::Value& oldValue() const { return old_; }
  const db::Value& initialValue() const { return initial_; }
  std::int64_t integer() const;
  db::Decimal decimal() const;
  const std::string& str() const;  // blank-padded to the width
  std::string trimmed() const;     // without trailing blanks
  db::Date date() const;
  db::DateTime dateTime() const;

  // A program write: the value changes, the change flag does not.
  void set(const db::Value& value);
  // The user's typing or choice. Text is read by the field's type and mask; false when it
  // is no value of the field (the value stays). Sets the change flag when the value
  // differs from the old one.
  bool type(std::string_view text);
  // The value a typed text would give, without taking it; none: it is no value of the field.
  std::optional<db::Value> read(std::string_view text) const;
  // Why the field cannot hold a typed text: a control character (below 32, 127, and U+0080
  // to U+009F) ("contiene una tabulación"); nullptr when it can. A memo keeps its line
  // breaks and tabs, and no other control character either.
  const char* unfit(std::string_view text) const;
  // How many characters a text field holds: its width, or its mask's places when fewer.
  std::size_t textRoom() const;
  // What the user is told of a text longer than that, cut to it: "El campo admite hasta 20
  // caracteres".
  std::string roomText() const;
  // A typed text the field refused: it stays on screen with the reason told, the value
  // stays as it was, and the field passes no validation until a text it takes or a program
  // write replaces it.
  void refuse(std::string text, std::string reason);
  bool refused() const { return refused_; }
  // The refused text given up: the field shows its value again.
  void dropRefused() { refused_ = false; }
  const std::string& refusedText() const { return refusedText_; }
  const std::string& refusal() const { return refusal_; }
  // The user's choice of a fixed value (combo, option, check).
  bool choose(const db::Value& value);
  // The text a control shows.
  std::string text() const;
  // The same, with the focus on the field or away from it (blank when zero); a refused
  // text while it stands.
  std::string text(bool focused) const;

  // A load from a row: value and old value, no unsaved change.
  void load(const db::Value& value);
  // The initial value, as a load.
  void reset() { load(initial_); }
  void markSaved();
  bool changed() const { return changed_; }
  void discard() { changed_ = false; }
  // Is the value among the fixed values? (true when the field has none)
  bool allowed(const db::Value& value) const;

  // Runs the field's rules in order; the first refusal stops. A check box that stores what
  // it shows does so first.
  bool checkRules();

 private:
  db::Value coerce(const db::Value& value) const;
  // A check box's state for the value: ticked, unticked, or neither.
  std::optional<bool> checkState(const db::Value& value) const;
  // The check box shows the state of a value that has one.
  void followValue();

  std::string name_, label_, range_, column_, picture_, mask_, prompt_, tooltip_;
  std::vector<std::string> promptWith_, promptThen_;
  db::Spec spec_;
  bool capitals_ = false, displayOnly_ = false, hidden_ = false, enabled_ = true;
  bool endsLevel_ = false;
  bool minus_ = false;
  bool programPanel_ = false;
  bool blankZero_ = false;
  bool browsable_ = false, shaded_ = false, rightAligned_ = false, captionBefore_ = false;
  Control control_ = Control::Text;
  std::vector<Choice> choices_;
  std::optional<db::Value> emptyShows_;
  int help_ = 0;
  std::vector<Rule> rules_;
  std::function<void(Field&)> onChoose_;
  std::function<void()> chosen_;
  Place place_;
  bool selectOnEntry_ = true;
  std::vector<std::string> enabledInputs_, hiddenInputs_;
  std::function<bool()> enabledWhen_, hiddenWhen_;
  db::Value value_, old_, initial_;
  bool changed_ = false;
  bool refused_ = false;
  std::string refusedText_, refusal_;
  bool checkShown_ = false;  // a fresh box shows unticked
  bool storesShown_ = false;
};

// Upper-cases letters, Spanish accented letters and ñ included (UTF-8).
using db::toCapitals;
// A date's picture of a two-digit year, "99/99/99": the date shows day/month/year in two
// digits each, as a header's date; every other date shows its year whole.
constexpr std::string_view kShortDateMask = "99/99/99";
// Text of a value for display by type and mask.
std::string formatValue(const db::Value& value, const db::Spec& spec, std::string_view mask = {});
// Reads a typed text as a value of the type; nothing when it is not one.
std::optional<db::Value> parseValue(std::string_view text, const db::Spec& spec,
                                    std::string_view mask = {});

}  // namespace runtime
