// Label printing without a database: the in-store code and its bar-code font text, copies
// and jobs, the layouts' texts, the printer of a form and the one notice of what failed.
#include "labels/printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "labels/forms.h"
#include "labels/print/barcode.h"
#include "labels/values.h"
#include "runtime/errors.h"
#include "runtime/statusbar.h"
#include "tests/labels/fixture.h"

namespace {

using labels::print::Barcode;
using labels::print::Symbology;
using labels::print::Text;
using labelstest::EnvVar;
using labelstest::RecordingPrinter;

// The font text spells a 13-digit number in 16 characters: one for the leading digit, '!', six for
// the left half, '-', six for the right half and '!'. In "%!00AB2D-aaaaai!" the '%' stands for 2,
// the left half 000123 mixes digits and capitals (A is 0, B is 1, D is 3) in the pattern EAN-13
// ties to a leading 2, and the right half 000008 is in small letters from a for 0 to i for 8.
TEST(Ean13, FontTextAndCheckDigit) {
  struct Case {
    const char* in;
    // A null font leaves the text unchecked, while an empty one expects xean13 to return nothing,
    // as it does for input that is not 12 characters long once its outer blanks are gone.
    const char* font;
    const char* number;
  };
  // The check digit weighs the 12 digits 1, 3, 1, 3 and so on. For 200012300000 that is 2+1+3 plus
  // 3 times 2, or 12, and 8 more reaches the next ten, hence 2000123000008.
  const Case cases[] = {
      {"123456789012", "$!23E5GH-ijabci!", "1234567890128"},
      {"200012300000", "%!00AB2D-aaaaai!", "2000123000008"},
      {"  123456789012 ", "$!23E5GH-ijabci!", "1234567890128"},
      {"212345600000", nullptr, "2123456000009"},
      {"200000700000", nullptr, "2000007000001"},
      // A letter counts as 0, in the check digit and in the code drawn.
      {"12345678901A", nullptr, "1234567890104"},
      {"12345678901", "", nullptr},
      {"1234567890123", "", nullptr},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string font = labels::xean13(c.in);
    if (c.font) {
      EXPECT_EQ(font, c.font);
    }
    if (c.number) {
      // ean13Number reads the number back out of the font text, so a round trip checks both
      // directions. The "?" stands in for a missing number and makes the comparison fail with a
      // readable message.
      ASSERT_EQ(font.size(), 16u);
      EXPECT_EQ(labels::ean13Number(font).value_or("?"), c.number);
    }
  }
  EXPECT_FALSE(labels::ean13Number("ABC123").has_value());
  // The text differs from the first case in its last digit letter alone: j is 9 where the digits
  // call for i, 8. Reading back therefore verifies the check digit and does not just translate
  // letters.
  EXPECT_FALSE(labels::ean13Number("$!23E5GH-ijabcj!").has_value());  // wrong check digit
}

// The code is a 2, the product number in six digits and five zeros, 12 digits in all, which leaves
// the thirteenth for xean13 to work out. Short numbers are filled with zeros on the left, so 7
// becomes 000007. Longer ones keep their first six digits, so 1234567 and 123456 share one code.
TEST(Ean13, InStoreCodeKeepsSixDigitsOfTheProduct) {
  EXPECT_EQ(labels::inStoreCode(123), "200012300000");
  EXPECT_EQ(labels::inStoreCode(1234567), "212345600000");
  EXPECT_EQ(labels::inStoreCode(7), "200000700000");
  EXPECT_EQ(labels::inStoreCode(123456), "212345600000");
}

TEST(Barcodes, EncodeIntoPrimitives) {
  labels::print::Symbol s;
  std::string error;
  // The fourth argument is the height of the symbol as a share of its width, checked below against
  // the measured size.
  ASSERT_TRUE(labels::print::encode(Symbology::Ean13, "2000123000008", 0.25, s, error)) << error;
  EXPECT_FALSE(s.bars.empty());
  std::string shown;
  // The readable digits may come in several pieces, so they are joined in order before they are
  // compared with the whole number.
  for (const auto& t : s.texts) shown += t.text;
  EXPECT_EQ(shown, "2000123000008");
  // The bars are shaped to the box: about a quarter as high as wide.
  EXPECT_NEAR(s.height / s.width, 0.25, 0.02);

  ASSERT_TRUE(labels::print::encode(Symbology::Code39, "ABC123", 0, s, error)) << error;
  EXPECT_FALSE(s.bars.empty());

  struct Bad {
    Symbology symbology;
    const char* data;
  };
  // One case for each reason to refuse: a check digit of 9 where 8 is due, letters in an EAN-13, a
  // '#', which is outside the Code 39 character set, and no data at all. Each must also fill in
  // the error, which is cleared first so that an earlier text cannot pass for a new one.
  for (const Bad& b : {Bad{Symbology::Ean13, "2000123000009"}, Bad{Symbology::Ean13, "12AB"},
                       Bad{Symbology::Code39, "AB#1"}, Bad{Symbology::Code39, ""}}) {
    SCOPED_TRACE(b.data);
    error.clear();
    EXPECT_FALSE(labels::print::encode(b.symbology, b.data, 0, s, error));
    EXPECT_FALSE(error.empty());
  }
}

// A label table of rows (product, alternate code, copies, unit price).
struct Row {
  std::int64_t product;
  const char* alternate;
  // Copies and price are decimal texts and must parse, because table() dereferences the result
  // without a check.
  const char* copies;
  const char* price;
};
// Builds the array that pnewtasketiq prints from. Its seven columns are product, alternate code,
// description, date, currency symbol, unit price and copies, so the last two stand in the opposite
// order to the fields of Row.
std::shared_ptr<frame::array> table(std::initializer_list<Row> rows) {
  // The array has 200 rows however few are filled, which is why callers also pass the number of
  // rows in use. Rows count from 1, hence the ++r before each assignment.
  auto t = frame::xarray(200, 7);
  int r = 0;
  for (const auto& row : rows)
    frame::xassign(*t, ++r,
                   {row.product, db::fit(row.alternate, 15), db::fit("PRODUCTO " + std::to_string(row.product), 40),
                    db::Date(2024, 3, 15), db::fit("$", 5), *db::Decimal::parse(row.price),
                    *db::Decimal::parse(row.copies)});
  return t;
}

class Printing : public ::testing::Test {
 protected:
  // A printer named in the developer's own environment would win over the settings file and change
  // the results, so each test starts with both form variables unset and sets what it needs.
  void SetUp() override {
    unsetenv("ETIQUETASUPER");
    unsetenv("ETIQUETAMARCADO");
  }
  testsupport::ScriptedDialogs dialogs;
};

// Copies are cut to whole numbers, not rounded: 3, 2.5, 0.5, 0 and 1 give 3, 2, 0, 0 and 1 jobs,
// six in all. Jobs keep the order of the rows.
TEST_F(Printing, CopiesGiveOneJobPerWholeCopy) {
  EnvVar super("ETIQUETASUPER", "super.pdf"), marking("ETIQUETAMARCADO", "marcado.pdf");
  auto t = table({{123, "", "3", "10"}, {456, "ABC123", "2.5", "10"}, {789, "", "0.5", "10"},
                  {5, "", "0", "10"}, {7, "", "1", "10"}});
  struct Case {
    const char* layout;
    std::vector<std::int64_t> perRow;  // jobs expected, by product order
  };
  for (const char* layout : {"ETIQ", "ETIG"}) {
    SCOPED_TRACE(layout);
    RecordingPrinter printer;
    labels::pnewtasketiq(db::Date(2024, 3, 15), layout, *t, 5);
    ASSERT_EQ(printer.recorded.jobs.size(), 6u);
    // All rows of one call share a single session, which has already been finished when
    // pnewtasketiq returns.
    EXPECT_EQ(printer.recorded.sessions, 1);  // one request
    EXPECT_EQ(printer.recorded.finished, 1);
    for (const auto& job : printer.recorded.jobs) {
      EXPECT_EQ(job.page, std::string(layout) == "ETIQ" ? labels::print::labelPage(214, 72)
                                                        : labels::print::labelPage(278, 91));
      EXPECT_FALSE(job.preview);
    }
    if (std::string(layout) == "ETIQ") {
      // The product without an alternate code gets its in-store EAN-13 code.
      std::vector<std::pair<Symbology, std::string>> codes;
      for (const auto& job : printer.recorded.jobs) {
        EXPECT_EQ(job.form, "ETIQUETAMARCADO");
        EXPECT_EQ(job.printer, "marcado.pdf");
        EXPECT_EQ(job.document, "Etiq Marcado Truvs");
        ASSERT_EQ(job.elements.size(), 1u);
        const auto& b = std::get<Barcode>(job.elements[0]);
        // A box is left, top, right, bottom. Its right and bottom edges, 214 and 72, are also the
        // page size expected above for this layout.
        EXPECT_EQ(b.box, (labels::print::Box{7, 26, 214, 72}));
        codes.emplace_back(b.symbology, b.data);
      }
      const std::pair<Symbology, std::string> ean{Symbology::Ean13, "2000123000008"};
      const std::pair<Symbology, std::string> alt{Symbology::Code39, "ABC123"};
      const std::pair<Symbology, std::string> seven{Symbology::Ean13, "2000007000001"};
      EXPECT_EQ(codes, (std::vector<std::pair<Symbology, std::string>>{ean, ean, ean, alt, alt, seven}));
    } else {
      for (const auto& job : printer.recorded.jobs) {
        EXPECT_EQ(job.form, "ETIQUETASUPER");
        EXPECT_EQ(job.printer, "super.pdf");
        EXPECT_EQ(job.document, "Etiqueta Góndola Truvs");
      }
      // Job 3 is the first copy of the second row, after the three of product 123. The gondola
      // label shows the product number even though this row has an alternate code, padded on the
      // left to 15 characters.
      EXPECT_EQ(std::get<Text>(printer.recorded.jobs[3].elements[1]).text, std::string(12, ' ') + "456");
    }
  }
  // An unknown layout prints nothing and raises no message. The message check also covers the two
  // layouts printed before it.
  RecordingPrinter none;
  labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIX", *t, 5);
  EXPECT_TRUE(none.recorded.jobs.empty());
  EXPECT_TRUE(dialogs.messages.empty());
}

// The elements come in a fixed order that the indexes rely on: price, product code, description,
// currency symbol.
TEST_F(Printing, GondolaLabelTexts) {
  struct Case {
    const char* price;
    const char* shown;
  };
  // The price is rounded to a whole number, halves away from zero (149.5 to 150, -0.5 to -1), and
  // set right in eight characters. 99999999.4 still fits once rounded, while the nine digits of
  // 123456789 become eight asterisks instead of a shortened, wrong price.
  for (const Case& c : {Case{"149.5", "     150"}, Case{"1234.49", "    1234"}, Case{"-0.5", "      -1"},
                        Case{"123456789", "********"}, Case{"99999999.4", "99999999"}}) {
    SCOPED_TRACE(c.price);
    auto job = labels::gondolaTruvsJob(123, "YERBA", *db::Decimal::parse(c.price), "$");
    ASSERT_EQ(job.elements.size(), 4u);
    const auto& price = std::get<Text>(job.elements[0]);
    EXPECT_EQ(price.text, c.shown);
    EXPECT_EQ(price.box, (labels::print::Box{85, 6, 212, 36}));
    EXPECT_EQ(price.face, "Courier New");
    EXPECT_EQ(price.points, 20);
    EXPECT_TRUE(price.bold && price.whiteFill && !price.clipped);
    EXPECT_EQ(price.align, labels::print::Align::Right);
    const auto& code = std::get<Text>(job.elements[1]);
    EXPECT_EQ(code.text, std::string(12, ' ') + "123");
    const auto& description = std::get<Text>(job.elements[2]);
    EXPECT_EQ(description.text, db::fit("YERBA", 40));
    EXPECT_EQ(description.face, "Arial");
    EXPECT_TRUE(description.clipped);
    const auto& symbol = std::get<Text>(job.elements[3]);
    EXPECT_EQ(symbol.text, "$    ");
    EXPECT_EQ(symbol.box, (labels::print::Box{2, 6, 81, 36}));
  }
}

TEST_F(Printing, PrinterOfAFormFromTheEnvironmentOrTheSettings) {
  char pattern[] = "/tmp/quorvel-printers-XXXXXX";
  std::string dir = mkdtemp(pattern);
  // Pointing the configuration folder at an empty temporary one keeps the user's own printers.conf
  // out of the test. With no file there yet, the printer is an empty name and not an error.
  EnvVar config("XDG_CONFIG_HOME", dir);
  EXPECT_EQ(labels::formPrinter("ETIQUETASUPER"), "");
  std::filesystem::create_directories(dir + "/quorvel");
  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before formPrinter reads it. The lower-case key checks that form names match in any case, and
  // the first line that '#' comments are skipped. Since the file was absent a moment ago, its
  // absence must not be remembered.
  std::ofstream(dir + "/quorvel/printers.conf") << "# label printers\netiquetasuper = Zebra_1\n"
                                                << "ETIQUETAMARCADO = /tmp/marcado.pdf\n";
  EXPECT_EQ(labels::printerSettingsPath(), dir + "/quorvel/printers.conf");
  EXPECT_EQ(labels::formPrinter("ETIQUETASUPER"), "Zebra_1");
  EXPECT_EQ(labels::formPrinter("ETIQUETAMARCADO"), "/tmp/marcado.pdf");
  {
    EnvVar super("ETIQUETASUPER", "Gondolas");
    EXPECT_EQ(labels::formPrinter("ETIQUETASUPER"), "Gondolas");
  }
  {
    // A variable holding just blanks counts as unset, so the settings file decides again.
    EnvVar blank("ETIQUETASUPER", "  ");
    EXPECT_EQ(labels::formPrinter("ETIQUETASUPER"), "Zebra_1");
  }
  std::filesystem::remove_all(dir);
}

// Labels that cannot be printed are told once per request, with how many and why.
TEST_F(Printing, FailedLabelsAreToldOncePerRequest) {
  char pattern[] = "/tmp/quorvel-printers-XXXXXX";
  std::string dir = mkdtemp(pattern);
  EnvVar config("XDG_CONFIG_HOME", dir);
  // Two copies and one make three labels, the total in both messages below.
  auto t = table({{1, "", "2", "10"}, {2, "", "1", "10"}});
  {
    RecordingPrinter printer;
    // Neither the environment nor the settings name a printer, so no job reaches the session, yet
    // all three labels are counted as not printed.
    labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIG", *t, 2);
    EXPECT_TRUE(printer.recorded.jobs.empty());
  }
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{
                                  "Etiquetas no impresas: 3 de 3. No hay impresora para el formulario "
                                  "ETIQUETASUPER"});
  dialogs.clear();
  {
    // Here a printer is named but the session refuses it, so the reason in the message comes from
    // the session and not from the search for a printer.
    EnvVar bad("ETIQUETAMARCADO", "FALLA");
    RecordingPrinter printer;
    labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIQ", *t, 2);
  }
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Etiquetas no impresas: 3 de 3. Impresora no disponible: FALLA"});
  std::filesystem::remove_all(dir);
}

