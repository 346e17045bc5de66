#pragma once
// The web-service caller of the tax documents library: posts a SOAP request with libcurl
// (HTTP or HTTPS, certificates verified, time-outs) and gives back the reply's text.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct SoapTransport {
  std::string caFile;          // trusted certificates (PEM); empty: the system's
  long connectSeconds = 30;
  long totalSeconds = 120;
  // A reply longer than this is cut off and counts as a failure: a broken or hostile server
  // must not fill the memory.
  std::size_t maxReplyBytes = 4u << 20;
};

class SoapCaller {
 public:
  explicit SoapCaller(SoapTransport transport = {}) : transport_(std::move(transport)) {}
  std::string wsurl;  // the endpoint; nothing is sent while it is empty
  // Posts the request (UTF-8) with the SOAP action; the reply body (a SOAP fault's
  // included), or empty when nothing came back. The tax id travels with the firm's
  // certificate inside the request; the caller keeps it for the record only.
  std::string callws(const std::string& action, const std::string& taxId, const std::string& request);
  // Why the last call failed, empty when it did not: the TLS or transport reason, the HTTP
  // status with the SOAP fault's text, a reply over the limit, no endpoint. Holds no secret.
  const std::string& lastError() const { return error_; }
  long httpStatus() const { return httpStatus_; }  // 0 when no answer came
  const std::string& taxId() const { return taxId_; }

 private:
  SoapTransport transport_;
  std::string error_;
  std::string taxId_;
  long httpStatus_ = 0;
};

// The text with its entities turned back once: the five named ones and character references
// (written in UTF-8).
std::string xmlUnescaped(std::string_view text);
// The endpoint as it may be shown or logged: without a user or password in it.
std::string endpointForLog(const std::string& url);
// The text of a SOAP fault's faultstring (1.1) or Reason Text (1.2), entities turned back;
// empty when the text is no fault.
std::string soapFaultText(const std::string& reply);

}  // namespace platform
