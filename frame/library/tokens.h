#pragma once
// XML read by plain text search (no parser), the text tokenizer and value ranges.
// Positions count from 1; searches are case-sensitive; what is missing gives empty text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library/value.h"

namespace frame {

// The whole n-th element named `name` (openings with attributes preferred), through its
// matching closing; empty when there is none.
std::string gettoken(std::string_view text, std::string_view name, int occurrence);
// The content between the element's opening (with or without attributes) and its last
// closing; empty for empty input or an empty element.
std::string getValue(std::string_view element);
// The element `name` (openings with attributes only) that encloses the first occurrence
// of the key, `level` levels outward.
std::string getEnvToken(std::string_view text, std::string_view key, std::string_view name,
                        int level);
// The element closed by the m-th closing tag after the first occurrence of the key.
std::string getOutToken(std::string_view text, std::string_view key, int closing);
// From the last opening of `name` before the n-th occurrence of the key through the first
// closing of `name` after it.
std::string getNextToken(std::string_view text, std::string_view key, int occurrence,
                         std::string_view name);
// The quoted value after the first occurrence of the key ("version=" gives 1.0).
std::string getInToken(std::string_view text, std::string_view key);
int getDepth(std::string_view text, std::string_view name);
std::string xCleanNS(std::string_view text, std::string_view name);
// Removes every declared prefix from element names, and the declarations with it.
std::string xCleanPrefixes(std::string_view text);
std::string xCleanTags(std::string_view text);

class StringTokenizer : public Object {
 public:
  // The separators default to one tab character; a third creation value is ignored.
  explicit StringTokenizer(std::string text, std::optional<std::string> separators = {});
  void parseNumbers() { parsen = true; }
  void returnSeparators() { retsep = true; }
  // -1 no further token, 1 a word, 2 a number; the token in svalue and nvalue.
  int nextToken();
  bool hasMoreTokens();

  std::string texto;
  int i = 1;
  bool parsen = false;
  bool retsep = false;
  std::string sep = "\t";
  int dblanco = 0, hblanco = 32;
  std::string svalue;
  db::Decimal nvalue;

 private:
  bool isSep(char c) const { return sep.find(c) != std::string::npos; }
  unsigned char at(int pos) const { return static_cast<unsigned char>(texto[pos - 1]); }
  int length() const { return static_cast<int>(texto.size()); }
};

std::shared_ptr<StringTokenizer> tokenizer(std::string text,
                                           std::optional<std::string> separators = {});
int nextToken(StringTokenizer& t);
bool hasMoreTokens(StringTokenizer& t);
std::string sToken(const StringTokenizer& t);
db::Decimal nToken(const StringTokenizer& t);
// The n-th token, separators not returned, numbers not parsed; empty when missing.
std::string xtoken(std::string_view text, std::string_view separators, int n);

// A list of values and ranges such as «1-5,8,10-12».
class norvRange : public Object {
 public:
  norvRange(std::string code, char type, std::string_view text);
  bool isValid() const { return tope != -1; }
  bool isElement(const Value& value) const;

  std::string codigo;
  char tipo;
  int tope = 0;  // ranges held; -1 the text breaks the grammar; -2 no restriction

 private:
  void parse(std::string_view text);
  Value convert(const std::string& token) const;
  std::vector<std::pair<Value, Value>> ranges_;
};

std::shared_ptr<norvRange> parseRange(std::string code, char type, std::string_view text);
bool rangeValid(const norvRange& r);
bool rangeElement(const norvRange& r, const Value& value);

}  // namespace frame
