#pragma once
// Settings of the tax documents library. Nothing secret is built in: the content key and
// its initialisation vector have no default.
#include <cstddef>
#include <map>
#include <string>

namespace taxdocs {

struct Settings {
  std::string cfeNamespace = "http://cfe.dgi.gub.uy";
  std::string wsNamespace = "http://dgi.gub.uy";
  std::string dgiHost = "efactura.dgi.gub.uy";        // HTTPS
  // The endpoint of the sending actions while "_dgiprueba.txt" marks a test workstation.
  std::string dgiTestEndpoint;
  std::string bcuHost = "cotizaciones.bcu.gub.uy";    // HTTPS
  // Inbox hosts with their scheme ("http://host:port"); HTTP when none is written.
  std::string inboxHost;
  std::string inboxConsolidationHost;
  std::string inboxAction = "http://tempuri.org/ucfe/inbox/webservice/ICfeService/Invoke";
  std::string inboxCallerId = "214477320013";
  std::string contentKeyHex;  // 48 hexadecimal digits; never logged
  std::string contentIvHex;   // 16 hexadecimal digits
  std::string caFile;         // trusted certificates of the HTTPS services; empty: the system's
  long connectSeconds = 30;
  long totalSeconds = 120;
  std::size_t maxReplyBytes = 4u << 20;  // a longer reply is refused
};

Settings& settings();
// Takes the library's keys ("taxdocs.cfenamespace", ...; lower case) from the settings
// file's other keys; keys it does not know are left alone.
void applySettings(const std::map<std::string, std::string>& values);

}  // namespace taxdocs
