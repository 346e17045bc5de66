// From the label request screen to a PDF "printer": for each selection the labels come
// out one page per label, with the right products, prices and copies, and their bar codes
// scan (pages rendered with pdftoppm, read with zbarimg; texts read with pdftotext).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "labels/forms.h"
#include "labels/printing.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "runtime/statusbar.h"
#include "platform/launcher.h"
#include "tests/labels/fixture.h"
#include "tests/labels/pdfpages.h"

namespace {

using labelstest::EnvVar;
using labelstest::haveTools;
using labelstest::pageCodes;
using labelstest::pageCount;
using labelstest::pageTexts;
using labelstest::run;

class LabelPdf : public labelstest::LabelsTest {
 protected:
  void prepare() override {
    LabelsTest::prepare();
    if (!haveTools()) return testsupport::missingTool("pdftoppm, pdftotext or zbarimg");
    labelstest::ensureGui();
    char pattern[] = "/tmp/quorvel-labels-XXXXXX";
    dir_ = mkdtemp(pattern);
    super_.emplace("ETIQUETASUPER", dir_ + "/gondola.pdf");
    marking_.emplace("ETIQUETAMARCADO", dir_ + "/marcado.pdf");
    runtime::setMainProgram("uetiqven2");

    currency(1, "$");
    currency(2, "U$S");
    list(1, " ", 1);
    list(2, " ", 2);
    list(3, "C", 1);
    family(1, "ALMACEN");
    subfamily(1, 1);
    product(123, "YERBA MATE 1KG");
    product(456, "AZUCAR", 1, 1, "ABC123");
    product(7, "ARROZ");
    held(1, 123, "1");
    held(2, 123, "6");
    held(3, 123, "1");
    held(1, 456, "0");
    held(1, 7, "12");
    price(1, 123, "2024-03-15", "149.5");
    price(2, 123, "2024-03-15", "90");
    price(3, 123, "2024-03-15", "70");
    price(1, 456, "2024-03-15", "1234.49");
    price(1, 7, "2024-03-01", "100");
    price(1, 7, "2024-03-15", "120");
    line("TMOV", 10, 1, 123, "2");
    line("TMOV", 10, 2, 456, "1.5");
  }
  void TearDown() override {
    runtime::setMainProgram("");
    super_.reset();
    marking_.reset();
    if (!dir_.empty() && !std::getenv("KEEP_LABELS")) std::filesystem::remove_all(dir_);
    LabelsTest::TearDown();
  }

  // Runs one request on the label request screen, then closes it.
  void request(const char* selection, const char* layout, std::function<void(labels::Uetiqven2&)> more = {}) {
    host.expect("uetiqven2", [=](runtime::Screen& s) {
      auto& screen = dynamic_cast<labels::Uetiqven2&>(s);
      ASSERT_TRUE(screen.op.choose(std::string(selection)));
      screen.focus(screen.fecvig);
      ASSERT_TRUE(screen.type(screen.fecvig, "15/03/2024"));
      ASSERT_TRUE(screen.etiqfmt.choose(std::string(layout)));
      if (more) more(screen);
      screen.button("Impresora")->press();
      screen.key(runtime::Key::Esc);
    });
    ASSERT_TRUE(runtime::call("uetiqven2"));
  }

  void expectPages(const std::string& pdf, const std::vector<std::string>& texts) {
    auto pages = pageTexts(pdf);
    EXPECT_EQ(pageCount(pdf), static_cast<int>(texts.size()));
    ASSERT_EQ(pages.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string flat;
      std::stringstream words(pages[i]);
      for (std::string w; words >> w;) flat += (flat.empty() ? "" : " ") + w;
      EXPECT_EQ(flat, texts[i]) << "page " << i + 1;
    }
  }

  std::string gondola() const { return dir_ + "/gondola.pdf"; }
  std::string marcado() const { return dir_ + "/marcado.pdf"; }
  std::string dir_;
  std::optional<EnvVar> super_, marking_;
};

// The texts a gondola page shows, in reading order: symbol, price, code, description.
std::string gondolaPage(const char* symbol, const char* price, const char* code, const char* description) {
  return std::string(symbol) + " " + price + " " + code + " " + description;
}

// The size of each page in millimetres, as pdfinfo reads it.
std::vector<std::pair<double, double>> pageSizes(const std::string& pdf) {
  std::stringstream in(run("pdfinfo -f 1 -l 1000 '" + pdf + "'"));
  std::vector<std::pair<double, double>> sizes;
  for (std::string line; std::getline(in, line);) {
    double w = 0, h = 0;
    int n = 0;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &n, &w, &h) == 3)
      sizes.emplace_back(w * 25.4 / 72, h * 25.4 / 72);
  }
  return sizes;
}

class LabelPdfPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (platform::findProgram("pdfinfo").empty()) return testsupport::missingTool("pdfinfo");
  }
};

