// Typed text read by a field's type and mask, and the text a field shows.
#include <gtest/gtest.h>

#include <functional>

#include "db/capitals.h"
#include "runtime/field.h"

namespace {

using runtime::parseValue;

struct Typed {
  const char* text;
  db::Spec spec;
  const char* mask;
  const char* stored;  // nullptr: refused
};

std::string shown(const db::Value& v) {
  if (auto* d = std::get_if<db::Decimal>(&v)) return d->toString();
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return "?";
}

TEST(ParseValue, MasksBoundSignAndDigits) {
  const Typed cases[] = {
      // A mask without a sign takes no minus, wherever it stands.
      {"-22", db::decimal(5, 2), "999.99", nullptr},
      {"2-2", db::decimal(5, 2), "999.99", nullptr},
      {"22", db::decimal(5, 2), "999.99", "22.00"},
      {"999.99", db::decimal(5, 2), "999.99", "999.99"},
      {"-1", db::decimal(5, 3), "99.999", nullptr},
      {"-0", db::decimal(5, 3), "99.999", nullptr},
      {"1-", db::decimal(5, 3), "99.999", nullptr},
      {"-0.5", db::decimal(6, 2), "-999.99", "-0.50"},
      // The mask's whole digits bound the value even where the column has room.
      {"150", db::decimal(6, 2), "99.99", nullptr},
      {"99.99", db::decimal(6, 2), "99.99", "99.99"},
      {"100", db::decimal(5, 3), "99.999", nullptr},
      // Its decimals too.
      {"1.234", db::decimal(8, 4), "99.99", nullptr},
      {"1.23", db::decimal(8, 4), "99.99", "1.2300"},
      {"12.5", db::decimal(8, 3), "9999.999", "12.500"},
      // No mask: the column alone, sign allowed.
      {"-22", db::decimal(5, 2), "", "-22.00"},
      {"1000", db::decimal(5, 2), "", nullptr},
      {"0.0000.01", db::decimal(8, 4), "99.9999", nullptr},
      // Integers: plain masks, literal masks, sign.
      {"-5", db::integer(3), "999", nullptr},
      {"-0", db::integer(3), "999", nullptr},
      {"5-", db::integer(3), "999", nullptr},
      {"-5", db::integer(3), "", "-5"},
      {"-5", db::integer(3), "-999", "-5"},
      {"1000", db::integer(4), "999", nullptr},
      {"-1000", db::integer(4), "999", nullptr},
      {"1,2,34,56,789", db::integer(9), "9,9,99,99,999", "123456789"},
      {"-1,2,34,56,789", db::integer(9), "9,9,99,99,999", nullptr},
      {"1,2,3-,56,789", db::integer(9), "9,9,99,99,999", nullptr},
      {"123456789 012 345", db::integer(15), "999999999 999 999", "123456789012345"},
      {"-000,001", db::integer(6), "-999,999", "-1"},
      {" 000,007", db::integer(6), "-999,999", "7"},
      {"-000,001", db::integer(6), "999,999", nullptr},
      // Text masks leave the text to the column.
      {"AB", db::text(2), "XX", "AB"},
  };
  for (const auto& c : cases) {
    auto v = parseValue(c.text, c.spec, c.mask);
    if (!c.stored) {
      EXPECT_FALSE(v) << c.text << " in " << c.mask << " gave " << shown(*v);
    } else {
      ASSERT_TRUE(v) << c.text << " in " << c.mask << " refused";
      EXPECT_EQ(shown(*v), c.stored) << c.text << " in " << c.mask;
    }
  }
}

// A range message names its field by its range name, else by its caption, else, where the
// caption is empty or blank, by the field's own name: never "Campo  fuera de rango".
TEST(RangeMessage, NamesTheFieldWhateverItsCaption) {
  const struct {
    const char* label;
    const char* range;
    const char* told;
  } cases[] = {
      {"Correspondencia MTSS", "", "Campo Correspondencia MTSS fuera de rango"},
      {"", "", "Campo LocMTSS fuera de rango"},
      {"   ", "", "Campo LocMTSS fuera de rango"},
      {"", "Código MTSS", "Campo Código MTSS fuera de rango"},
      {" Clase ", "ItemIVA", "Campo ItemIVA fuera de rango"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("[") + c.label + "] [" + c.range + "]");
    runtime::Field f("LocMTSS", db::integer(4));
    f.label(c.label);
    if (*c.range) f.rangeName(c.range);
    EXPECT_EQ(f.rangeMessage(), c.told);
  }
}

// A value shown through its mask reads back as itself; a signed mask keeps a place for the
// sign, blank when there is none.
TEST(FormatValue, LiteralMasksShowEveryPlaceAndTheSign) {
  const struct {
    std::int64_t value;
    const char* mask;
    const char* text;
    bool readsBack = true;
  } cases[] = {
      {7, "999,999", "000,007"},
      {7, "-999,999", " 000,007"},
      {-1, "-999,999", "-000,001"},
      // A negative stored by another program under a picture without a sign is shown with
      // its minus, in a place of its own; typed so, it is no value of the field.
      {-1, "999,999", "-000,001", false},
      {123456789, "9,9,99,99,999", "1,2,34,56,789"},
      {42, "999", "42"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::formatValue(db::Value(c.value), db::integer(6), c.mask), c.text) << c.mask;
    auto back = parseValue(c.text, db::integer(9), c.mask);
    if (!c.readsBack) {
      EXPECT_FALSE(back) << c.text;
      continue;
    }
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, db::Value(c.value)) << c.text;
  }
}

