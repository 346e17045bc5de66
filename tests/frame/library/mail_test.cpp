/*
 * Checks mail sending, the key timer and the chart's data model. Mail goes over a real connection
 * to a fake SMTP server owned by the fixture, which keeps the messages it accepted for the test to
 * inspect. The library reads the account from global settings, so these are filled before each
 * logon and put back afterwards. The timer test uses a scripted desktop and fires by hand, without
 * waiting.
 */
#include "frame/library/libclasses.h"

#include <gtest/gtest.h>

#include "frame/library/settings.h"
#include "tests/frame/library/libtest.h"
#include "tests/platform/fakesmtp.h"

namespace frame {
namespace {

// The server is a member and so already exists when SetUp asks for its address. TearDown logs out
// before it resets the settings, so no session reaches the next test.
class Mail : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = librarySettings();
    s.mailServer = server.url();
    s.mailUser = "ventas";
    s.mailPassword = "secreto";
    s.mailFrom = "ventas@example.uy";
    s.mailRequireTls = false;  // the loopback server speaks no TLS
  }
  void TearDown() override {
    xmLogout();
    librarySettings() = LibrarySettings{};
  }
  testsmtp::FakeSmtp server{"ventas", "secreto"};
};

TEST_F(Mail, LogsOnAndSendsWithEveryRecipient) {
  // Logon returns 0 for success and 1 for failure, and xmSend needs it first.
  ASSERT_EQ(xmLogin(), 0);
  ASSERT_TRUE(xmSend("ana@example.uy", "luis@example.uy", "jefe@example.uy", "Lista de precios",
                     "Adjunto la lista.\nSaludos"));
  auto mails = server.mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "<ventas@example.uy>");
  // The envelope lists direct, copy and blind copy recipients in that order; of the last two only
  // the copy may show up in the message itself.
  EXPECT_EQ(mails[0].to, (std::vector<std::string>{"<ana@example.uy>", "<luis@example.uy>", "<jefe@example.uy>"}));
  EXPECT_NE(mails[0].data.find("Subject: Lista de precios"), std::string::npos);
  EXPECT_NE(mails[0].data.find("Cc: luis@example.uy"), std::string::npos);
  EXPECT_EQ(mails[0].data.find("jefe@"), std::string::npos) << "blind copies stay out of the headers";
  EXPECT_NE(mails[0].data.find("Adjunto la lista."), std::string::npos);
  EXPECT_EQ(mails[0].data.find("secreto"), std::string::npos);
}

TEST_F(Mail, AFailedLogonSendsNothing) {
  librarySettings().mailPassword = "otra";
  EXPECT_EQ(xmLogin(), 1);
  EXPECT_FALSE(xmSend("ana@example.uy", "", "", "x", "y"));
  auto mail = std::make_shared<norvMail>();
  EXPECT_FALSE(mail->isActive());
  EXPECT_FALSE(mail->newMessage("ana@example.uy", "", "", "x", "y"));
  // The error text must not repeat the password that was tried.
  EXPECT_EQ(mail->lastError().find("otra"), std::string::npos);
  EXPECT_EQ(getMailApplication(""), nullptr);
  EXPECT_TRUE(server.mails().empty());

  // Without a server, logon fails in the same way as with a wrong password.
  librarySettings().mailServer.clear();
  EXPECT_EQ(xmLogin(), 1) << "no mail account configured";
}

TEST(KeyTimer, TypesItsKeysOnceWhenItFires) {
  // Declared before the timer object, so it is still there when the timer is destroyed.
  libtest::TestDesktop desk;
  norvtimer t;
  t.start("{F10}", 50);
  EXPECT_EQ(t.estado, 1);
  ASSERT_EQ(desk.timers.size(), 1u);
  EXPECT_EQ(desk.timers.begin()->second.first, 50);
  // Firing types the keys and returns the timer to idle, with state and interval at 0. That state
  // is what makes the extra tick below harmless.
  desk.fireTimers();
  t.timer();  // a late second tick types nothing
  EXPECT_EQ(desk.keysTyped, std::vector<std::string>{"{F10}"});
  EXPECT_EQ(t.estado, 0);
  EXPECT_EQ(t.interval, 0);
  // Stopped before it fires, the timer is taken off the desktop.
  t.start("{ESC}", 10);
  t.stop();
  EXPECT_TRUE(desk.timers.empty());
}

TEST(Chart, DataGridNullsAndSeriesStyle) {
  CQWGraph g;
  EXPECT_EQ(g.chartType, 3);
  EXPECT_EQ(g.axes[1].gridPenStyle, 3);
  EXPECT_EQ(g.axes[1].gridColor, (Rgb{192, 192, 192}));
  EXPECT_FALSE(g.axes[2].lineVisible);
  array a(3, 4);
  // The first column is the label, the next two are the series and the last one marks nulls: the 2
  // in "feb" makes its second series null, a 0 marks none. That leaves 2 series out of 4 columns.
  a.assign(1, {"ene", 10, 20, 0});
  a.assign(2, {"feb", 11, 21, 2});
  a.assign(3, {"mar", 12, 22, 0});
  g.setChartData(a, 3, 1, {}, true);
  EXPECT_EQ(g.columnCount, 2);
  EXPECT_EQ(g.rowLabels[1][0], Value("feb"));
  for (int r = 0; r < 3; ++r)
    for (int s = 0; s < 2; ++s) EXPECT_EQ(g.points[r][s].null, r == 1 && s == 1) << r << s;
  EXPECT_EQ(g.points[2][1].value, Value(22));
  g.setSeriesAttributes(1, "Ventas", false, true, 0x0080FF);
  // The series number starts at 1 but the array at 0. The colour holds red in its lowest byte:
  // 0x0080FF is red 255, green 128, blue 0.
  EXPECT_EQ(*g.seriesStyle[0].color, (Rgb{255, 128, 0}));
  EXPECT_FALSE(g.seriesStyle[0].markers);
  EXPECT_TRUE(g.seriesStyle[0].line);
  g.setAxisTitle(1, "Pesos");
  EXPECT_TRUE(g.axes[1].titleVisible);
  // An empty title hides it again.
  g.setAxisTitle(1, "");
  EXPECT_FALSE(g.axes[1].titleVisible);
  // Overrides the event to show that PointSelected calls it once, besides storing the series and
  // the point.
  struct Hooked : CQWGraph {
    int selected = 0;
    void pointSelectedEvent() override { ++selected; }
  } h;
  h.PointSelected(2, 3);
  EXPECT_EQ(h.series, 2);
  EXPECT_EQ(h.point, 3);
  EXPECT_EQ(h.selected, 1);
}

}  // namespace
}  // namespace frame
