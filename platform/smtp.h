#pragma once
// Mail over SMTP with libcurl: logon check and sending, TLS verified. The password goes
// only to libcurl; it is never logged nor put into an error text.
#include <string>
#include <vector>

namespace platform {

struct SmtpAccount {
  std::string url;  // "smtp://host:587" (STARTTLS) or "smtps://host:465"
  std::string user;
  std::string password;
  std::string from;
  bool requireTls = true;  // refuse a server that cannot speak TLS
  long timeoutSeconds = 30;
};

struct MailMessage {
  std::vector<std::string> to, cc, bcc;
  std::string subject;
  std::string body;
  std::string attachment;  // a file path, or empty
};

// Connects and authenticates without sending anything.
bool smtpLogon(const SmtpAccount& account, std::string& error);
bool smtpSend(const SmtpAccount& account, const MailMessage& message, std::string& error);
// Recipients of a list such as "ana@x.uy; luis@y.uy".
std::vector<std::string> splitAddresses(const std::string& list);

}  // namespace platform