// A date shows its year as its picture has it: two digits under "99/99/99" (a header's date),
// four under any other; either reads back as the same day.
TEST(FormatValue, ADatesYearHasItsPicturesDigits) {
  const struct {
    db::Date day;
    const char* mask;
    const char* text;
  } cases[] = {
      {db::Date(2027, 1, 3), "", "03/01/2027"},
      {db::Date(2027, 1, 3), "99/99/9999", "03/01/2027"},
      {db::Date(2027, 1, 3), "99/99/99", "03/01/27"},
      {db::Date(1999, 12, 31), "99/99/99", "31/12/99"},
      {db::Date(), "99/99/99", "  /  /  "},
      {db::Date(), "", "  /  /    "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.text);
    EXPECT_EQ(runtime::formatValue(db::Value(c.day), db::date(), c.mask), c.text);
    auto back = parseValue(c.text, db::date(), c.mask);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, db::Value(c.day));
  }
  runtime::Field f("Fecha", db::date());
  f.mask("99/99/99").load(db::Date(2027, 1, 3));
  EXPECT_EQ(f.text(), "03/01/27");
}

TEST(Capitals, SpanishLettersForFieldsAsciiForNames) {
  struct Case {
    const char* text;
    const char* capitals;  // toCapitals
    const char* ascii;     // asciiCapitals
  };
  const Case cases[] = {
      {"ñandú güiro", "ÑANDÚ GÜIRO", "ñANDú GüIRO"},
      {"áéíóú àç", "ÁÉÍÓÚ ÀÇ", "áéíóú àç"},
      {"÷ ÿ ß", "÷ ÿ ß", "÷ ÿ ß"},  // no capital of its own in Latin-1
      {"tmoneda W1442", "TMONEDA W1442", "TMONEDA W1442"},
      {"a\xC3", "A\xC3", "A\xC3"},  // a cut sequence stays as it is
      {"€ 1,5", "€ 1,5", "€ 1,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(db::toCapitals(c.text), c.capitals) << c.text;
    EXPECT_EQ(db::asciiCapitals(c.text), c.ascii) << c.text;
  }
}

// A blank-when-zero number shows nothing for 0 while it does not have the focus; other
// values, and every value of a plain field, show whether it has the focus or not.
TEST(BlankWhenZero, ZeroShowsOnlyWithTheFocus) {
  struct Case {
    db::Spec spec;
    const char* mask;
    db::Value value;
    bool blanks;
    const char* away;
    const char* focused;
  };
  const Case cases[] = {
      {db::integer(5), "99999", std::int64_t{0}, true, "", "0"},
      {db::integer(5), "99999", std::int64_t{37}, true, "37", "37"},
      {db::integer(5), "99999", std::int64_t{0}, false, "0", "0"},
      {db::decimal(6, 2), "", db::Decimal(), true, "", "0.00"},
      {db::integer(6), "999,999", std::int64_t{0}, true, "", "000,000"},
  };
  for (const auto& c : cases) {
    runtime::Field f("Campo", c.spec);
    f.mask(c.mask).blankWhenZero(c.blanks);
    f.load(c.value);
    EXPECT_EQ(f.text(false), c.away) << c.mask;
    EXPECT_EQ(f.text(true), c.focused) << c.mask;
  }
}

}  // namespace

