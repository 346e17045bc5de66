#include "platform/smtp.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "platform/curlcalls.h"

namespace platform {
namespace {
struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using Curl = std::unique_ptr<CURL, CurlDeleter>;

void globalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

Curl handle(const SmtpAccount& a) {
  globalInit();
  Curl c(curl_easy_init());
  if (!c) return c;
  curl_easy_setopt(c.get(), CURLOPT_URL, a.url.c_str());
  if (!a.user.empty()) {
    curl_easy_setopt(c.get(), CURLOPT_USERNAME, a.user.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PASSWORD, a.password.c_str());
  }
  curl_easy_setopt(c.get(), CURLOPT_USE_SSL, static_cast<long>(a.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, a.timeoutSeconds);
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, a.timeoutSeconds);
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  return c;
}

std::string base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                 static_cast<unsigned char>(in[i + 2]);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (i + 1 == in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

// A header value as RFC 2047 when it is not plain ASCII; line breaks never pass.
std::string headerText(const std::string& s) {
  std::string clean;
  for (char c : s) clean += (c == '\r' || c == '\n') ? ' ' : c;
  for (unsigned char c : clean)
    if (c >= 0x80) return "=?UTF-8?B?" + base64(clean) + "?=";
  return clean;
}

std::string joined(const std::vector<std::string>& list) {
  std::string s;
  for (const auto& a : list) s += (s.empty() ? "" : ", ") + headerText(a);
  return s;
}

std::string angle(const std::string& a) { return a.find('<') == std::string::npos ? "<" + a + ">" : a; }

std::string curlError(CURLcode rc, const char* detail) {
  std::string e = curl_easy_strerror(rc);
  if (detail && *detail) e += std::string(": ") + detail;
  return e;
}
}  // namespace

std::vector<std::string> splitAddresses(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    auto a = cur.find_first_not_of(' '), b = cur.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(cur.substr(a, b - a + 1));
    cur.clear();
  };
  for (char c : list) {
    if (c == ';' || c == ',') flush();
    else cur += c;
  }
  flush();
  return out;
}

bool smtpLogon(const SmtpAccount& a, std::string& error) {
  Curl c = handle(a);
  if (!c) return error = "curl", false;
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c.get(), CURLOPT_CONNECT_ONLY, 1L);
  CURLcode rc = curl_easy_perform(c.get());
  if (rc != CURLE_OK) return error = curlError(rc, detail), false;
  return true;
}

bool smtpSend(const SmtpAccount& a, const MailMessage& m, std::string& error) {
  Curl c = handle(a);
  if (!c) return error = "curl", false;
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c.get(), CURLOPT_MAIL_FROM, angle(a.from).c_str());
  struct curl_slist* rcpt = nullptr;
  for (const auto* list : {&m.to, &m.cc, &m.bcc})
    for (const auto& r : *list) rcpt = curl_slist_append(rcpt, angle(r).c_str());
  if (!rcpt) return error = "sin destinatarios", false;
  std::unique_ptr<curl_slist, decltype(curl_slist_free_all.pointer())> rcptGuard(rcpt, curl_slist_free_all.pointer());
  curl_easy_setopt(c.get(), CURLOPT_MAIL_RCPT, rcpt);

  char date[64];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(date, sizeof date, "Date: %a, %d %b %Y %H:%M:%S %z", &tm);
  std::vector<std::string> lines = {date, "From: " + headerText(a.from), "To: " + joined(m.to)};
  if (!m.cc.empty()) lines.push_back("Cc: " + joined(m.cc));
  lines.push_back("Subject: " + headerText(m.subject));
  struct curl_slist* headers = nullptr;
  for (const auto& l : lines) headers = curl_slist_append(headers, l.c_str());
  std::unique_ptr<curl_slist, decltype(curl_slist_free_all.pointer())> headerGuard(headers, curl_slist_free_all.pointer());
  curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers);

  curl_mime* mime = curl_mime_init(c.get());
  std::unique_ptr<curl_mime, decltype(curl_mime_free.pointer())> mimeGuard(mime, curl_mime_free.pointer());
  curl_mimepart* text = curl_mime_addpart(mime);
  curl_mime_data(text, m.body.c_str(), m.body.size());
  curl_mime_type(text, "text/plain; charset=UTF-8");
  curl_mime_encoder(text, "quoted-printable");
  if (!m.attachment.empty()) {
    curl_mimepart* file = curl_mime_addpart(mime);
    if (curl_mime_filedata(file, m.attachment.c_str()) != CURLE_OK)
      return error = "no se puede leer el adjunto", false;
    curl_mime_encoder(file, "base64");
  }
  curl_easy_setopt(c.get(), CURLOPT_MIMEPOST, mime);
  CURLcode rc = curl_easy_perform(c.get());
  if (rc != CURLE_OK) return error = curlError(rc, detail), false;
  return true;
}

}  // namespace platform
