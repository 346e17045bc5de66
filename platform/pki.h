#pragma once
// RSA keys, X.509 certificates, PKCS #12 files, SHA-1, triple-DES and the text conversions
// of the tax documents library, over OpenSSL 3. Every function reports failure by an empty
// result; nothing here shows or logs a key, a password or a key's text.
#include <string>
#include <string_view>

namespace platform::pki {

// Makes the algorithms of old PKCS #12 files (RC2, 40-bit ciphers) available next to the
// default ones. The readers of key and PKCS #12 files call it themselves, at their first
// use. Safe to call more than once; never fails (old files then fail to open).
void loadProviders();

// Standard Base64 (RFC 4648, with fill characters) on one line; decoding ignores white
// space and gives empty for text that is not Base64.
std::string base64(std::string_view bytes);
std::string fromBase64(std::string_view text);
// Upper-case hexadecimal; decoding stops at the first pair that is not hexadecimal.
std::string hex(std::string_view bytes);
std::string fromHex(std::string_view text);
std::string sha1(std::string_view bytes);  // 20 bytes

// ISO 8859-1 and UTF-8. A UTF-8 sequence outside Latin-1 (or broken) becomes "?".
std::string latin1ToUtf8(std::string_view text);
std::string utf8ToLatin1(std::string_view text);

// Key strings: a private key as unencrypted PKCS #8 PEM text, a public key as
// SubjectPublicKeyInfo PEM text. They live only in memory.
std::string readPrivateKey(const std::string& file, const std::string& password);  // encrypted PEM or DER
std::string readPrivateKeyInfo(const std::string& file);                           // unprotected
std::string readPublicKey(const std::string& file);
std::string publicKeyFromCert(const std::string& certFile);  // PEM or DER certificate
// Empty with `wrongPassword` set when the file is a PKCS #12 file that the password does
// not open; empty with it clear when the file cannot be read at all.
std::string privateKeyFromPfx(const std::string& pfxFile, const std::string& password,
                              bool* wrongPassword = nullptr);
// <RSAKeyValue><Modulus>..</Modulus><Exponent>..</Exponent></RSAKeyValue>, Base64 values.
std::string rsaKeyValueXml(const std::string& keyString);
int keyBytes(const std::string& keyString);  // modulus length; 0 for no key

// RSA-SHA1: the PKCS #1 v1.5 signature of the message's SHA-1 digest.
std::string signSha1(const std::string& privateKey, std::string_view message);
bool verifySha1(const std::string& publicKey, std::string_view message, std::string_view signature);
// PKCS #1 v1.5 encryption and decryption blocks.
std::string encryptPkcs1(const std::string& publicKey, std::string_view message);
std::string decryptPkcs1(const std::string& privateKey, std::string_view block);

// Triple-DES CBC over whole 8-byte blocks, no padding block; empty when the input is not
// a whole number of blocks or the key is not 24 bytes or the IV not 8.
std::string tripleDesCbc(bool encrypt, std::string_view input, std::string_view key, std::string_view iv);

struct Certificate {
  std::string base64Der;   // the DER encoding in Base64
  std::string serial;      // decimal digits
  std::string issuer;      // RFC 2253 string, UTF-8
  std::string subject;
  std::string notBefore;   // "yyyy-mm-ddThh:mm:ssZ", UTC
  std::string notAfter;
};
// False when the file holds no certificate (PEM or DER).
bool readCertificate(const std::string& file, Certificate& out);

// Writes the certificate of a PKCS #12 file as DER; false when it can't be opened.
bool certFromPfx(const std::string& derFile, const std::string& pfxFile, const std::string& password);
// Writes a PEM file from a DER file with that label, `lineLength` characters a line.
bool pemFromDer(const std::string& pemFile, const std::string& derFile, const std::string& label,
                int lineLength);

// The text of the last failure of this layer (OpenSSL's), and the text of an error code.
std::string lastError();
// A failure of the library above this layer (a web-service call) becomes the last error too.
void setLastError(std::string text);
std::string errorText(unsigned long code);

// The current UTC time as "yyyy-mm-ddThh:mm:ssZ".
std::string utcNowText();

}  // namespace platform::pki
