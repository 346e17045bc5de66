/*
 * Checks the text helpers by their exact results: finding XML elements by name or by a text inside
 * them, removing prefixes and tags, splitting text on separators, and testing a value against a
 * written range. The lookups take and return plain strings, so an empty result means that nothing
 * was found. The tokenizer and the ranges are objects whose fields are read after each call. The
 * tests share no state.
 */
#include "frame/library/tokens.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(XmlTokens, ElementByNameAndOccurrence) {
  struct Case {
    const char* text;
    const char* name;
    // Occurrences count from 1 in the order of the opening tags, nested ones included. In the
    // first text the outer a is 1, the a inside it is 2 and the sibling is 3.
    int n;
    const char* want;
  } cases[] = {
      {"<a><a>1</a></a><a>2</a>", "a", 1, "<a><a>1</a></a>"},
      {"<a><a>1</a></a><a>2</a>", "a", 2, "<a>1</a>"},
      {"<a><a>1</a></a><a>2</a>", "a", 3, "<a>2</a>"},
      {"<a><a>1</a></a><a>2</a>", "a", 4, ""},
      {"<X>p</X><X y=\"1\">q</X>", "X", 1, "<X y=\"1\">q</X>"},  // openings with attributes first
      {"<R><CodRta>00</CodRta></R>", "CodRta", 1, "<CodRta>00</CodRta>"},
      {"<R><Cod>00</Cod></R>", "CodRta", 1, ""},
      {"<a>never closed", "a", 1, ""},
      {"<ab>1</ab>", "a", 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gettoken(c.text, c.name, c.n), c.want) << c.text << " " << c.n;

  std::string items = "<L><Item n=\"1\">a</Item><Item n=\"2\">b</Item><Item n=\"3\">c</Item></L>";
  // An empty result is the end of the list, so this asks for 1, 2 and 3 and stops at 4.
  int found = 0;
  while (!gettoken(items, "Item", found + 1).empty()) ++found;
  EXPECT_EQ(found, 3);
}

