#include <gtest/gtest.h>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "frame/library/general.h"
#include "frame/library/tokens.h"
#include "platform/pki.h"
#include "platform/soap.h"
#include "runtime/statusbar.h"
#include "taxdocs/crypto.h"
#include "taxdocs/pki.h"
#include "taxdocs/report.h"
#include "taxdocs/settings.h"
#include "taxdocs/ws.h"
#include "tests/support/scripted.h"
#include "tests/taxdocs/support.h"

namespace {

using namespace taxdocs;
using taxtest::LoopbackServer;
using taxtest::writeFile;

// The tax authority's ports are fixed: each test process takes loopback addresses of its
// own, so that runs side by side on one machine do not meet.
std::string loopback(int n) {
  const int p = static_cast<int>(getpid());
  return "127." + std::to_string(1 + p % 250) + "." + std::to_string(p / 250 % 250) + "." + std::to_string(n);
}

class Calls : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = settings();
    decpki();
    id = taxtest::makeIdentity();
    writeFile("firma.pem", id.certPem);
    writeFile("firma.pfx", taxtest::makePfx(id, frame::xencripta("secreto")));
    ASSERT_NE(xCrypCreate("firma.pem", "secreto"), "");
  }
  void TearDown() override {
    xCrypClose();
    setCallerFactory({});
    settings() = saved;
    runtime::statusBar().setMessage("");
  }
  // A TLS server of its own on that loopback address, trusted by the calls.
  std::unique_ptr<LoopbackServer> tlsServer(const std::string& address, int port) {
    server = taxtest::makeIdentity({.ipAddress = address});
    writeFile(folder.file("server.pem"), server.certPem);
    settings().caFile = folder.file("server.pem");
    auto s = std::make_unique<LoopbackServer>(address, port, &server);
    EXPECT_TRUE(s->ok()) << address << ":" << port;
    return s;
  }
  taxtest::WorkFolder folder;
  testsupport::ScriptedDialogs dialogs;
  taxtest::Identity id, server;
  Settings saved;
};

TEST_F(Calls, EndpointsFollowTheMarkerFiles) {
  settings().dgiHost = "dgi.test";
  struct Case {
    bool homologacion, prueba;
    std::string action;
    Endpoint expected;
  };
  const Case cases[] = {
      {false, false, "sobre", {true, "https://dgi.test/efactura/ws_efactura"}},
      {true, false, "REPORTE", {true, "https://dgi.test:6443/efactura/ws_certificacion"}},
      {true, true, "estado", {true, "https://dgi.test:6443/efactura/ws_certificacion"}},
      {false, true, "sobre", {false, ""}},
      {true, true, "ruc", {true, "https://dgi.test:6440/efactura/ws_consultas"}},
      {false, false, "envios", {true, "https://dgi.test:6440/efactura/ws_consultas"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("_dgihomologacion.txt");
    std::filesystem::remove("_dgiprueba.txt");
    if (c.homologacion) writeFile("_dgihomologacion.txt", "");
    if (c.prueba) writeFile("_dgiprueba.txt", "");
    Endpoint e = endpointFor(c.action);
    EXPECT_EQ(e.set, c.expected.set) << c.action;
    EXPECT_EQ(e.url, c.expected.url) << c.action;
  }
  EXPECT_EQ(soapActionFor("SOBRE"), "http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONSOBRE");
  EXPECT_EQ(soapActionFor("otra"), "");
}

// The canonical form of the nodes under (and including) the element the XPath names.
std::string canonical(xmlDocPtr doc, const char* element, int mode) {
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  xmlXPathRegisterNs(ctx, BAD_CAST "s", BAD_CAST ns::kSoap);
  xmlXPathRegisterNs(ctx, BAD_CAST "ds", BAD_CAST ns::kDsig);
  std::string expr = std::string("(//. | //@* | //namespace::*)[ancestor-or-self::") + element + "]";
  xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST expr.c_str(), ctx);
  xmlChar* out = nullptr;
  int n = xmlC14NDocDumpMemory(doc, r ? r->nodesetval : nullptr, mode, nullptr, 0, &out);
  std::string text = n > 0 ? std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n)) : "";
  xmlFree(out);
  xmlXPathFreeObject(r);
  xmlXPathFreeContext(ctx);
  return text;
}