// Labels written to a PDF file end their request with a status-bar line naming the file and
// how many went there; on a printer, or when none was written, no such line. (The recording
// session prints on any name but "FALLA".)
TEST_F(Printing, LabelsWrittenToAFileAreToldOnTheStatusBar) {
  char pattern[] = "/tmp/quorvel-printers-XXXXXX";
  std::string dir = mkdtemp(pattern);
  EnvVar config("XDG_CONFIG_HOME", dir);
  struct Case {
    const char* printer;
    const char* copies;  // of each of the two rows
    std::string status;
  };
  // Both rows carry the same copies, so the count is twice that number: 600 gives 1,200, with a
  // comma for the thousands. The ending .pdf marks a file in either case of letters.
  const Case cases[] = {
      {"/tmp/etiquetas/gondola.pdf", "2", "4 etiquetas escritas en /tmp/etiquetas/gondola.pdf"},
      {"/tmp/etiquetas/GONDOLA.PDF", "1", "2 etiquetas escritas en /tmp/etiquetas/GONDOLA.PDF"},
      {"/tmp/etiquetas/gondola.pdf", "600", "1,200 etiquetas escritas en /tmp/etiquetas/gondola.pdf"},
      {"/tmp/etiquetas/gondola.pdf", "0.5", "antes"},  // no label: nothing said
      {"Zebra_1", "2", ""},
      {"FALLA", "2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer + std::string(" ") + c.copies);
    // The earlier message tells two outcomes apart: "antes" still there means the request left the
    // bar alone, as when 0.5 copies give no label, while an empty text means it cleared the old
    // message without announcing a file.
    runtime::statusBar().setMessage("antes");
    EnvVar super("ETIQUETASUPER", c.printer);
    auto t = table({{1, "", c.copies, "10"}, {2, "", c.copies, "10"}});
    RecordingPrinter printer;
    labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIG", *t, 2);
    EXPECT_EQ(runtime::statusBar().message(), c.status);
    // The refused printer leaves a dialog message, which is not the subject here.
    dialogs.clear();
  }
  // One label, and another request to the same file: told of that request alone.
  EnvVar super("ETIQUETASUPER", "/tmp/etiquetas/gondola.pdf");
  RecordingPrinter printer;
  // The table is a temporary that lives until the end of this statement, long enough for the call.
  // The count expected is 1, with nothing carried over from the earlier requests to the same file.
  labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIG", *table({{1, "", "1", "10"}}), 1);
  EXPECT_EQ(runtime::statusBar().message(), "1 etiqueta escrita en /tmp/etiquetas/gondola.pdf");
  std::filesystem::remove_all(dir);
}

// Each layout's page is its label: as far as its elements reach in any variant, no more.
TEST(LabelPages, EachLayoutsPageIsTheBoxOfItsElements) {
  using labels::print::Job;
  // The two codes have 13 and 14 digits. The longer one takes the label off its EAN-13 form, so a
  // layout given both is measured in each of its variants.
  const std::int64_t ean = 1234567008012, c39 = 12345678008012;
  const db::Decimal cash(1500), instalment(150);
  const db::Date day(2024, 3, 5);
  struct Layout {
    const char* name;
    std::vector<Job> variants;
  };
  const Layout layouts[] = {
      {"gondola", {labels::gondolaJob(ean, "YERBA", cash, false, day)}},
      {"gondola truvs", {labels::gondolaJob(ean, "YERBA", cash, true, day)}},
      {"super", {labels::superJob(ean, "779123456789", "YERBA", 1, day), labels::superJob(c39, "ABC", "YERBA", 1, day)}},
      {"marcado", {labels::marcadoJob(ean, "779123456789", "YERBA", 1, cash, instalment, 3, false),
                   labels::marcadoJob(c39, "ABC", "YERBA", 1, cash, instalment, 3, false)}},
      {"marcado truvs", {labels::marcadoJob(ean, "ABC", "YERBA", 1, cash, instalment, 3, true)}},
      {"precio scr", {labels::screenPriceJob(ean, "779123456789", "YERBA", 1, cash, instalment, 3),
                      labels::screenPriceJob(c39, "ABC", "YERBA", 1, cash, instalment, 3)}},
      {"gondola pedido", {labels::gondolaTruvsJob(123, "YERBA", cash, "$")}},
      {"marcado pedido", {labels::marcadoTruvsJob(labels::xean13(labels::inStoreCode(123)))}},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    int right = 0, bottom = 0;
    for (const auto& job : l.variants) {
      // Variants of one layout must share a page size, or the choice of bar code would change the
      // label stock needed.
      EXPECT_EQ(job.page, l.variants.front().page);
      for (const auto& e : job.elements) {
        // Elements are of different types held in a variant, each with its own box, so the visitor
        // returns the box whatever the type.
        const auto& box = std::visit([](const auto& x) -> const labels::print::Box& { return x.box; }, e);
        right = std::max(right, box.right);
        bottom = std::max(bottom, box.bottom);
      }
    }
    // Equality catches both mistakes: a page too small would cut an element off, and one too large
    // would feed more stock than the label needs.
    EXPECT_EQ(l.variants.front().page, labels::print::labelPage(right, bottom));
  }
}

// A code that Code 39 cannot hold still gives its label, with the code as text.
TEST_F(Printing, ACodeTheSymbolCannotHoldIsPrintedAsTextAndCounted) {
  EnvVar super("ETIQUETASUPER", "super.pdf"), marking("ETIQUETAMARCADO", "marcado.pdf");
  const std::int64_t longCode = 12345678000001;  // past the EAN-13 layouts
  RecordingPrinter printer;
  {
    // The three calls below are not handed this request, yet their failures come out as one
    // message, so an open request gathers whatever is printed during its life. The block closes it
    // before the messages are checked.
    labels::PrintRequest request;
    labels::oetiquetasuper(longCode, "AB#12", "TORNILLO", 3);
    // Both the Ñ and the underscore are outside Code 39. The label must drop its symbol but keep
    // the code as text, along with the price, shown as 150.00.
    labels::oetiquetamarcado(longCode, "CAÑO_1", "CAÑO", 3, db::Decimal(150), db::Decimal(50), 3);
    labels::oetiquetasuper(longCode, "AB-12", "TUERCA", 3);
  }
  const auto& jobs = printer.recorded.jobs;
  ASSERT_EQ(jobs.size(), 3u);
  // Texts are padded to fixed widths, so they are trimmed before being compared with the bare
  // words.
  auto texts = [](const labels::print::Job& job) {
    std::vector<std::string> all;
    for (const auto& e : job.elements)
      if (const auto* t = std::get_if<Text>(&e)) all.push_back(labels::trim(t->text));
    return all;
  };
  auto has = [](const std::vector<std::string>& all, const std::string& t) {
    return std::find(all.begin(), all.end(), t) != all.end();
  };
  struct Case {
    std::size_t job;
    const char* code;
    const char* shown;  // another text the label keeps
  };
  for (auto c : {Case{0, "AB#12", "TORNILLO"}, Case{1, "CAÑO_1", "150.00"}}) {
    SCOPED_TRACE(c.code);
    for (const auto& e : jobs[c.job].elements) EXPECT_FALSE(std::holds_alternative<Barcode>(e));
    EXPECT_TRUE(has(texts(jobs[c.job]), c.code));
    EXPECT_TRUE(has(texts(jobs[c.job]), c.shown));
  }
  int symbols = 0;
  // The '-' belongs to Code 39, so the third label of the same request keeps its symbol, exactly
  // one, and is left out of the count of 2.
  for (const auto& e : jobs[2].elements)
    if (const auto* b = std::get_if<Barcode>(&e)) symbols += b->data == "AB-12";
  EXPECT_EQ(symbols, 1);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"2 etiquetas sin código de barras"});

  dialogs.clear();
  // The same notice must come when the labels are printed from a table, where no request is opened
  // by the caller.
  auto t = table({{9, "N#9", "1", "10"}});
  labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIQ", *t, 1);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"1 etiqueta sin código de barras"});
}