namespace {

// Date-times are typed day/month/two-digit year and hours:minutes; an impossible one is
// refused, a blank one is the empty date-time.
// A refused text is what the field shows, over a value that stays; whatever puts a value in
// the field (the user's typing or choice, a load, a program write) ends the refusal.
TEST(Refusal, ShownUntilAValueReplacesIt) {
  using Step = std::function<void(runtime::Field&)>;
  const std::pair<const char*, Step> ends[] = {
      {"type", [](runtime::Field& f) { EXPECT_TRUE(f.type("12")); }},
      {"choose", [](runtime::Field& f) { EXPECT_TRUE(f.choose(std::int64_t{12})); }},
      {"load", [](runtime::Field& f) { f.load(std::int64_t{12}); }},
      {"set", [](runtime::Field& f) { f.set(std::int64_t{12}); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    runtime::Field f("Cod", db::integer(4));
    f.load(std::int64_t{7});
    f.refuse("1a", "Valor inválido");
    EXPECT_TRUE(f.refused());
    EXPECT_EQ(f.text(true), "1a");
    EXPECT_EQ(f.text(false), "1a");
    EXPECT_EQ(f.integer(), 7);
    EXPECT_FALSE(f.type("x"));  // another text refused keeps the first one's refusal
    EXPECT_TRUE(f.refused());
    end(f);
    EXPECT_FALSE(f.refused());
    EXPECT_EQ(f.text(true), "12");
  }
}

TEST(ParseValue, DateTimesToTheMinute) {
  using db::DateTime;
  struct Case {
    const char* text;
    std::optional<DateTime> when;
  };
  const Case cases[] = {
      {"10/05/24 14:30", DateTime::of(2024, 5, 10, 14, 30)},
      {"10/05/39 14:30", DateTime::of(2039, 5, 10, 14, 30)},
      {"10/05/40 14:30", DateTime::of(1940, 5, 10, 14, 30)},
      {"10/05/2024 14:30:15", DateTime::of(2024, 5, 10, 14, 30, 15)},
      {"10/05/24   :  ", DateTime::of(2024, 5, 10)},
      {"10/05/24", DateTime::of(2024, 5, 10)},
      {"  /  /     :  ", DateTime()},
      {"", DateTime()},
      {"31/04/24 10:00", std::nullopt},
      {"29/02/23 10:00", std::nullopt},
      {"10/05/24 24:00", std::nullopt},
      {"10/05/24 10:61", std::nullopt},
      {"10/05/24 10", std::nullopt},
      {"10/05/24 10:  ", DateTime::of(2024, 5, 10, 10)},
      {"  /  /   10:00", std::nullopt},  // a time on no day
      // As the window's edit mask gives them, without the places left blank.
      {"// :", DateTime()},
      {"05/03/24 :", DateTime::of(2024, 3, 5)},
      {"05/03/24 10:", DateTime::of(2024, 3, 5, 10)},
      {"// 10:00", std::nullopt},
      {"31/04/24 10:00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parseValue(c.text, db::dateTime(), "99/99/99 99:99");
    if (!c.when) {
      EXPECT_FALSE(v);
      continue;
    }
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<DateTime>(*v), *c.when);
  }
  EXPECT_EQ(runtime::formatValue(DateTime::of(2024, 5, 10, 14, 30, 15), db::dateTime()), "10/05/24 14:30");
  EXPECT_EQ(runtime::formatValue(DateTime(), db::dateTime()), "  /  /     :  ");
  runtime::Field f("ProvFeStat", db::dateTime());
  EXPECT_EQ(f.controlKind(), runtime::Control::Date);
  EXPECT_FALSE(f.type("31/04/24 10:00"));
  EXPECT_TRUE(f.value() == db::Value(DateTime()));
  EXPECT_TRUE(f.type("30/04/24 10:00"));
  EXPECT_EQ(f.dateTime(), DateTime::of(2024, 4, 30, 10));
  EXPECT_TRUE(f.changed());
}

}  // namespace

namespace {

// A check box shows the state of a value that has one; a value of neither state leaves it
// as it was shown before, and the validation of a box that stores what it shows stores that
// state as a program write.
TEST(CheckBox, NeitherStateShowsAsBeforeAndValidationStoresWhatIsShown) {
  using runtime::Field;
  auto box = [](std::vector<runtime::Choice> choices) {
    Field f("Marca", db::text(1));
    f.control(runtime::Control::Check).storesShown();
    if (!choices.empty()) f.choices(std::move(choices));
    return f;
  };
  struct Case {
    const char* what;
    Field field;
    const char* before;  // loaded first: the state then shown
    bool shownBefore;
    const char* neither;  // loaded next
    const char* stored;   // what validation stores
  };
  Case cases[] = {
      {"N/S after S", box({{std::string("N"), ""}, {std::string("S"), ""}}), "S", true, " ", "S"},
      {"N/S after N", box({{std::string("N"), ""}, {std::string("S"), ""}}), "N", false, "X", "N"},
      {"no choices after S", box({}), "S", true, " ", "S"},
      {"blank/X after X", box({{std::string(" "), ""}, {std::string("X"), ""}}), "X", true, "N", "X"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field& f = c.field;
    EXPECT_FALSE(f.shownChecked());  // a fresh box
    f.load(std::string(c.before));
    EXPECT_EQ(f.shownChecked(), c.shownBefore);
    f.load(std::string(c.neither));
    EXPECT_EQ(f.shownChecked(), c.shownBefore);
    EXPECT_EQ(f.trimmed(), std::string(c.neither).substr(0, std::string(c.neither).find_last_not_of(' ') + 1));
    EXPECT_TRUE(f.checkRules());
    EXPECT_EQ(f.str(), c.stored);
    EXPECT_FALSE(f.changed());  // the user changed nothing
  }
  // A value of a state, however it comes, is shown: the user's choice and a program write.
  Field f = box({{std::string(" "), ""}, {std::string("X"), ""}});
  EXPECT_TRUE(f.choose(std::string("X")));
  EXPECT_TRUE(f.shownChecked());
  f.set(std::string(" "));
  EXPECT_FALSE(f.shownChecked());  // blank is this box's unticked value
  // A box that does not store what it shows keeps a value of neither state.
  Field kept("Lunes", db::text(1));
  kept.control(runtime::Control::Check).choices({{std::string(" "), ""}, {std::string("S"), ""}});
  kept.load(std::string("S"));
  kept.load(std::string("N"));
  EXPECT_TRUE(kept.shownChecked());
  EXPECT_TRUE(kept.checkRules());
  EXPECT_EQ(kept.str(), "N");
  // A number is never of neither state.
  Field n("Activo", db::integer(1));
  n.control(runtime::Control::Check);
  n.load(std::int64_t{5});
  EXPECT_TRUE(n.shownChecked());
  EXPECT_TRUE(n.checkRules());
  EXPECT_EQ(n.integer(), 5);
}

}  // namespace
