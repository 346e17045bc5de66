#pragma once
// Library classes: mail (`norvMail`, over the SMTP account of the settings), the one-shot
// key timer (`norvtimer`) and the chart control's model (`CQWGraph`, drawn by the Qt layer).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/library/array.h"
#include "frame/library/value.h"

namespace frame {

class norvMail : public Object {
 public:
  // Finds the mail service (the configured account), then logs on.
  explicit norvMail(const std::string& profile = {});
  ~norvMail() override { exitMailApplication(); }
  void getMailApplication();
  // Logs on; when that fails, once more (the account has one profile).
  void getMailSession(const std::string& profile);
  bool isActive() const { return application_ && logon; }
  // Sends when active; false when nothing was sent.
  bool newMessage(const std::string& to, const std::string& cc, const std::string& bcc,
                  const std::string& subject, const std::string& text,
                  const std::string& attachment = {});
  void exitMailApplication();
  bool startedHere() const { return started_; }
  const std::string& lastError() const { return error_; }

  bool logon = false;

 private:
  bool application_ = false;
  bool started_ = false;
  std::string error_;
};

// A new mail object for the profile; null when it is not active.
std::shared_ptr<norvMail> getMailApplication(const std::string& profile);
bool newMessage(norvMail& mail, const std::string& to, const std::string& cc, const std::string& bcc,
                const std::string& subject, const std::string& text, const std::string& attachment = {});
// The process-wide mailer: 0 on success, 1 when no logon succeeds.
int xmLogin(const std::string& profile = {});
inline int xmhandler() { return 1; }
// Sends through the mailer; copy, blind copy and attachment go too.
bool xmSend(const std::string& to, const std::string& cc, const std::string& bcc,
            const std::string& subject, const std::string& text, const std::string& attachment = {});
void xmLogout();

class norvtimer : public Object {
 public:
  ~norvtimer() override { stop(); }
  void start(const std::string& keys, int milliseconds);
  void stop();
  // The timer event.
  void timer();

  int estado = 0;
  std::string teclas;
  int interval = 0;

 private:
  int id_ = 0;
};

struct Rgb {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class CQWGraph : public Object {
 public:
  CQWGraph();
  struct Axis {
    int gridPenStyle = 0;  // 0 none, 3 dotted
    int gridWidth = 1;
    Rgb gridColor;
    bool lineVisible = true;
    std::string title;
    bool titleVisible = false;
  };
  struct Point {
    Value value;
    bool null = false;
  };
  struct Series {
    std::string legend;
    bool secondaryAxis = false;
    bool markers = true;
    bool line = true;
    bool guideLine = false;
    int guidePenWidth = 0, guidePenStyle = 0;
    Rgb guideColor;
    std::optional<Rgb> color;
    int width = 1;
  };

  void setChartData(const array& data, int rows, Opt labelColumns = {}, Opt series = {},
                    bool nulls = false);
  void setSeriesAttributes(int series, const std::string& legend, bool markers, bool line,
                           std::optional<std::int64_t> colour = {}, int width = 1,
                           bool secondary = false);
  void setAxisTitle(int axis, const std::string& title);
  void setLegendVisible(bool on) { legendVisible = on; }
  void setTitle(const std::string& text) { title = text; }
  void PointSelected(int series, int point);
  void PointActivated(int series, int point);
  virtual void pointSelectedEvent() {}
  virtual void pointActivatedEvent() {}

  int chartType = 3;  // two-dimensional line
  std::array<Axis, 4> axes;
  int rowLabelCount = 0, columnLabelCount = 0, rowCount = 0, columnCount = 0;
  std::vector<std::vector<Value>> rowLabels;
  std::vector<std::vector<Point>> points;  // [row][series]
  std::vector<Series> seriesStyle;
  bool legendVisible = false;
  std::string title;
  int series = 0, point = 0;
};

}  // namespace frame