// A printer that is not ready for its first jobs, then prints.
class NotReadySession : public labels::print::Session {
 public:
  // The counters are references to the test's own variables, because the session belongs to the
  // printing code and the test keeps no pointer to it for reading them.
  NotReadySession(int& notReady, int& calls, int& printed) : notReady_(notReady), calls_(calls), printed_(printed) {}
  bool print(const labels::print::Job&, std::string&) override {
    ++calls_;
    // The first condition stops the counter at zero. Without it the decrement would carry on below
    // zero, and every later job would throw as well.
    if (notReady_ > 0 && notReady_--) throw runtime::PrinterNotReady("sin papel");
    ++printed_;
    return true;
  }

 private:
  int &notReady_, &calls_, &printed_;
};

TEST_F(Printing, APrinterNotReadyIsAskedAboutAndAbortarGivesUpTheRequest) {
  EnvVar marking("ETIQUETAMARCADO", "marcado");
  struct Case {
    int notReady;
    std::vector<bool> answers;
    int calls, printed;
    std::vector<std::string> told;
  };
  // With three labels and two refusals, the first job is tried three times and the other two once
  // each: 5 calls, 3 printed. Answering no at the first refusal ends the request after a single
  // call, and all three labels count as not printed.
  const Case cases[] = {
      {2, {true, true}, 5, 3, {}},
      {100, {false}, 1, 0, {"Etiquetas no impresas: 3 de 3. Impresión abandonada"}},
  };
  auto t = table({{1, "", "2", "10"}, {2, "", "1", "10"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notReady);
    dialogs.clear();
    // Answers are queued before printing starts. The check on the questions then shows that one
    // was asked for each answer, so a retry that is refused again asks again.
    for (bool a : c.answers) dialogs.answer(a);
    int notReady = c.notReady, calls = 0, printed = 0;
    labels::print::setSessionFactory(
        [&] { return std::make_unique<NotReadySession>(notReady, calls, printed); });
    labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIQ", *t, 2);
    // The factory holds references to this pass's local variables, so it is removed before they go
    // out of scope.
    labels::print::setSessionFactory({});
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>(c.answers.size(), runtime::kPrinterNotReady));
    EXPECT_EQ(dialogs.messages, c.told);
  }
}

