#include "platform/soap.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

}  // namespace

std::string SoapCaller::callws(const std::string& action, const std::string& taxId, const std::string& request) {
  error_.clear();
  taxId_ = taxId;
  if (wsurl.empty()) return error_ = "sin punto de acceso", std::string();
  std::unique_ptr<CURL, EasyDeleter> c(curl_easy_init());
  if (!c) return error_ = "libcurl", std::string();
  std::unique_ptr<curl_slist, ListDeleter> headers;
  // No cursor: the header list passes to curl_slist_append, which gives it back longer.
  auto add = [&](const std::string& h) { headers.reset(curl_slist_append(headers.release(), h.c_str())); };
  add("Content-Type: text/xml; charset=utf-8");
  add("SOAPAction: \"" + action + "\"");
  add("Expect:");
  std::string reply;
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c.get(), CURLOPT_URL, wsurl.c_str());
  curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, request.data());
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  if (!transport_.caFile.empty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, transport_.caFile.c_str());
  curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, transport_.connectSeconds);
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT, transport_.totalSeconds);
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  CURLcode rc = curl_easy_perform(c.get());
  if (rc != CURLE_OK) {
    error_ = detail[0] ? detail : curl_easy_strerror(rc);
    return {};
  }
  return reply;
}

}  // namespace platform
