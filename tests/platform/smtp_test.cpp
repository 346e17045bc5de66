/*
 * Sends mail to a small SMTP server run by the fixture and inspects what that server received.
 * Each test gets its own fixture, hence its own server with an empty mail list. The account points
 * at that server's address, so nothing leaves for a real one.
 */
#include "platform/smtp.h"

#include <gtest/gtest.h>

#include "tests/frame/library/libtest.h"
#include "tests/platform/fakesmtp.h"

namespace platform {
namespace {

class Smtp : public ::testing::Test {
 protected:
  // The default password matches the server's; a test passes another one to be refused.
  SmtpAccount account(std::string password = "clave") {
    return {server.url(), "caja", std::move(password), "caja@example.uy", false, 10};
  }
  testsmtp::FakeSmtp server{"caja", "clave"};
};

TEST_F(Smtp, LogonChecksTheAccount) {
  std::string error;
  EXPECT_TRUE(smtpLogon(account(), error)) << error;
  EXPECT_FALSE(smtpLogon(account("mala"), error));
  EXPECT_EQ(error.find("mala"), std::string::npos) << "the password never shows in an error";
  EXPECT_TRUE(server.mails().empty());
}

TEST_F(Smtp, SendsHeadersBodyAndAttachment) {
  libtest::TempDir dir;
  MailMessage m{{"ana@example.uy"}, {}, {"oculto@example.uy"}, "Precios de marzo\r\nBcc: intruso@example.uy",
                "Hola,\nla lista.", dir.write("lista.txt", "contenido adjunto")};
  std::string error;
  ASSERT_TRUE(smtpSend(account(), m, error)) << error;
  auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  // Ana and the hidden recipient: the blind copy is delivered through the envelope, while no Bcc
  // header appears in the data.
  EXPECT_EQ(mails[0].to.size(), 2u);
  const std::string& d = mails[0].data;
  // CR and LF each become a blank, which is why two blanks stand before "Bcc:" in the one Subject
  // line.
  EXPECT_NE(d.find("Subject: Precios de marzo  Bcc: intruso@example.uy"), std::string::npos)
      << "a line break cannot add a header";
  EXPECT_EQ(d.find("\nBcc:"), std::string::npos);
  EXPECT_NE(d.find("filename=\"lista.txt\""), std::string::npos);
  EXPECT_NE(d.find("Y29udGVuaWRvIGFkanVudG8="), std::string::npos) << "the attachment in base64";

  MailMessage accented{{"ana@example.uy"}, {}, {}, "Año nuevo", "ñ", ""};
  ASSERT_TRUE(smtpSend(account(), accented, error)) << error;
  // A subject outside ASCII travels as an encoded word: the ten UTF-8 bytes of "Año nuevo" in
  // base64.
  EXPECT_NE(server.mails().back().data.find("Subject: =?UTF-8?B?QcOxbyBudWV2bw==?="), std::string::npos);

  MailMessage nobody{{}, {}, {}, "x", "y", ""};
  EXPECT_FALSE(smtpSend(account(), nobody, error));
  // Both separators work, blanks around an address go, and the last semicolon yields no empty
  // address.
  EXPECT_EQ(splitAddresses(" a@x.uy; b@y.uy ,c@z.uy;"), (std::vector<std::string>{"a@x.uy", "b@y.uy", "c@z.uy"}));
}

}  // namespace
}  // namespace platform