TEST(XmlTokens, ContentOfAnElement) {
  struct Case {
    const char* element;
    const char* want;
  } cases[] = {
      {"<CodRta>00</CodRta>", "00"},
      {"<T></T>", ""},
      {"<T a=\"1\">v</T>", "v"},
      {"<T> spaced &amp; </T>", " spaced &amp; "},
      {"<P><Q>1</Q></P>", "<Q>1</Q>"},
      {"", ""},
      {"no tags", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(getValue(c.element), c.want) << c.element;
  EXPECT_EQ(getValue(gettoken("<r><CFE version=\"1.0\"><X>1</X></CFE></r>", "CFE", 1)), "<X>1</X>");
}

TEST(XmlTokens, EnclosingOuterAndNextElements) {
  std::string env = "<E><CFE version=\"1.0\"><Id>1</Id></CFE><CFE version=\"1.0\"><Id>KEY</Id></CFE>"
                    "<CFE version=\"1.0\"><Id>3</Id></CFE></E>";
  EXPECT_EQ(getEnvToken(env, "KEY", "CFE", 1), "<CFE version=\"1.0\"><Id>KEY</Id></CFE>");
  EXPECT_EQ(getEnvToken("<E><CFE><Id>KEY</Id></CFE></E>", "KEY", "CFE", 1), "");
  EXPECT_EQ(getEnvToken(env, "MISSING", "CFE", 1), "");
  std::string nested = "<N a=\"1\"><N b=\"2\"><N c=\"3\">x</N>KEY</N></N>";
  // Levels count outwards from the text. The N with c is closed before KEY, so level 1 is the N
  // with b and level 2 the whole string.
  EXPECT_EQ(getEnvToken(nested, "KEY", "N", 1), "<N b=\"2\"><N c=\"3\">x</N>KEY</N>");
  EXPECT_EQ(getEnvToken(nested, "KEY", "N", 2), nested);

  std::string doc = "<a><b><c>KEY</c></b></a>";
  EXPECT_EQ(getOutToken(doc, "KEY", 1), "<c>KEY</c>");
  EXPECT_EQ(getOutToken(doc, "KEY", 2), "<b><c>KEY</c></b>");
  EXPECT_EQ(getOutToken(doc, "NONE", 1), "");
  EXPECT_EQ(getNextToken("<x><i>K</i><i>K</i></x>", "K", 2, "i"), "<i>K</i>");
  EXPECT_EQ(getNextToken("<x><i>K</i></x>", "Z", 1, "i"), "");
  EXPECT_EQ(getInToken("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "version="), "1.0");
  EXPECT_EQ(getDepth("<a></a>", "b"), 1);
  EXPECT_EQ(getDepth("<b x=\"1\"></b>", "b"), 2);
}

TEST(XmlTokens, CleaningPrefixesAndTags) {
  EXPECT_EQ(xCleanNS("<ds:Sig><ds:Val>1</ds:Val><ds:Val a=\"1\">2</ds:Val></ds:Sig>", "Val"),
            "<ds:Sig><Val>1</Val><ds:Val a=\"1\">2</Val></ds:Sig>");
  EXPECT_EQ(xCleanPrefixes("<ns:r xmlns:ns=\"urn:x\"><ns:v>1</ns:v></ns:r>"), "<r ><v>1</v></r>");
  // The four tags between x and y leave one blank, next to the blank of the content itself; the
  // leading tag leaves none.
  EXPECT_EQ(xCleanTags("<a>x</a><b></b><c> y </c>"), "x  y  ");
}

TEST(TextTokenizer, WordsNumbersQuotesAndSeparators) {
  StringTokenizer t("'a b',12", std::string(","));
  t.parseNumbers();
  // nextToken returns 1 for a word, left in svalue, 2 for a number, left in nvalue, and -1 at the
  // end.
  EXPECT_EQ(t.nextToken(), 1);
  EXPECT_EQ(t.svalue, "a b");
  EXPECT_EQ(t.nextToken(), 2);
  EXPECT_EQ(t.nvalue, db::Decimal(12));
  EXPECT_EQ(t.nextToken(), -1);
  EXPECT_EQ(t.svalue, "");

  // With a blank after the closing quote, the quotes and that blank stay in the word.
  StringTokenizer blank("'a b' ,12", std::string(","));
  EXPECT_EQ(blank.nextToken(), 1);
  EXPECT_EQ(blank.svalue, "'a b' ");

  auto r = tokenizer("1-5", std::string("-"));
  r->returnSeparators();
  std::vector<std::string> got;
  while (nextToken(*r) != -1) got.push_back(sToken(*r));
  EXPECT_EQ(got, (std::vector<std::string>{"1", "-", "5"}));

  StringTokenizer tabs("uno\tdos");  // the tab is the default separator
  EXPECT_TRUE(tabs.hasMoreTokens());
  tabs.nextToken();
  tabs.nextToken();
  EXPECT_EQ(tabs.svalue, "dos");
  EXPECT_FALSE(tabs.hasMoreTokens());

  // Adjacent separators count as one, so b is word 2 here, not 3.
  EXPECT_EQ(xtoken("a,,b", ",", 2), "b");
  EXPECT_EQ(xtoken("a,b", ",", 3), "");
  EXPECT_EQ(xtoken("a,b", ",", 0), "");
}

TEST(ValueRanges, GrammarAndMembership) {
  auto r = parseRange("X", 'N', "1-5,8");
  EXPECT_TRUE(rangeValid(*r));
  EXPECT_EQ(r->tope, 2);
  for (int v : {1, 3, 5, 8}) EXPECT_TRUE(rangeElement(*r, v)) << v;
  for (int v : {0, 6, 9}) EXPECT_FALSE(rangeElement(*r, v)) << v;
  // A numeric range does not take a text value, even one that spells a member.
  EXPECT_FALSE(rangeElement(*r, "3"));
  // A malformed range has no members: 5 is refused even by 5- and -5.
  for (const char* bad : {"5-", "-5", "1,,2", "1-2-3"}) {
    auto b = parseRange("X", 'N', bad);
    EXPECT_FALSE(rangeValid(*b)) << bad;
    EXPECT_FALSE(rangeElement(*b, 5)) << bad;
  }
  // An empty part is accepted at the end, though not in the middle.
  EXPECT_TRUE(rangeValid(*parseRange("X", 'N', "1,")));
  auto empty = parseRange("X", 'N', "");
  EXPECT_TRUE(rangeValid(*empty));
  EXPECT_FALSE(rangeElement(*empty, 1));
  // With an empty first argument the malformed text does not matter: tope is -2 and 123 belongs.
  auto all = parseRange("", 'N', "garbage-");
  EXPECT_EQ(all->tope, -2);
  EXPECT_TRUE(rangeElement(*all, 123));
  auto text = parseRange("X", 'C', "A-C,X");
  EXPECT_TRUE(rangeElement(*text, "B"));
  // Trailing blanks do not count in the comparison.
  EXPECT_TRUE(rangeElement(*text, "X  "));
  EXPECT_FALSE(rangeElement(*text, "D"));
}

}  // namespace
}  // namespace frame