TEST_F(Calls, TheSignedEnvelopeVerifiesWithCanonicalXml) {
  const std::string content = "<CFE a=\"1\">\n<N>x &amp; \"y\" \xC3\xB1</N>\n</CFE>";
  for (const char* action : {"SOBRE", "ruc"}) {
    const std::string envelope = currentCertificate()->SignSoap(content, action);
    ASSERT_EQ(envelope.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<s:Envelope", 0), 0u);
    EXPECT_EQ(envelope.substr(envelope.size() - 14), "\n</s:Envelope>");
    xmlDocPtr doc = xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), "e.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << envelope;
    const std::string body = canonical(doc, "s:Body", XML_C14N_1_0);
    const std::string signedInfo = canonical(doc, "ds:SignedInfo", XML_C14N_EXCLUSIVE_1_0);
    xmlFreeDoc(doc);
    EXPECT_EQ(cnvB64StrFromBytes(platform::pki::sha1(body)), frame::getValue(frame::gettoken(envelope, "DigestValue", 1)))
        << action;
    const std::string signature = cnvBytesFromB64Str(frame::getValue(frame::gettoken(envelope, "SignatureValue", 1)));
    EXPECT_TRUE(platform::pki::verifySha1(currentCertificate()->publickey, signedInfo, signature)) << action;
    EXPECT_EQ(envelope.find("<Transforms>"), std::string::npos);
    if (std::string(action) == "SOBRE")
      EXPECT_NE(envelope.find("<dgi:Datain><dgi:xmlData>&lt;CFE a=\"1\"&gt;\n&lt;N&gt;x &amp;amp; \"y\" \xC3\xB1&lt;/N&gt;"),
                std::string::npos);
    else
      EXPECT_NE(envelope.find("<dgi:Consultarucemisores><CFE a=\"1\">"), std::string::npos);
  }
  EXPECT_EQ(currentCertificate()->SignSoap(content, "otra"), "");
}

TEST_F(Calls, DocumentsGoToTheCertificationEndpointAndTheAnswerComesBackOnce) {
  auto s = tlsServer(loopback(21), 6443);
  settings().dgiHost = loopback(21);
  writeFile("_dgihomologacion.txt", "");
  s->setReply("<s:Envelope><s:Body><r><xmlData>&lt;ACK a=\"1\"&gt;R &amp;amp; S &#233;&lt;/ACK&gt;</xmlData></r>"
              "</s:Body></s:Envelope>");
  EXPECT_EQ(xcall("Sobre", "<CFE>\n<A>1</A>\n</CFE>"), "<xmlData><ACK a=\"1\">R &amp; S \xC3\xA9</ACK></xmlData>");
  auto requests = s->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].head.rfind("POST /efactura/ws_certificacion HTTP/1.1", 0), 0u);
  EXPECT_NE(requests[0].head.find("SOAPAction: \"http://dgi.gub.uyaction/AWS_EFACTURA.EFACRECEPCIONSOBRE\""),
            std::string::npos);
  EXPECT_NE(requests[0].body.find("<dgi:xmlData>&lt;CFE&gt;\n&lt;A&gt;1&lt;/A&gt;"), std::string::npos);
  s->setReply("<r>sin datos</r>");
  EXPECT_EQ(xcall("sobre", "<CFE/>"), "");
}

TEST_F(Calls, QueriesAlwaysGoToTheQueryEndpoint) {
  auto s = tlsServer(loopback(22), 6440);
  settings().dgiHost = loopback(22);
  writeFile("_dgihomologacion.txt", "");
  s->setReply("<x><Rucemisoresmail><MAIL>a@b.uy</MAIL><FECHA_INICIO>2012-03-01</FECHA_INICIO></Rucemisoresmail></x>");
  EXPECT_EQ(xRutMail(" 212345670018"), "a@b.uy");
  EXPECT_EQ(xRutFecha("212345670018"), db::Date(2012, 3, 1));
  auto requests = s->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].head.rfind("POST /efactura/ws_consultas HTTP/1.1", 0), 0u);
  EXPECT_NE(requests[0].body.find("<dgi:Consultarucemisores><dgi:Filtro_eFacDocNro>212345670018</dgi:Filtro_eFacDocNro>"
                                  "<dgi:Filtro_eFacDenominacion></dgi:Filtro_eFacDenominacion>"
                                  "<dgi:Filtro_eFacRUCEmisorAudFchHora>2013-05-20T15:18:58Z"),
            std::string::npos);
  EXPECT_EQ(xRutMail("A123"), "");
  EXPECT_EQ(xRutFecha(""), db::Date());
  EXPECT_EQ(s->requests().size(), 2u);  // nothing sent for those
  s->setReply("<x><Rucemisoresmail><FECHA_INICIO></FECHA_INICIO></Rucemisoresmail></x>");
  EXPECT_EQ(xRutFecha("212345670018"), db::Date());
  s->setReply("<x><Ackconsultaestadocfe><Estado>AE</Estado></Ackconsultaestadocfe></x>");
  EXPECT_EQ(xStatCFE(111, " A ", db::Decimal::fromUnits(12346, 1)),
            "<Ackconsultaestadocfe><Estado>AE</Estado></Ackconsultaestadocfe>");
  EXPECT_NE(s->requests().back().body.find("<dgi:Cfeid><dgi:TipoCFE>111</dgi:TipoCFE><dgi:Serie>A</dgi:Serie>"
                                           "<dgi:Nro>1235</dgi:Nro></dgi:Cfeid>"),
            std::string::npos);
  EXPECT_EQ(xDiaCFE("212345670018", 101, "2024-01-01", "2024-01-31"), "");
  EXPECT_NE(s->requests().back().body.find("<dgi:RUCEmisor>212345670018</dgi:RUCEmisor><dgi:TipoCFE>101</dgi:TipoCFE>"
                                           "<dgi:Serie></dgi:Serie><dgi:Nro>0</dgi:Nro><dgi:FechaDesde>2024-01-01"),
            std::string::npos);
}

