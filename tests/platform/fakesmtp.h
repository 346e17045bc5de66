/*
 * Runs a scripted mail session on a thread of its own, so that a test can send real messages and
 * read back what arrived. The constructor returns once the port is listening, and url() then tells
 * the client where to connect. The thread serves connections one after another and adds finished
 * messages to a list that mails() copies under the same lock. Its waits are short polls, which
 * bounds how long the destructor can block.
 */
#pragma once
// A small SMTP server on loopback for tests: accepts one session at a time, answers the
// commands libcurl sends (AUTH PLAIN accepted for one user and password) and records
// envelopes and messages. It stops by itself when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsmtp {

struct Mail {
  // from and to keep what follows "MAIL FROM:" and "RCPT TO:" as sent, angle brackets included.
  std::string from;
  std::vector<std::string> to;
  std::string data;
};

class FakeSmtp {
 public:
  FakeSmtp(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The port was left at 0, so the system picked a free one; it has to be read back before url()
    // can name it.
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(fd_, 4);
    thread_ = std::thread([this] { run(); });
  }
  ~FakeSmtp() {
    // The thread uses fd_ until it ends, so the order is stop, join, close.
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  std::vector<Mail> mails() {
    std::lock_guard<std::mutex> g(m_);
    return mails_;
  }
  int sessions() const { return sessions_; }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++sessions_;
      session(c);
      close(c);
    }
  }
  // Takes one CRLF-ended line from buf and leaves the bytes after it for the next call. Only quiet
  // polls count, so it gives up after 200 x 50 ms, about 10 seconds, of silence.
  bool line(int c, std::string& buf, std::string& out) {
    for (int waited = 0; waited < 200;) {
      auto nl = buf.find("\r\n");
      if (nl != std::string::npos) {
        out = buf.substr(0, nl);
        buf.erase(0, nl + 2);
        return true;
      }
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) {
        ++waited;
        continue;
      }
      char b[4096];
      ssize_t n = read(c, b, sizeof b);
      if (n <= 0) return false;
      buf.append(b, n);
    }
    return false;
  }
  static void say(int c, const std::string& s) { (void)!write(c, s.data(), s.size()); }
  // Builds the expected AUTH PLAIN token, the Base64 of NUL, user, NUL, password. User "a" with
  // password "b" gives AGEAYg==.
  static std::string plain(const std::string& user, const std::string& pass) {
    std::string in = std::string(1, '\0') + user + std::string(1, '\0') + pass;
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
      unsigned v = static_cast<unsigned char>(in[i]) << 16;
      if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
      if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
      out += k[v >> 18];
      out += k[(v >> 12) & 63];
      out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
      out += i + 2 < in.size() ? k[v & 63] : '=';
    }
    return out;
  }
  void session(int c) {
    std::string buf, l;
    Mail mail;
    say(c, "220 fake ESMTP\r\n");
    while (line(c, buf, l)) {
      std::string cmd = l.substr(0, 4);
      if (cmd == "EHLO" || cmd == "HELO") {
        say(c, "250-fake\r\n250 AUTH PLAIN\r\n");
      } else if (l.rfind("AUTH PLAIN", 0) == 0) {
        std::string token = l.size() > 11 ? l.substr(11) : "";
        // A client may send the token with the command or wait for the 334 prompt; both ways are
        // accepted.
        if (token.empty()) {
          say(c, "334 \r\n");
          if (!line(c, buf, token)) return;
        }
        say(c, token == plain(user_, password_) ? "235 ok\r\n" : "535 denied\r\n");
      } else if (cmd == "MAIL") {
        // A fresh Mail keeps the recipients of an earlier message in the session out of this one.
        mail = Mail{l.substr(10), {}, {}};
        say(c, "250 ok\r\n");
      } else if (cmd == "RCPT") {
        mail.to.push_back(l.substr(8));
        say(c, "250 ok\r\n");
      } else if (cmd == "DATA") {
        say(c, "354 go\r\n");
        while (line(c, buf, l) && l != ".") mail.data += l + "\n";
        {
          // The message is stored before "250 queued" goes out, so a client that has seen the
          // reply finds it in mails().
          std::lock_guard<std::mutex> g(m_);
          mails_.push_back(mail);
        }
        say(c, "250 queued\r\n");
      } else if (cmd == "QUIT") {
        say(c, "221 bye\r\n");
        return;
      } else {
        say(c, "250 ok\r\n");
      }
    }
  }

  std::string user_, password_;
  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> sessions_{0};
  std::thread thread_;
  std::mutex m_;
  std::vector<Mail> mails_;
};

}  // namespace testsmtp
