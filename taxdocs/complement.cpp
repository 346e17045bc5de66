#include "taxdocs/complement.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frame/library/files.h"
#include "frame/library/tokens.h"
#include "platform/pki.h"
#include "platform/qr.h"
#include "taxdocs/crypto.h"
#include "taxdocs/pki.h"
#include "taxdocs/report.h"
#include "taxdocs/settings.h"
#include "taxdocs/text.h"

namespace taxdocs {
namespace {

using namespace taxdocs::text;

std::string firstText(const std::string& text, const std::string& name) {
  return frame::getValue(frame::gettoken(text, name, 1));
}

// A key of exactly that many hexadecimal digits.
bool hexDigits(const std::string& text, std::size_t digits) {
  return text.size() == digits &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::string xtriple(const std::string& document) {
  clearError();
  const std::string element = frame::gettoken(document, "Compl_Fiscal_Data", 1);
  if (element.empty()) return document;
  // Without a sound key the complement would go out in clear: no document at all.
  if (!hexDigits(settings().contentKeyHex, 48))
    return failed("xtriple", "la clave taxdocs.contentKey falta o no tiene 48 dígitos hexadecimales"), std::string();
  if (!hexDigits(settings().contentIvHex, 16))
    return failed("xtriple", "el vector taxdocs.contentIv falta o no tiene 16 dígitos hexadecimales"), std::string();
  const std::size_t length = element.size();
  std::string filled = element;
  filled.append((8 - length % 8) % 8, ' ');
  const std::string key = cnvBytesFromHexStr(settings().contentKeyHex);
  const std::string iv = cnvBytesFromHexStr(settings().contentIvHex);
  const std::string cipher = platform::pki::tripleDesCbc(true, filled, key, iv);
  // Not the key block's fallback: the complement itself could not be hidden.
  if (cipher.size() != filled.size()) return failed("xtriple", "el cifrado triple-DES falló"), std::string();
  const std::string publicKey = rsaGetPublicKeyFromCert("dgiprueba.pem");
  if (publicKey.empty()) return failed("xtriple", "no puede leerse la clave pública de dgiprueba.pem"), document;
  const std::string block = platform::pki::encryptPkcs1(publicKey, iv + key);
  if (block.empty()) return failed("xtriple", "no pudo cifrarse el bloque de la clave"), document;
  const std::string xenc = ns::kXenc;
  const std::string encrypted =
      "<EncryptedData" + attr("xmlns:xenc", xenc) + attr("Type", xenc + "Element") + ">\n" + "<EncryptionMethod" +
      attr("Algorithm", xenc + "tripledes-cbc") + "/>\n" + "<KeyInfo" + attr("xmlns:dsig", ns::kDsig) + ">\n" +
      "<EncryptedKey Recipient=\"name:CERT_DGI_EFACTURA\">\n" + "<EncryptionMethod" +
      attr("Algorithm", xenc + "rsa-1_5") + "/>\n" + "<KeyInfo><KeyName>CERT_DGI_EFACTURA</KeyName></KeyInfo>\n" +
      "<CipherData><CipherValue>" + cnvB64StrFromBytes(block) +
      "</CipherValue></CipherData></EncryptedKey></KeyInfo>\n" + "<CipherData><CipherValue>" +
      cnvB64StrFromBytes(cipher) + "</CipherValue></CipherData></EncryptedData>";
  // Where the element taken stands (an earlier opening of the name may not be it).
  std::size_t at = document.find(element);
  std::string out = document;
  out.replace(at, length, encrypted);
  return out;
}

std::string addendumPath(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The name, not a folder, is cut at its first point.
  std::size_t dot = file.find('.', nameStart);
  std::string out = file.substr(0, dot == std::string::npos ? file.size() : dot) + "AD.xml";
  const std::size_t folder = lower(out).find("/aceptads");
  const std::size_t last = out.rfind('/');
  if (folder != std::string::npos && last != std::string::npos && last >= folder)
    out = out.substr(0, folder) + out.substr(last);
  return out;
}

void xAdenda(const std::string& file, const std::string& observations, const std::string& notes) {
  if (!frame::fileExists(file)) return;
  const std::string text = frame::ReadStringfromFile(file);
  const std::string doc =
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<EnvioCFE_entreEmpresas" + attr("version", "1.0") +
      attr("xmlns", settings().cfeNamespace) + ">\n" + "<Caratula version=\"1.0\">\n" + "<RutReceptor>" +
      trim(firstText(text, "DocRecep")) + "</RutReceptor>\n" + "<RUCEmisor>" + trim(firstText(text, "RUCEmisor")) +
      "</RUCEmisor>\n" + "<Idemisor>" + trim(firstText(text, "Idemisor")) + "</Idemisor>\n" +
      "<CantCFE>1</CantCFE>\n" + "<Fecha>" + firstText(text, "Fecha") + "</Fecha>\n" + "<X509Certificate>" +
      firstText(text, "X509Certificate") + "</X509Certificate>\n" + "</Caratula>\n" + "<CFE_Adenda>\n" +
      frame::gettoken(text, "CFE", 1) + "\n" + "<Adenda>\n" + "<Observaciones>" + escapeText(ConvertUTF8(observations)) +
      "</Observaciones>\n" + "<Notas>" + escapeText(ConvertUTF8(notes)) + "</Notas>\n" + "</Adenda>\n" + "</CFE_Adenda>\n" +
      "</EnvioCFE_entreEmpresas>";
  frame::WriteFileFromString(addendumPath(file), doc);
}

std::string xGetDigest(const std::string& text) { return firstText(text, "DigestValue"); }

std::string xGetHash(const std::string& text, const db::Decimal& type, const std::string& series,
                     const db::Decimal& number) {
  std::string t = std::to_string(type.rescaled(0).truncated());
  if (t.size() < 3) t.insert(0, 3 - t.size(), ' ');
  const std::string key = "<TipoCFE>" + t + "</TipoCFE>\n<Serie>" + trim(series) + "</Serie>\n<Nro>" +
                          std::to_string(number.rescaled(0).truncated()) + "</Nro>\n";
  const std::string cfe = frame::getEnvToken(text, key, "CFE", 1);
  if (cfe.empty()) return {};
  return firstText(cfe, "DigestValue");
}

int xQRBitMap(const std::string& text, const std::string& destination) {
  std::string temp = (std::filesystem::temp_directory_path() / "quorvel-qr-XXXXXX").string();
  int fd = mkstemp(temp.data());
  if (fd < 0) return 0;
  close(fd);
  std::string error;
  const bool made = platform::writeQrBmp(text, 3, temp, error);
  const bool copied = made && frame::copyfile(temp, destination) == 0;
  std::remove(temp.c_str());
  // A file left from before does not count as written.
  return copied && frame::fileExists(destination) ? 1 : 0;
}

}  // namespace taxdocs
