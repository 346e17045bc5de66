#pragma once
// Throw-away keys and certificates made with OpenSSL, a working folder of the test's own,
// and a loopback HTTP(S) server that records what it is sent.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace taxtest {

struct Identity {
  std::string keyPem;   // private key, unencrypted PKCS #8
  std::string certPem;
  std::string certDer;
};

struct CertOptions {
  std::string subjectCn = "Firma de prueba";
  std::string subjectSerial = "RUC212345670018";  // empty: none
  long notBeforeDays = -1;                          // from now
  long notAfterDays = 365;
  std::string ipAddress;                            // a subjectAltName IP for a TLS server
  long serial = 4242;
};

Identity makeIdentity(const CertOptions& options = {});
// A PKCS #12 file of the identity; legacy: RC2-40 and 3DES as old tools wrote them.
std::string makePfx(const Identity& id, const std::string& password, bool legacy = false);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

// A fresh folder made the working folder for the test's life.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_, previous_;
};

// Runs a program (argument vector, no shell); its exit status, output in `out`.
// Standard error goes with the output unless withErrors is false.
int run(const std::vector<std::string>& argv, std::string* out = nullptr, bool withErrors = true);

class LoopbackServer {
 public:
  struct Request {
    std::string head;
    std::string body;
  };
  // What the server answers every request with.
  struct Reply {
    int status = 200;
    std::string body;
    std::size_t padding = 0;     // blanks sent after the body
    bool announceLength = true;  // a Content-Length header; else the end of the connection ends it
    bool holds = false;          // never answered: the request is kept until the server stops
  };
  // Binds address:port (0 picks one); TLS when the identity is given.
  LoopbackServer(const std::string& address, int port, const Identity* tls = nullptr);
  ~LoopbackServer();
  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  void setReply(std::string body);  // 200 with that body
  void answer(Reply reply);
  std::vector<Request> requests();

 private:
  void serve();
  int fd_ = -1;
  int port_ = 0;
  void* ssl_ = nullptr;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  Reply reply_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace taxtest