TEST_F(Calls, EachQuerySendsItsContentAndGetsItsReplyElement) {
  auto s = tlsServer(loopback(26), 6440);
  settings().dgiHost = loopback(26);
  s->setReply("<x><Ackconsultaenviosreporte>1</Ackconsultaenviosreporte><Ackrepdiario>2</Ackrepdiario>"
              "<Ackconsultaenvioscfe>3</Ackconsultaenvioscfe><Ackconsultacferecibidos>4</Ackconsultacferecibidos></x>");
  struct Case {
    std::function<std::string()> call;
    std::string reply, body, soapAction;
  };
  const Case cases[] = {
      {[] { return xStatRep(" 2024-01-02 ", " 3 "); },
       "<Ackconsultaenviosreporte>1</Ackconsultaenviosreporte>",
       "<dgi:Consultaenviosreporte><dgi:FechaResumen>2024-01-02</dgi:FechaResumen><dgi:Secuencia>3</dgi:Secuencia>"
       "<dgi:IdEmisor>0</dgi:IdEmisor></dgi:Consultaenviosreporte>",
       "EFACCONSULTARENVIOSREPORTE"},
      // The receiver id and the issuer's tax id go in as given.
      {[] { return xRespRep(" 21 "); }, "<Ackrepdiario>2</Ackrepdiario>",
       "<dgi:Consultarespuestareporte><dgi:IdReceptor> 21 </dgi:IdReceptor></dgi:Consultarespuestareporte>",
       "EFACCONSULTARRESPUESTAREPORTE"},
      {[] { return xEnviosCFE(5, " B", 7); }, "<Ackconsultaenvioscfe>3</Ackconsultaenvioscfe>",
       "<dgi:Cfeid><dgi:TipoCFE>5</dgi:TipoCFE><dgi:Serie>B</dgi:Serie><dgi:Nro>7</dgi:Nro></dgi:Cfeid>",
       "EFACCONSULTARENVIOSCFE"},
      {[] { return xDiaCFE(" 2123 ", 111, "2024-01-01 ", "2024-01-31"); },
       "<Ackconsultacferecibidos>4</Ackconsultacferecibidos>",
       "<dgi:Consultacferecibidos><dgi:RUCEmisor> 2123 </dgi:RUCEmisor><dgi:TipoCFE>111</dgi:TipoCFE><dgi:Serie>"
       "</dgi:Serie><dgi:Nro>0</dgi:Nro><dgi:FechaDesde>2024-01-01</dgi:FechaDesde><dgi:FechaHasta>2024-01-31"
       "</dgi:FechaHasta></dgi:Consultacferecibidos>",
       "EFACCONSULTARCFERECIBIDOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soapAction);
    EXPECT_EQ(c.call(), c.reply);
    auto r = s->requests().back();
    EXPECT_EQ(r.head.rfind("POST /efactura/ws_consultas HTTP/1.1", 0), 0u);
    EXPECT_NE(r.head.find("SOAPAction: \"http://dgi.gub.uyaction/AWS_eFactura_Consultas." + c.soapAction + "\""),
              std::string::npos);
    EXPECT_NE(r.body.find("<dgi:WS_eFactura_Consultas." + c.soapAction + ">" + c.body + "</dgi:WS_eFactura_Consultas."),
              std::string::npos)
        << r.body;
  }
  EXPECT_EQ(s->requests().size(), 4u);
  // A value is sent as text: markup in it can't add elements to the signed request.
  EXPECT_EQ(xStatRep("2024-01-02</dgi:FechaResumen><dgi:Otro>", "1&2"),
            "<Ackconsultaenviosreporte>1</Ackconsultaenviosreporte>");
  EXPECT_NE(s->requests().back().body.find("<dgi:FechaResumen>2024-01-02&lt;/dgi:FechaResumen&gt;&lt;dgi:Otro&gt;"
                                           "</dgi:FechaResumen><dgi:Secuencia>1&amp;2</dgi:Secuencia>"),
            std::string::npos);
}

TEST_F(Calls, TheTestMarkerLeavesTheCallersOwnEndpoint) {
  auto s = tlsServer(loopback(27), 0);
  settings().dgiHost = "127.0.0.1:1";  // never reached
  settings().dgiTestEndpoint = "https://" + loopback(27) + ":" + std::to_string(s->port()) + "/prueba";
  writeFile("_dgiprueba.txt", "");
  s->setReply("<r><xmlData>&lt;ACKRep/&gt;</xmlData></r>");
  EXPECT_EQ(xcall("REPORTE", "<Reporte>\n</Reporte>"), "<xmlData><ACKRep/></xmlData>");
  auto r = s->requests();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].head.rfind("POST /prueba HTTP/1.1", 0), 0u);
  EXPECT_NE(r[0].head.find("AWS_EFACTURA.EFACRECEPCIONREPORTE"), std::string::npos);
  EXPECT_NE(r[0].body.find("<dgi:WS_eFactura.EFACRECEPCIONREPORTE><dgi:Datain><dgi:xmlData>&lt;Reporte&gt;\n"
                           "&lt;/Reporte&gt;</dgi:xmlData></dgi:Datain></dgi:WS_eFactura.EFACRECEPCIONREPORTE>"),
            std::string::npos);
  // Without an endpoint of its own the caller sends nothing.
  settings().dgiTestEndpoint = "";
  EXPECT_EQ(xcall("estado", "<x/>"), "");
  EXPECT_EQ(s->requests().size(), 1u);
}

