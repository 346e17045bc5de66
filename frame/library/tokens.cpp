#include "frame/library/tokens.h"

#include <limits>

#include "frame/library/text.h"

namespace frame {
namespace {
using sv = std::string_view;
constexpr auto npos = std::string_view::npos;

std::size_t nth(sv text, sv what, int n, std::size_t from = 0) {
  std::size_t p = from;
  for (int k = 0; k < n; ++k) {
    p = text.find(what, k == 0 ? p : p + 1);
    if (p == npos) return npos;
  }
  return p;
}

int count(sv text, sv what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != npos; p = text.find(what, p + 1)) ++n;
  return n;
}

std::vector<std::size_t> positions(sv text, sv what, std::size_t from = 0) {
  std::vector<std::size_t> out;
  for (std::size_t p = text.find(what, from); p != npos; p = text.find(what, p + 1)) out.push_back(p);
  return out;
}

std::string replaceAll(std::string s, sv from, sv to) {
  if (from.empty()) return s;
  for (std::size_t p = s.find(from); p != npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

std::string openWith(sv name) { return "<" + std::string(name) + " "; }
std::string openPlain(sv name) { return "<" + std::string(name) + ">"; }
std::string closing(sv name) { return "</" + std::string(name) + ">"; }
}  // namespace

std::string gettoken(sv text, sv name, int n) {
  if (n < 1 || name.empty()) return {};
  const std::string a = openWith(name), b = openPlain(name), close = closing(name);
  std::size_t start = nth(text, a, n);
  if (start == npos) start = nth(text, b, n);
  if (start == npos) return {};
  std::size_t end = text.find(close, start);
  if (end == npos) return {};
  for (int k = 2;; ++k) {
    sv span = text.substr(start, end + close.size() - start);
    if (count(span, a) < k && count(span, b) < k) return std::string(span);
    end = text.find(close, end + 1);
    if (end == npos) return {};  // nesting that never balances
  }
}

std::string getValue(sv el) {
  std::size_t last = el.rfind("</");
  if (el.empty() || last == npos) return {};
  std::size_t gt = el.find('>', last);
  if (gt == npos) return {};
  std::string open = "<" + std::string(el.substr(last + 2, gt - last - 2));
  std::size_t at = el.substr(0, last).find(open);
  if (at == npos) return {};
  std::size_t body = el.find('>', at + open.size());
  if (body == npos || body >= last) return {};
  return std::string(el.substr(body + 1, last - body - 1));
}

std::string getEnvToken(sv text, sv key, sv name, int level) {
  std::size_t p = text.find(key);
  if (key.empty() || p == npos || level < 1) return {};
  const std::string open = openWith(name), close = closing(name);
  sv before = text.substr(0, p + 1);
  auto opens = positions(before, open), closes = positions(before, close);
  std::size_t start = npos;
  for (std::size_t i = 1, j = 1, levels = 0; i <= opens.size();) {
    std::size_t o = opens[opens.size() - i];
    if (j <= closes.size() && closes[closes.size() - j] > o) {
      ++i, ++j;
    } else if (++levels == static_cast<std::size_t>(level)) {
      start = o;
      break;
    } else {
      ++i;
    }
  }
  if (start == npos) return {};
  auto fopens = positions(text, open, p), fcloses = positions(text, close, p);
  for (std::size_t i = 1, j = 1, levels = 0; j <= fcloses.size();) {
    std::size_t c = fcloses[j - 1];
    if (i <= fopens.size() && fopens[i - 1] < c) {
      ++i, ++j;
    } else if (++levels == static_cast<std::size_t>(level)) {
      return std::string(text.substr(start, c + close.size() - start));
    } else {
      ++j;
    }
  }
  return {};
}

std::string getOutToken(sv text, sv key, int m) {
  std::size_t p = text.find(key);
  if (key.empty() || p == npos || m < 1) return {};
  std::size_t c = nth(text, "</", m, p);
  if (c == npos) return {};
  std::size_t gt = text.find('>', c);
  if (gt == npos) return {};
  std::string open = "<" + std::string(text.substr(c + 2, gt - c - 2));
  std::size_t start = text.substr(0, p + 1).rfind(open);
  if (start == npos) return {};
  return std::string(text.substr(start, gt + 1 - start));
}

std::string getNextToken(sv text, sv key, int n, sv name) {
  std::size_t p = key.empty() || n < 1 ? npos : nth(text, key, n);
  if (p == npos) return {};
  std::size_t start = text.substr(0, p + 1).rfind("<" + std::string(name));
  if (start == npos) return {};
  const std::string close = closing(name);
  std::size_t end = text.find(close, p);
  if (end == npos) return {};
  return std::string(text.substr(start, end + close.size() - start));
}

std::string getInToken(sv text, sv key) {
  std::size_t p = text.find(key);
  if (key.empty() || p == npos) return {};
  sv rest = text.substr(p + key.size());
  std::size_t q1 = rest.find('"');
  std::size_t q2 = q1 == npos ? npos : rest.find('"', q1 + 1);
  std::string v = trim(q2 == npos ? rest : rest.substr(0, q2 + 1));
  if (!v.empty() && v.front() == '"') v.erase(0, 1);
  if (!v.empty() && v.back() == '"') v.pop_back();
  return v;
}

int getDepth(sv text, sv name) {
  return 1 + std::max(count(text, openWith(name)), count(text, openPlain(name)));
}

std::string xCleanNS(sv text, sv name) {
  std::string s(text);
  const std::string mark = ":" + std::string(name) + ">";
  for (std::size_t p = s.find(mark); p != npos; p = s.find(mark)) {
    std::size_t lt = s.rfind('<', p);
    if (lt == npos) break;
    bool isClose = lt + 1 < s.size() && s[lt + 1] == '/';
    s.replace(lt, p - lt + 1, isClose ? "</" : "<");
  }
  return s;
}

std::string xCleanPrefixes(sv text) {
  std::string s(text);
  const std::string decl = " xmlns:";
  for (std::size_t p = s.find(decl); p != npos; p = s.find(decl)) {
    std::size_t eq = s.find('=', p);
    if (eq == npos) break;
    std::string prefix = s.substr(p + decl.size(), eq - p - decl.size());
    // The declaration goes whole, its quoted namespace with it.
    std::size_t end = eq + 1;
    if (end < s.size() && (s[end] == '"' || s[end] == '\'')) {
      std::size_t q = s.find(s[end], end + 1);
      end = q == npos ? s.size() : q + 1;
    }
    s.replace(p, end - p, " ");
    s = replaceAll(s, "<" + prefix + ":", "<");
    s = replaceAll(s, "</" + prefix + ":", "</");
  }
  return s;
}

std::string xCleanTags(sv text) {
  std::string out;
  for (std::size_t gt = text.find('>'); gt != npos; gt = text.find('>', gt + 1)) {
    std::size_t lt = text.find('<', gt + 1);
    if (lt == npos) break;
    if (lt > gt + 1) out += std::string(text.substr(gt + 1, lt - gt - 1)) + " ";
  }
  return out;
}

StringTokenizer::StringTokenizer(std::string text, std::optional<std::string> separators)
    : texto(std::move(text)) {
  if (separators) sep = *separators;
}

int StringTokenizer::nextToken() {
  svalue.clear();
  nvalue = db::Decimal();
  if (i > length()) return -1;
  while (i <= length() &&
         ((at(i) >= dblanco && at(i) <= hblanco) || (!retsep && isSep(texto[i - 1]))))
    ++i;
  bool number = parsen;
  std::int64_t n = 0;
  while (i <= length() && (at(i) >= 32 || at(i) == 0) && !isSep(texto[i - 1])) {
    char c = texto[i - 1];
    svalue += c;
    if (number) {
      if (c >= '0' && c <= '9' && n <= (std::numeric_limits<std::int64_t>::max() - 9) / 10)
        n = n * 10 + (c - '0');
      else
        number = false;  // a digit run too long for a number reads as a word
    }
    ++i;
  }
  nvalue = db::Decimal(n);
  if (i <= length() && isSep(texto[i - 1]) && retsep) {
    if (svalue.empty()) {
      svalue = texto[i - 1];
      ++i;
    }
  } else {
    ++i;
  }
  if (svalue.empty()) return -1;
  int answer = number ? 2 : 1;
  if (answer == 1 && svalue.size() >= 2 && (svalue.front() == '\'' || svalue.front() == '"') &&
      svalue.back() == svalue.front())
    svalue = svalue.substr(1, svalue.size() - 2);
  return answer;
}

bool StringTokenizer::hasMoreTokens() {
  while (i <= length() &&
         ((at(i) >= dblanco && at(i) <= hblanco) || (!retsep && isSep(texto[i - 1]))))
    ++i;
  return i <= length();
}

std::shared_ptr<StringTokenizer> tokenizer(std::string text, std::optional<std::string> seps) {
  return std::make_shared<StringTokenizer>(std::move(text), std::move(seps));
}
int nextToken(StringTokenizer& t) { return t.nextToken(); }
bool hasMoreTokens(StringTokenizer& t) { return t.hasMoreTokens(); }
std::string sToken(const StringTokenizer& t) { return t.svalue; }
db::Decimal nToken(const StringTokenizer& t) { return t.nvalue; }

std::string xtoken(sv text, sv separators, int n) {
  if (n < 1) return {};
  StringTokenizer t{std::string(text), std::string(separators)};
  for (int k = 0; k < n; ++k)
    if (t.nextToken() == -1) return {};
  return t.svalue;
}

norvRange::norvRange(std::string code, char type, sv text) : codigo(std::move(code)), tipo(type) {
  if (trim(codigo).empty()) {
    tope = -2;
    return;
  }
  parse(text);
}

Value norvRange::convert(const std::string& token) const {
  if (tipo != 'N') return rtrimText(token);
  auto d = db::Decimal::parse(trim(token));
  return d ? *d : db::Decimal();
}

void norvRange::parse(sv text) {
  StringTokenizer t{std::string(text), std::string(",-")};
  t.returnSeparators();
  int state = 1;
  while (t.nextToken() != -1) {
    const std::string& tok = t.svalue;
    bool comma = tok == ",", dash = tok == "-";
    switch (state) {
      case 1:
      case 3:
        if (comma || dash) state = 0;
        else if (state == 1) ranges_.push_back({convert(tok), convert(tok)}), state = 2;
        else ranges_.back().second = convert(tok), state = 4;
        break;
      case 2: state = comma ? 1 : dash ? 3 : 0; break;
      case 4: state = comma ? 1 : 0; break;
    }
    if (state == 0) break;
  }
  tope = state == 0 || state == 3 ? -1 : static_cast<int>(ranges_.size());
}

bool norvRange::isElement(const Value& v) const {
  if (v.type() != tipo || tope == -1) return false;
  if (tope == -2) return true;
  Value probe = v.isText() ? Value(rtrimText(v.text())) : v;
  for (const auto& [low, high] : ranges_)
    if (compareValues(low, probe) <= 0 && compareValues(probe, high) <= 0) return true;
  return false;
}

std::shared_ptr<norvRange> parseRange(std::string code, char type, sv text) {
  return std::make_shared<norvRange>(std::move(code), type, text);
}
bool rangeValid(const norvRange& r) { return r.isValid(); }
bool rangeElement(const norvRange& r, const Value& v) { return r.isElement(v); }

}  // namespace frame
