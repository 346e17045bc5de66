#include "platform/soap.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "db/types.h"
#include "platform/curlcalls.h"

namespace platform {
namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Sink {
  std::string body;
  std::size_t limit;
  bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  if (sink->body.size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // libcurl stops the transfer
  }
  sink->body.append(data, n);
  return n;
}

// The text of the first element whose local name is `name`, whatever its prefix.
std::string elementText(std::string_view xml, std::string_view name) {
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    std::size_t start = at + 1;
    std::size_t end = xml.find_first_of(" \t\r\n/>", start);
    if (end == std::string_view::npos) break;
    std::string_view tag = xml.substr(start, end - start);
    if (auto colon = tag.find(':'); colon != std::string_view::npos) tag = tag.substr(colon + 1);
    if (tag != name) continue;
    std::size_t open = xml.find('>', end);
    if (open == std::string_view::npos || xml[open - 1] == '/') return {};
    std::size_t close = xml.find("</", open);
    if (close == std::string_view::npos) return {};
    return std::string(xml.substr(open + 1, close - open - 1));
  }
  return {};
}

}  // namespace

std::string xmlUnescaped(std::string_view s) {
  static const std::array<std::pair<std::string_view, char>, 5> named = {
      {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool done = false;
    if (s[i] == '&') {
      for (auto [entity, c] : named) {
        if (s.substr(i, entity.size()) == entity) {
          out += c;
          i += entity.size();
          done = true;
          break;
        }
      }
    }
    if (!done && s[i] == '&' && s.substr(i, 2) == "&#") {
      // A character reference: its letter in UTF-8.
      auto semi = s.find(';', i);
      if (semi != std::string_view::npos && semi - i <= 10) {
        std::string digits(s.substr(i + 2, semi - i - 2));
        bool hexa = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
        char* end = nullptr;
        unsigned long cp = std::strtoul(digits.c_str() + (hexa ? 1 : 0), &end, hexa ? 16 : 10);
        if (end && *end == '\0' && digits.size() > (hexa ? 1u : 0u) && cp > 0 && cp <= 0x10FFFF) {
          out += db::utf8Of(static_cast<std::uint32_t>(cp));
          i = semi + 1;
          done = true;
        }
      }
    }
    if (!done) out += s[i++];
  }
  return out;
}

std::string endpointForLog(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  const std::size_t at = url.rfind('@', hostEnd == std::string::npos ? url.size() : hostEnd);
  if (at == std::string::npos || at < hostStart) return url;
  return url.substr(0, hostStart) + url.substr(at + 1);
}

std::string soapFaultText(const std::string& reply) {
  if (reply.find("Fault") == std::string::npos) return {};
  std::string text = elementText(reply, "faultstring");
  if (text.empty()) text = elementText(reply, "Text");  // SOAP 1.2: Reason/Text
  text = xmlUnescaped(text);
  // One line, of a length a log takes.
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (text.size() > 300) text = text.substr(0, 300) + "...";
  return text;
}

std::string SoapCaller::callws(const std::string& action, const std::string& taxId, const std::string& request) {
  error_.clear();
  httpStatus_ = 0;
  taxId_ = taxId;
  if (wsurl.empty()) return error_ = "no hay punto de acceso para la llamada", std::string();
  const std::string where = endpointForLog(wsurl);
  std::unique_ptr<CURL, EasyDeleter> c(curl_easy_init());
  if (!c) return error_ = "libcurl no pudo iniciarse", std::string();
  std::unique_ptr<curl_slist, ListDeleter> headers;
  // No cursor: the header list passes to curl_slist_append, which gives it back longer.
  auto add = [&](const std::string& h) { headers.reset(curl_slist_append(headers.release(), h.c_str())); };
  add("Content-Type: text/xml; charset=utf-8");
  add("SOAPAction: \"" + action + "\"");
  add("Expect:");
  Sink sink{{}, transport_.maxReplyBytes};
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c.get(), CURLOPT_URL, wsurl.c_str());
  curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, request.data());
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &sink);
  // A reply that announces its length is refused before its body comes.
  curl_easy_setopt(c.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transport_.maxReplyBytes));
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  if (!transport_.caFile.empty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, transport_.caFile.c_str());
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, transport_.connectSeconds);
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, transport_.totalSeconds);
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  CURLcode rc = curl_easy_perform(c.get());
  curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &httpStatus_);
  if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
    error_ = where + ": la respuesta supera el límite de " + std::to_string(transport_.maxReplyBytes) + " bytes";
    return {};
  }
  if (rc != CURLE_OK) {
    error_ = where + ": " + (detail[0] ? detail : curl_easy_strerror(rc));
    return {};
  }
  if (httpStatus_ >= 400) {
    error_ = where + ": HTTP " + std::to_string(httpStatus_);
    if (std::string fault = soapFaultText(sink.body); !fault.empty()) error_ += ": " + fault;
  }
  return std::move(sink.body);
}

}  // namespace platform