// A session that prints its first labels and refuses the rest.
class FailingAfterSession : public labels::print::Session {
 public:
  explicit FailingAfterSession(int good) : good_(good) {}
  bool print(const labels::print::Job&, std::string& error) override {
    // The count drops on each call and stays at or below zero once used up, so after the first
    // refusal each further label is refused too.
    if (good_-- > 0) return true;
    // The comma expression stores the reason first and then yields false as the result.
    return error = "sin papel", false;
  }

 private:
  int good_;
};

// Both numbers of the failure count labels, the copies of each row, printed ones in the total.
TEST_F(Printing, TheFailureCountsLabelsNotRows) {
  EnvVar marking("ETIQUETAMARCADO", "marcado");
  struct Case {
    int good;
    const char* first;  // copies of the first row; the second has 1
    std::vector<std::string> told;
  };
  // The total is the first row's copies plus the one of the second row, and the failures are that
  // total less the good ones: 1499 and 1 make 1,500, and 200 printed leave 1,300. When all four
  // print, nothing is said. The reason is shown with a capital although the session gives it in
  // lower case.
  const Case cases[] = {
      {0, "3", {"Etiquetas no impresas: 4 de 4. Sin papel"}},
      {1, "3", {"Etiquetas no impresas: 3 de 4. Sin papel"}},
      {3, "3", {"Etiquetas no impresas: 1 de 4. Sin papel"}},
      {4, "3", {}},
      // Thousands apart by commas, as every count the program shows.
      {200, "1499", {"Etiquetas no impresas: 1,300 de 1,500. Sin papel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.good);
    auto t = table({{1, "", c.first, "10"}, {2, "", "1", "10"}});
    dialogs.clear();
    labels::print::setSessionFactory([&] { return std::make_unique<FailingAfterSession>(c.good); });
    labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIQ", *t, 2);
    labels::print::setSessionFactory({});
    EXPECT_EQ(dialogs.messages, c.told);
  }
}

// The real printer, without a printer for the form: told once, nothing written.
TEST_F(Printing, QtPrinterWithoutPrinterTellsOnce) {
  labelstest::ensureGui();
  char pattern[] = "/tmp/quorvel-printers-XXXXXX";
  std::string dir = mkdtemp(pattern);
  // The empty configuration folder leaves the form without a printer. No session factory is set in
  // this test, so the program's default session is the one in use.
  EnvVar config("XDG_CONFIG_HOME", dir);
  auto t = table({{1, "", "2", "10"}});
  labels::pnewtasketiq(db::Date(2024, 3, 15), "ETIQ", *t, 1);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Etiquetas no impresas: 2 de 2. No hay impresora para el "
                                                       "formulario ETIQUETAMARCADO"});
  std::filesystem::remove_all(dir);
}

}  // namespace