// Each label goes on a page of its own size, so the file prints on label stock as it is;
// a code that Code 39 cannot hold still gives its page.
TEST_F(LabelPdfPages, EachPageIsItsLabelsSize) {
  labelstest::ensureGui();
  testsupport::ScriptedDialogs dialogs;
  char pattern[] = "/tmp/quorvel-pages-XXXXXX";
  const std::string dir = mkdtemp(pattern), pdf = dir + "/paginas.pdf";
  const std::int64_t ean = 1234567008012, c39 = 12345678008012;
  const db::Date day(2024, 3, 5);
  std::vector<labels::print::Job> jobs = {
      labels::gondolaJob(ean, "YERBA", 1500, false, day),
      labels::gondolaJob(ean, "YERBA", 1500, true, day),
      labels::superJob(c39, "AB#12", "YERBA", 1, day),
      labels::marcadoJob(ean, "779123456789", "YERBA", 1, 1500, 150, 3, false),
      labels::marcadoJob(ean, "ABC", "YERBA", 1, 1500, 150, 3, true),
      labels::gondolaTruvsJob(123, "YERBA", 1500, "$"),
      labels::marcadoTruvsJob(labels::xean13(labels::inStoreCode(123))),
  };
  {
    labels::PrintRequest request;
    for (auto job : jobs) {
      job.printer = pdf;
      EXPECT_TRUE(request.print(job)) << job.document;
    }
  }
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"1 etiqueta sin código de barras"});
  auto sizes = pageSizes(pdf);
  ASSERT_EQ(sizes.size(), jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(jobs[i].document + " " + std::to_string(i + 1));
    EXPECT_NEAR(sizes[i].first, jobs[i].page.widthTenthMm / 10.0, 0.2);
    EXPECT_NEAR(sizes[i].second, jobs[i].page.lengthTenthMm / 10.0, 0.2);
    EXPECT_LT(sizes[i].first, 80);  // a label, not a sheet
  }
  std::filesystem::remove_all(dir);
}

// The labels' PDF is the owner's alone under any umask, a file made anew as one that was
// there readable by others.
TEST(LabelPdfFile, IsTheOwnersAloneWhateverTheUmask) {
  labelstest::ensureGui();
  testsupport::ScriptedDialogs dialogs;
  char pattern[] = "/tmp/quorvel-mode-XXXXXX";
  const std::string dir = mkdtemp(pattern), made = dir + "/gondola.pdf", there = dir + "/marcado.pdf";
  std::ofstream(there) << "viejo";
  chmod(there.c_str(), 0644);
  const mode_t previous = umask(022);
  for (const std::string& pdf : {made, there}) {
    SCOPED_TRACE(pdf);
    {
      labels::PrintRequest request;
      auto job = labels::gondolaJob(1234567008012, "YERBA", 1500, false, db::Date(2024, 3, 5));
      job.printer = pdf;
      EXPECT_TRUE(request.print(job));
    }
    struct stat st{};
    ASSERT_EQ(stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
  }
  umask(previous);
  std::filesystem::remove_all(dir);
}

TEST_P(LabelPdf, PriceChangesOnADate) {
  request("F", "ETIG", [](labels::Uetiqven2& s) { (void)s; });
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"La impresora esta lista?"});
  // By description within the subfamily, then by list: 120/12 = 10, 1234.49, 149.5, 90/6.
  expectPages(gondola(), {gondolaPage("$", "10", "7", "ARROZ"), gondolaPage("$", "1234", "456", "AZUCAR"),
                          gondolaPage("$", "150", "123", "YERBA MATE 1KG"),
                          gondolaPage("U$S", "15", "123", "YERBA MATE 1KG")});

  dialogs.clear();
  request("F", "ETIQ");
  EXPECT_EQ(pageCodes(marcado(), dir_), (std::vector<std::string>{"EAN-13:2000007000001", "CODE-39:ABC123",
                                                                   "EAN-13:2000123000008",
                                                                   "EAN-13:2000123000008"}));
}

TEST_P(LabelPdf, LinesOfATransferDocument) {
  auto document = [](labels::Uetiqven2& s) {
    ASSERT_TRUE(s.type(s.rasinro, "10"));
    ASSERT_TRUE(s.caneti.choose(std::string("D")));
  };
  request("T", "ETIG", document);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"La impresora esta lista?"});
  // Copies from the lines: 2 of each price of the yerba, 1.5 of the sugar gives one.
  auto yerba1 = gondolaPage("$", "150", "123", "YERBA MATE 1KG");
  auto yerba2 = gondolaPage("U$S", "15", "123", "YERBA MATE 1KG");
  expectPages(gondola(), {yerba1, yerba1, yerba2, yerba2, gondolaPage("$", "1234", "456", "AZUCAR")});

  request("T", "ETIQ", document);
  EXPECT_EQ(pageCodes(marcado(), dir_),
            (std::vector<std::string>{"EAN-13:2000123000008", "EAN-13:2000123000008", "EAN-13:2000123000008",
                                      "EAN-13:2000123000008", "CODE-39:ABC123"}));
}

TEST_P(LabelPdf, HandMadeList) {
  // Rows typed in the dialog: the rice three times, the sugar once.
  auto fill = [](runtime::Screen& s) {
    auto& d = dynamic_cast<labels::Wetiqvl&>(s);
    const auto& e = d.list().editing();
    auto row = [&](int r, const char* code, const char* copies) {
      e.moveRow(r);
      e.focusCell(0);
      ASSERT_TRUE(d.type(d.code, code));
      e.focusCell(2);
      ASSERT_TRUE(d.type(d.count, copies));
      d.key(runtime::Key::Enter);
    };
    row(0, "7", "3");
    row(1, "456", "1");
    d.key(runtime::Key::F3);
  };
  host.expect("wetiqvl", fill);
  request("L", "ETIG");
  EXPECT_TRUE(dialogs.messages.empty());
  // The list and the request screen closed, the status bar still says where the labels are.
  EXPECT_EQ(runtime::statusBar().message(), "4 etiquetas escritas en " + gondola());
  auto rice = gondolaPage("$", "10", "7", "ARROZ");
  expectPages(gondola(), {rice, rice, rice, gondolaPage("$", "1234", "456", "AZUCAR")});

  host.expect("wetiqvl", fill);
  request("L", "ETIQ");
  EXPECT_EQ(pageCodes(marcado(), dir_), (std::vector<std::string>{"EAN-13:2000007000001", "EAN-13:2000007000001",
                                                                   "EAN-13:2000007000001", "CODE-39:ABC123"}));
}

QUORVEL_ON_BACKENDS(LabelPdf);

}  // namespace