TEST_F(Calls, AServerThatIsNotTrustedGetsNothingAndGivesNothing) {
  auto s = tlsServer(loopback(25), 6440);
  settings().dgiHost = loopback(25);
  writeFile(folder.file("other.pem"), taxtest::makeIdentity({.ipAddress = loopback(25)}).certPem);
  settings().caFile = folder.file("other.pem");
  s->setReply("<x><Ackconsultaenvioscfe>1</Ackconsultaenvioscfe></x>");
  EXPECT_EQ(xEnviosCFE(111, "A", 1), "");
  EXPECT_TRUE(s->requests().empty());
  EXPECT_NE(lastError().find("SSL certificate"), std::string::npos) << lastError();
}

// Each failure keeps the result the procedure gives, and says why: in the library's last
// error and in one log line, which holds neither the request nor a secret.
TEST_F(Calls, EveryTransportFailureTellsItsReason) {
  auto s = tlsServer(loopback(28), 6440);
  settings().dgiHost = loopback(28);
  settings().totalSeconds = 1;
  const std::string fault =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Client"
      "</faultcode><faultstring>Firma inv&#225;lida &amp; rechazada</faultstring></s:Fault></s:Body></s:Envelope>";
  struct Case {
    const char* name;
    LoopbackServer::Reply reply;
    std::string reason;
  };
  const Case cases[] = {
      {"fault", {.status = 500, .body = fault}, "HTTP 500: Firma inválida & rechazada"},
      {"status", {.status = 503, .body = "ocupado"}, "HTTP 503"},
      {"malformed", {.body = "<x><Ackconsultaenvioscfe>1<"}, "no tiene el elemento Ackconsultaenvioscfe"},
      {"cut short", {.body = "<x><Ackconsulta", .padding = 0, .announceLength = false}, "no tiene el elemento"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->answer(c.reply);
    testing::internal::CaptureStderr();
    EXPECT_EQ(xEnviosCFE(111, "A", 1), "");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(lastError().find(c.reason), std::string::npos) << lastError();
    EXPECT_NE(lastError().find(loopback(28) + ":6440"), std::string::npos) << lastError();
    EXPECT_NE(log.find(lastError()), std::string::npos) << log;
    EXPECT_EQ(log.find("TipoCFE"), std::string::npos) << "no request in the log";
    EXPECT_EQ(log.find(id.certPem.substr(40, 40)), std::string::npos);
    // Procedures read the same reason as the library's last error.
    EXPECT_EQ(pkiGetLastError(), lastError().substr(0, 511));
  }
  // A query that sends nothing keeps no reason of the call before.
  EXPECT_EQ(xRutMail("A123"), "");
  EXPECT_EQ(lastError(), "");
  // A call that goes well leaves no reason behind.
  s->setReply("<x><Ackconsultaenvioscfe>1</Ackconsultaenvioscfe></x>");
  EXPECT_EQ(xEnviosCFE(111, "A", 1), "<Ackconsultaenvioscfe>1</Ackconsultaenvioscfe>");
  EXPECT_EQ(lastError(), "");
  // The exchange rate and the inbox keep their numbers, and say why too.
  s->answer({.status = 500, .body = fault});
  settings().bcuHost = loopback(28) + ":6440";
  EXPECT_EQ(xgetCot("2024-01-02", "212345670018"), db::Decimal(0));
  EXPECT_NE(lastError().find("HTTP 500: Firma"), std::string::npos) << lastError();
  s->setReply("<r>sin tasa</r>");
  EXPECT_EQ(xgetCot("2024-01-02", "212345670018"), db::Decimal(0));
  EXPECT_NE(lastError().find("no tiene el elemento TCC"), std::string::npos) << lastError();
  settings().inboxHost = "https://" + loopback(28) + ":6440";
  s->answer({.status = 500, .body = fault});
  EXPECT_EQ(xEnvioUCFE("<x/>"), db::Decimal(-1));
  EXPECT_NE(lastError().find("HTTP 500"), std::string::npos) << lastError();
  // No endpoint: the test marker without an endpoint of the caller's own.
  writeFile("_dgiprueba.txt", "");
  EXPECT_EQ(xcall("sobre", "<x/>"), "");
  EXPECT_NE(lastError().find("no hay punto de acceso"), std::string::npos) << lastError();
  settings().inboxHost = "";
  EXPECT_EQ(xEnvioUCFE("<x/>"), db::Decimal(-1));
  EXPECT_NE(lastError().find("no hay punto de acceso"), std::string::npos) << lastError();
  // A server that does not answer in time (last: it is still busy with that request).
  s->answer({.body = "<x/>", .holds = true});
  EXPECT_EQ(xEnviosCFE(111, "A", 1), "");
  EXPECT_NE(lastError().find("timed out"), std::string::npos) << lastError();
}

// A reply past the limit is cut off with its reason, whether it announces its length or not.
TEST_F(Calls, AReplyPastTheLimitIsRefused) {
  auto s = tlsServer(loopback(29), 6440);
  settings().dgiHost = loopback(29);
  settings().maxReplyBytes = 64 * 1024;
  const std::string answer = "<x><Ackconsultaenvioscfe>1</Ackconsultaenvioscfe></x>";
  for (bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "with its length" : "without its length");
    s->answer({.body = answer, .padding = 8u << 20, .announceLength = announced});
    EXPECT_EQ(xEnviosCFE(111, "A", 1), "");
    EXPECT_NE(lastError().find("supera el límite de 65536 bytes"), std::string::npos) << lastError();
  }
  // Up to the limit the reply is read.
  s->answer({.body = answer, .padding = 64 * 1024 - answer.size()});
  EXPECT_EQ(xEnviosCFE(111, "A", 1), "<Ackconsultaenvioscfe>1</Ackconsultaenvioscfe>");
  EXPECT_EQ(lastError(), "");
}

