#include "frame/library/libclasses.h"

#include "frame/library/desktop.h"
#include "frame/library/settings.h"
#include "platform/smtp.h"

namespace frame {
namespace {
platform::SmtpAccount account() {
  const auto& s = librarySettings();
  return {s.mailServer, s.mailUser, s.mailPassword, s.mailFrom.empty() ? s.mailUser : s.mailFrom,
          s.mailRequireTls};
}
}  // namespace

norvMail::norvMail(const std::string& profile) {
  getMailApplication();
  getMailSession(profile);
}

void norvMail::getMailApplication() {
  if (application_) return;
  application_ = !librarySettings().mailServer.empty();
  started_ = application_;
}

void norvMail::getMailSession(const std::string&) {
  logon = false;
  if (!application_) return;
  logon = platform::smtpLogon(account(), error_) || platform::smtpLogon(account(), error_);
}

bool norvMail::newMessage(const std::string& to, const std::string& cc, const std::string& bcc,
                          const std::string& subject, const std::string& text,
                          const std::string& attachment) {
  if (!isActive()) return false;
  platform::MailMessage m{platform::splitAddresses(to), platform::splitAddresses(cc),
                          platform::splitAddresses(bcc), subject, text, attachment};
  return platform::smtpSend(account(), m, error_);
}

void norvMail::exitMailApplication() {
  logon = false;
  application_ = false;
  started_ = false;
}

std::shared_ptr<norvMail> getMailApplication(const std::string& profile) {
  auto m = std::make_shared<norvMail>(profile);
  return m->isActive() ? m : nullptr;
}

bool newMessage(norvMail& mail, const std::string& to, const std::string& cc, const std::string& bcc,
                const std::string& subject, const std::string& text, const std::string& attachment) {
  return mail.newMessage(to, cc, bcc, subject, text, attachment);
}

namespace {
std::unique_ptr<norvMail>& xmailer() {
  static std::unique_ptr<norvMail> m;
  return m;
}
}  // namespace

int xmLogin(const std::string& profile) {
  xmailer() = std::make_unique<norvMail>(profile);
  return xmailer()->isActive() ? 0 : xmhandler();
}

bool xmSend(const std::string& to, const std::string& cc, const std::string& bcc,
            const std::string& subject, const std::string& text, const std::string& attachment) {
  return xmailer() && xmailer()->newMessage(to, cc, bcc, subject, text, attachment);
}

void xmLogout() { xmailer().reset(); }

void norvtimer::start(const std::string& keys, int milliseconds) {
  stop();
  teclas = keys;
  interval = milliseconds;
  estado = 1;
  id_ = desktop().startTimer(milliseconds, [this] { timer(); });
}

void norvtimer::stop() {
  if (id_) desktop().stopTimer(id_);
  id_ = 0;
  estado = 0;
  interval = 0;
}

void norvtimer::timer() {
  if (estado != 1) return;
  id_ = 0;
  interval = 0;
  estado = 0;
  desktop().typeKeys(teclas);
}

CQWGraph::CQWGraph() {
  for (int a : {0, 2, 3}) axes[a].gridPenStyle = 0;
  axes[1].gridPenStyle = 3;
  axes[1].gridWidth = 1;
  axes[1].gridColor = {192, 192, 192};
  axes[2].lineVisible = false;
}

void CQWGraph::setChartData(const array& data, int rows, Opt labelColumns, Opt seriesCount, bool nulls) {
  int labels = labelColumns.value_or(1);
  int n = seriesCount ? *seriesCount : data.columns() - labels - (nulls ? 1 : 0);
  rowLabelCount = labels;
  columnLabelCount = 1;
  rowCount = rows;
  columnCount = n;
  rowLabels.assign(rows, {});
  points.assign(rows, std::vector<Point>(std::max(0, n)));
  seriesStyle.resize(std::max(0, n));
  for (int i = 1; i <= rows; ++i) {
    for (int l = 1; l <= labels; ++l) rowLabels[i - 1].push_back(data.get(i, l));
    std::int64_t mask = 0;
    if (nulls) {
      Value m = data.get(i, labels + n + 1);
      mask = m.isNumber() ? m.number().truncated() : 0;
    }
    for (int j = 1; j <= n; ++j)
      points[i - 1][j - 1] = {data.get(i, labels + j), ((mask >> (j - 1)) & 1) != 0};
  }
}

void CQWGraph::setSeriesAttributes(int s, const std::string& legend, bool markers, bool line,
                                   std::optional<std::int64_t> colour, int width, bool secondary) {
  if (s < 1) return;
  if (static_cast<int>(seriesStyle.size()) < s) seriesStyle.resize(s);
  Series& x = seriesStyle[s - 1];
  x.legend = legend;
  x.secondaryAxis = secondary;
  x.markers = markers || rowCount <= 1;
  x.guideLine = true, x.guidePenWidth = 1, x.guidePenStyle = 3, x.guideColor = {192, 192, 192};
  x.line = line;
  x.width = width;
  if (colour) {
    std::int64_t c = *colour;
    x.color = Rgb{static_cast<int>(c % 256), static_cast<int>(c / 256 % 256), static_cast<int>(c / 65536)};
  }
}

void CQWGraph::setAxisTitle(int axis, const std::string& text) {
  if (axis < 0 || axis > 3) return;
  axes[axis].title = text;
  axes[axis].titleVisible = !text.empty();
}

void CQWGraph::PointSelected(int s, int p) {
  series = s, point = p;
  pointSelectedEvent();
}

void CQWGraph::PointActivated(int s, int p) {
  series = s, point = p;
  pointActivatedEvent();
}

}  // namespace frame