TEST(SoapText, FaultsAndEndpointsForTheLog) {
  EXPECT_EQ(platform::soapFaultText("<soap:Fault><faultstring xml:lang=\"es\">No &lt;v&#225;lido&gt;</faultstring>"
                                    "</soap:Fault>"),
            "No <válido>");
  EXPECT_EQ(platform::soapFaultText("<e:Fault><e:Reason><e:Text>Malo\nfin</e:Text></e:Reason></e:Fault>"), "Malo fin");
  EXPECT_EQ(platform::soapFaultText("<r><faultstring>x</faultstring></r>"), "");
  EXPECT_EQ(platform::endpointForLog("https://usr:clave@host:6440/ws?a=b@c"), "https://host:6440/ws?a=b@c");
  EXPECT_EQ(platform::endpointForLog("http://host/a@b"), "http://host/a@b");
}

TEST_F(Calls, NothingIsSentWithoutACertificateOrACaller) {
  xCrypClose();
  int made = 0;
  setCallerFactory([&](std::string_view) {
    ++made;
    return std::unique_ptr<platform::SoapCaller>();
  });
  EXPECT_EQ(xcall("ruc", "x"), "");
  EXPECT_EQ(made, 0);
  ASSERT_NE(xCrypCreate("firma.pem", "secreto"), "");
  EXPECT_EQ(xcall("nada", "x"), "");
  EXPECT_EQ(made, 0);
  EXPECT_EQ(xcall("ruc", "x"), "");
  EXPECT_EQ(runtime::statusBar().message(), kNoCaller);
  runtime::statusBar().setMessage("");
  EXPECT_EQ(xHayWS(), 0);
  EXPECT_EQ(runtime::statusBar().message(), kNoCaller);
  EXPECT_EQ(xgetCot("2024-01-02", "212345670018"), db::Decimal(-1));
  EXPECT_EQ(xEnvioUCFE("<x/>"), db::Decimal(-1));
  setCallerFactory({});
  EXPECT_EQ(xHayWS(), 1);
}

TEST_F(Calls, ExchangeRateOfTheCentralBank) {
  auto s = tlsServer(loopback(23), 0);
  settings().bcuHost = loopback(23) + ":" + std::to_string(s->port());
  s->setReply("<r><TCC>39.256</TCC></r>");
  EXPECT_EQ(xgetCot("2024-01-02", "212345670018"), db::Decimal::fromUnits(39256, 3));
  auto r = s->requests();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].head.rfind("POST /wscotizaciones/servlet/awsbcucotizaciones HTTP/1.1", 0), 0u);
  EXPECT_NE(r[0].head.find("SOAPAction: \"Cotizaaction/AWSBCUCOTIZACIONES.Execute\""), std::string::npos);
  EXPECT_EQ(r[0].body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:cot=\"Cotiza\">\n"
            "<soapenv:Header/><soapenv:Body><cot:wsbcucotizaciones.Execute><cot:Entrada><cot:Moneda><cot:item>2225"
            "</cot:item></cot:Moneda><cot:FechaDesde>2024-01-02</cot:FechaDesde><cot:FechaHasta>2024-01-02"
            "</cot:FechaHasta><cot:Grupo>?</cot:Grupo></cot:Entrada></cot:wsbcucotizaciones.Execute></soapenv:Body>"
            "</soapenv:Envelope>");
  s->setReply("<r>nada</r>");
  EXPECT_EQ(xgetCot("2024-01-02", "212345670018"), db::Decimal(0));
}

TEST_F(Calls, TheInboxTakesTheRequestAsItIs) {
  LoopbackServer main(loopback(24), 0), consolidation(loopback(24), 0);
  ASSERT_TRUE(main.ok() && consolidation.ok());
  settings().inboxHost = loopback(24) + ":" + std::to_string(main.port());
  settings().inboxConsolidationHost = "http://" + loopback(24) + ":" + std::to_string(consolidation.port());
  main.setReply("<r><CodRta>1,5</CodRta></r>");
  EXPECT_EQ(xEnvioUCFE("<Req>\xC3\xB1</Req>"), db::Decimal::fromUnits(15, 1));
  auto r = main.requests();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].head.rfind("POST /Inbox/CfeService.svc?singleWsdl HTTP/1.1", 0), 0u);
  EXPECT_NE(r[0].head.find("SOAPAction: \"" + settings().inboxAction + "\""), std::string::npos);
  EXPECT_EQ(r[0].body, "<Req>\xC3\xB1</Req>");
  main.setReply("<r><CodRta>0</CodRta></r>");
  EXPECT_EQ(xEnvioUCFE("x"), db::Decimal(0));
  main.setReply("");
  EXPECT_EQ(xEnvioUCFE("x"), db::Decimal(-1));
  std::filesystem::create_directory("Datos CONSOLIDADO");
  std::filesystem::current_path("Datos CONSOLIDADO");
  consolidation.setReply("<CodRta>2</CodRta>");
  EXPECT_EQ(xEnvioUCFE("x"), db::Decimal(2));
  EXPECT_EQ(consolidation.requests().size(), 1u);
  EXPECT_EQ(main.requests().size(), 3u);
  std::filesystem::current_path(folder.path());
}

}  // namespace
