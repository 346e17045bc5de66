/*
 * Reads, converts and uses RSA keys, certificates and PKCS #12 files through libcrypto, with keys
 * handed between functions as PEM text. The readers turn a file into PEM; signing, encryption and
 * key export parse that PEM again at each call, so no key object outlives a call. Signatures,
 * digests and encrypted blocks are raw byte strings, which base64 and hex turn into text. OpenSSL
 * failures come back as an empty string, false or 0, and `quiet` keeps the reason in a text of the
 * calling thread. A library that cannot be loaded throws instead.
 */
#include "platform/pki.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/library.h"

namespace platform::pki {
namespace {

// libcrypto, opened at the first call.
QUORVEL_LAZY(cryptoLibrary, ASN1_INTEGER_to_BN);
QUORVEL_LAZY(cryptoLibrary, ASN1_TIME_to_tm);
// Some names in this list are reached only through OpenSSL's macros: BIO_get_mem_data calls
// BIO_ctrl, BN_num_bytes calls BN_num_bits, OPENSSL_free calls CRYPTO_free and sk_X509_pop_free
// calls OPENSSL_sk_pop_free. Without their entries those calls would need the library at link
// time.
QUORVEL_LAZY(cryptoLibrary, BIO_ctrl);
QUORVEL_LAZY(cryptoLibrary, BIO_free_all);
QUORVEL_LAZY(cryptoLibrary, BIO_new);
QUORVEL_LAZY(cryptoLibrary, BIO_new_mem_buf);
QUORVEL_LAZY(cryptoLibrary, BIO_s_mem);
QUORVEL_LAZY(cryptoLibrary, BN_bn2bin);
QUORVEL_LAZY(cryptoLibrary, BN_bn2dec);
QUORVEL_LAZY(cryptoLibrary, BN_free);
QUORVEL_LAZY(cryptoLibrary, BN_num_bits);
QUORVEL_LAZY(cryptoLibrary, CRYPTO_free);
QUORVEL_LAZY(cryptoLibrary, ERR_clear_error);
QUORVEL_LAZY(cryptoLibrary, ERR_error_string_n);
QUORVEL_LAZY(cryptoLibrary, ERR_peek_last_error);
QUORVEL_LAZY(cryptoLibrary, EVP_CIPHER_CTX_free);
QUORVEL_LAZY(cryptoLibrary, EVP_CIPHER_CTX_new);
QUORVEL_LAZY(cryptoLibrary, EVP_CIPHER_CTX_set_padding);
QUORVEL_LAZY(cryptoLibrary, EVP_CipherFinal_ex);
QUORVEL_LAZY(cryptoLibrary, EVP_CipherInit_ex);
QUORVEL_LAZY(cryptoLibrary, EVP_CipherUpdate);
QUORVEL_LAZY(cryptoLibrary, EVP_DecodeBlock);
QUORVEL_LAZY(cryptoLibrary, EVP_Digest);
QUORVEL_LAZY(cryptoLibrary, EVP_DigestSign);
QUORVEL_LAZY(cryptoLibrary, EVP_DigestSignInit);
QUORVEL_LAZY(cryptoLibrary, EVP_DigestVerify);
QUORVEL_LAZY(cryptoLibrary, EVP_DigestVerifyInit);
QUORVEL_LAZY(cryptoLibrary, EVP_EncodeBlock);
QUORVEL_LAZY(cryptoLibrary, EVP_MD_CTX_free);
QUORVEL_LAZY(cryptoLibrary, EVP_MD_CTX_new);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_CTX_free);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_CTX_new_from_pkey);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_CTX_set_rsa_padding);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_decrypt);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_decrypt_init);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_encrypt);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_encrypt_init);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_free);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_get_bn_param);
QUORVEL_LAZY(cryptoLibrary, EVP_PKEY_get_size);
QUORVEL_LAZY(cryptoLibrary, EVP_des_ede3_cbc);
QUORVEL_LAZY(cryptoLibrary, EVP_sha1);
QUORVEL_LAZY(cryptoLibrary, OPENSSL_sk_pop_free);
QUORVEL_LAZY(cryptoLibrary, OSSL_DECODER_CTX_free);
QUORVEL_LAZY(cryptoLibrary, OSSL_DECODER_CTX_new_for_pkey);
QUORVEL_LAZY(cryptoLibrary, OSSL_DECODER_from_data);
QUORVEL_LAZY(cryptoLibrary, OSSL_PROVIDER_load);
QUORVEL_LAZY(cryptoLibrary, OSSL_PROVIDER_unload);
QUORVEL_LAZY(cryptoLibrary, PEM_read_bio_PUBKEY);
QUORVEL_LAZY(cryptoLibrary, PEM_read_bio_PrivateKey);
QUORVEL_LAZY(cryptoLibrary, PEM_read_bio_X509);
QUORVEL_LAZY(cryptoLibrary, PEM_write_bio_PKCS8PrivateKey);
QUORVEL_LAZY(cryptoLibrary, PEM_write_bio_PUBKEY);
QUORVEL_LAZY(cryptoLibrary, PKCS12_free);
QUORVEL_LAZY(cryptoLibrary, PKCS12_parse);
QUORVEL_LAZY(cryptoLibrary, X509_NAME_print_ex);
QUORVEL_LAZY(cryptoLibrary, X509_free);
QUORVEL_LAZY(cryptoLibrary, X509_get0_notAfter);
QUORVEL_LAZY(cryptoLibrary, X509_get0_notBefore);
QUORVEL_LAZY(cryptoLibrary, X509_get0_serialNumber);
QUORVEL_LAZY(cryptoLibrary, X509_get_issuer_name);
QUORVEL_LAZY(cryptoLibrary, X509_get_pubkey);
QUORVEL_LAZY(cryptoLibrary, X509_get_subject_name);
QUORVEL_LAZY(cryptoLibrary, d2i_PKCS12_bio);
QUORVEL_LAZY(cryptoLibrary, d2i_PKCS8PrivateKey_bio);
QUORVEL_LAZY(cryptoLibrary, d2i_X509);
QUORVEL_LAZY(cryptoLibrary, i2d_X509);

// `F` is the LazyFunction object itself, passed as a template argument, so the deleter holds no
// state and the address is looked up only when something is freed.
template <class T, const auto& F>
struct Deleter {
  void operator()(T* p) const { F(p); }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Pkey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Ctx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using Pkcs12 = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
// The library calls the free function back for each element, so it needs the plain function
// pointer rather than our object.
void freeCerts(STACK_OF(X509)* s) { sk_X509_pop_free(s, X509_free.pointer()); }

// `ok` tells a file that cannot be opened from an empty one, since both give an empty string.
std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The BIO reads the caller's bytes in place without copying them, so they must outlive it.
Bio memory(std::string_view bytes) {
  return Bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

std::string bioText(BIO* bio) {
  // `data` will point into the BIO's own buffer, so the text is copied out before the BIO is
  // freed.
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

// OpenSSL keeps an error queue per thread; a failure here is reported by the empty result.
thread_local std::string lastErrorText;

// Hands `value` back unchanged, so that a failure path can save the newest queued error and return
// in one statement. Emptying the queue keeps an old entry from being taken for the cause of a
// later failure. When the queue is empty, the text saved earlier stays.
template <class T>
T quiet(T value) {
  if (unsigned long e = ERR_peek_last_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    lastErrorText = buf;
  }
  ERR_clear_error();
  return value;
}

// No cipher is passed, so the result is an unencrypted PKCS #8 key, even when the file it came
// from was protected by a password.
std::string privatePem(EVP_PKEY* key) {
  Bio out(BIO_new(BIO_s_mem()));
  if (!key || !out || PEM_write_bio_PKCS8PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return quiet(std::string());
  return bioText(out.get());
}

std::string publicPem(EVP_PKEY* key) {
  Bio out(BIO_new(BIO_s_mem()));
  if (!key || !out || PEM_write_bio_PUBKEY(out.get(), key) != 1) return quiet(std::string());
  return bioText(out.get());
}

Pkey privateFromString(const std::string& pem) {
  Bio in = memory(pem);
  Pkey key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr);
  // The error is dropped without being saved, because some callers try a string as one kind of key
  // and then as the other; a failed first try is not worth reporting.
  if (!key) ERR_clear_error();
  return key;
}

Pkey publicFromString(const std::string& pem) {
  Bio in = memory(pem);
  Pkey key(in ? PEM_read_bio_PUBKEY(in.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!key) ERR_clear_error();
  return key;
}

// OpenSSL calls this when it needs the password; `user` is the string given along with the
// callback. The returned length marks the end, so no null is written.
int passwordCallback(char* buf, int size, int, void* user) {
  const auto* pw = static_cast<const std::string*>(user);
  int n = static_cast<int>(pw->size());
  if (n > size) n = size;
  pw->copy(buf, static_cast<std::size_t>(n));
  return n;
}

Cert certFromFile(const std::string& file) {
  bool ok = false;
  std::string bytes = readFile(file, ok);
  if (!ok || bytes.empty()) return nullptr;
  Bio in = memory(bytes);
  Cert cert(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
  // Not PEM, so the same bytes are tried as DER.
  if (!cert) {
    ERR_clear_error();
    // d2i_X509 moves the pointer it is given past what it has read, so it gets one of its own.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    cert.reset(d2i_X509(nullptr, &p, static_cast<long>(bytes.size())));
  }
  if (!cert) ERR_clear_error();
  return cert;
}

// A name stored as C=ES, O=Uno, CN=Dos comes out as CN=Dos,O=Uno,C=ES. With the masked flag left
// in, an é would be written as the escape \C3\A9.
std::string nameText(const X509_NAME* name) {
  Bio out(BIO_new(BIO_s_mem()));
  // RFC 2253 order and escaping, but UTF-8 bytes kept as they are.
  X509_NAME_print_ex(out.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  return bioText(out.get());
}

std::string timeText(const ASN1_TIME* t) {
  std::tm tm{};
  // Null is turned away first because ASN1_TIME_to_tm takes it to mean the current time. The
  // fields it fills are in UTC, which the final Z states.
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// `key` and `cert` are optional outputs. True means that the container was opened, not that it
// held both: either may still be null, so the callers test what they asked for.
bool parsePfx(const std::string& pfxFile, const std::string& password, Pkey* key, Cert* cert,
              bool* wrongPassword) {
  // Cleared at once, so an unreadable or malformed file does not leave the flag set; it is raised
  // only when PKCS12_parse refuses the container.
  if (wrongPassword) *wrongPassword = false;
  loadProviders();  // old files need the legacy ciphers
  bool ok = false;
  std::string bytes = readFile(pfxFile, ok);
  if (!ok) return false;
  Bio in = memory(bytes);
  Pkcs12 p12(d2i_PKCS12_bio(in.get(), nullptr));
  if (!p12) return quiet(false);
  EVP_PKEY* k = nullptr;
  X509* c = nullptr;
  STACK_OF(X509)* ca = nullptr;
  if (PKCS12_parse(p12.get(), password.c_str(), &k, &c, &ca) != 1) {
    if (wrongPassword) *wrongPassword = true;
    return quiet(false);
  }
  if (ca) freeCerts(ca);
  // Both objects get an owner even when the caller wants one of them, so that the other is freed
  // here.
  Pkey kk(k);
  Cert cc(c);
  if (key) *key = std::move(kk);
  if (cert) *cert = std::move(cc);
  return true;
}

bool writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// The text belongs to the thread, so it must be asked for on the thread where the call failed.
std::string lastError() { return lastErrorText; }
void setLastError(std::string text) { lastErrorText = std::move(text); }

std::string errorText(unsigned long code) {
  if (code == 0) return {};
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return buf;
}

void loadProviders() {
  // Loading "legacy" alone would hide the default algorithms: load both. They are given
  // back at exit, before OpenSSL's own clean-up (registered while they load) runs.
  struct Providers {
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    Providers() {
      // The legacy provider may not be installed. That is tolerated, and its error is dropped so
      // that it does not turn up as the reason for another failure.
      if (!legacy) ERR_clear_error();
    }
    ~Providers() {
      if (legacy) OSSL_PROVIDER_unload(legacy);
      if (standard) OSSL_PROVIDER_unload(standard);
    }
  };
  // A function's static object is built once, even when several threads arrive together, so
  // callers may call this as often as they like.
  static Providers loaded;
}

std::string base64(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Four characters for every three bytes begun, plus one for the null that EVP_EncodeBlock
  // appends. Five bytes need 4 * 2 + 1 = 9 places, and the resize below then leaves 8.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string fromBase64(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
  // Padding is required: text whose length without white space is not a multiple of four gives an
  // empty result.
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::string out(clean.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock counts the padding as zero bytes. For "QQ==" it reports 3, two are taken off
  // here, and the single byte "A" remains.
  std::size_t fill = 0;
  if (clean.back() == '=') fill = clean[clean.size() - 2] == '=' ? 2 : 1;
  out.resize(static_cast<std::size_t>(n) - fill);
  return out;
}

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The byte is read as unsigned: as a signed char, 0xAF would be negative and index before the
  // start of the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string fromHex(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  // Works in pairs and stops at the first that is not hexadecimal, keeping what came before:
  // "4A4Bzz" gives "JK". A last digit without a partner is ignored, so "4A4" gives "J".
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// The result is the 20 raw bytes of the digest, not hexadecimal text.
std::string sha1(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha1(), nullptr) != 1) return quiet(std::string());
  return std::string(reinterpret_cast<char*>(md), n);
}

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A Latin-1 byte is also its Unicode code point, so two UTF-8 bytes are enough: 0xE9 (é)
      // becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The first byte announces the length of the sequence. A continuation byte with no start
    // before it gets 1, which the next line treats as broken.
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    bool whole = len > 1 && i + len <= text.size();
    for (std::size_t k = 1; whole && k < len; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // Only sequences starting with 0xC2 or 0xC3 fall in U+0080 to U+00FF, the part Latin-1 can
    // hold. For 0xC3 0xA9 this gives (3 << 6) | 0x29 = 0xE9.
    if (whole && len == 2 && c <= 0xC3 && c >= 0xC2) {
      out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
    } else {
      out += '?';
    }
    // A whole character outside Latin-1 is skipped in full and leaves one "?", as the euro sign's
    // three bytes do. A broken sequence advances a single byte, so its remaining bytes are judged
    // again one by one.
    i += whole ? len : 1;
  }
  return out;
}

std::string readPrivateKey(const std::string& file, const std::string& password) {
  bool ok = false;
  std::string bytes = readFile(file, ok);
  if (!ok) return {};
  loadProviders();  // old encrypted keys need the legacy ciphers
  Bio in = memory(bytes);
  auto pw = password;
  Pkey key(PEM_read_bio_PrivateKey(in.get(), nullptr, passwordCallback, &pw));
  if (!key) {
    // The failed PEM attempt is forgotten, so that a final failure reports the reason from the DER
    // attempt.
    ERR_clear_error();
    // The first BIO may already have been read from, so the second attempt starts on a fresh one
    // over the same bytes.
    Bio der = memory(bytes);
    key.reset(d2i_PKCS8PrivateKey_bio(der.get(), nullptr, passwordCallback, &pw));
  }
  return key ? privatePem(key.get()) : quiet(std::string());
}

std::string readPrivateKeyInfo(const std::string& file) { return readPrivateKey(file, ""); }

std::string readPublicKey(const std::string& file) {
  bool ok = false;
  std::string bytes = readFile(file, ok);
  if (!ok) return {};
  // Any public key form (SubjectPublicKeyInfo or PKCS #1, PEM or DER).
  EVP_PKEY* raw = nullptr;
  // The context remembers the address of `raw` and fills it during decoding, which is why a Pkey
  // takes ownership only after success. Naming "RSA" makes keys of other kinds fail.
  std::unique_ptr<OSSL_DECODER_CTX, Deleter<OSSL_DECODER_CTX, OSSL_DECODER_CTX_free>> dctx(
      OSSL_DECODER_CTX_new_for_pkey(&raw, nullptr, nullptr, "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr));
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t len = bytes.size();
  if (!dctx || OSSL_DECODER_from_data(dctx.get(), &data, &len) != 1) return quiet(std::string());
  Pkey key(raw);
  return publicPem(key.get());
}

std::string publicKeyFromCert(const std::string& certFile) {
  Cert cert = certFromFile(certFile);
  if (!cert) return {};
  // X509_get_pubkey gives a reference of its own that must be released, so it goes into a Pkey.
  Pkey key(X509_get_pubkey(cert.get()));
  return key ? publicPem(key.get()) : quiet(std::string());
}

std::string privateKeyFromPfx(const std::string& pfxFile, const std::string& password, bool* wrongPassword) {
  Pkey key;
  // A container that opens but holds no private key also gives an empty result, with
  // `wrongPassword` left false.
  if (!parsePfx(pfxFile, password, &key, nullptr, wrongPassword) || !key) return {};
  return privatePem(key.get());
}

std::string rsaKeyValueXml(const std::string& keyString) {
  // Either half of the key pair will do, since a private key carries the modulus and public
  // exponent too.
  Pkey key = publicFromString(keyString);
  if (!key) key = privateFromString(keyString);
  if (!key) return {};
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  if (EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
      EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
    // If the exponent failed, the modulus may already be allocated and has no owner yet; BN_free
    // accepts null when it is not.
    BN_free(n);
    return quiet(std::string());
  }
  Bignum nn(n), ee(e);
  auto bytes = [](const BIGNUM* b) {
    // The numbers are written big-endian in the fewest whole bytes. The usual exponent 65537 has
    // 17 bits, so it takes 3 bytes, 01 00 01, which is "AQAB" in base64.
    std::string s(static_cast<std::size_t>(BN_num_bytes(b)), '\0');
    BN_bn2bin(b, reinterpret_cast<unsigned char*>(s.data()));
    return s;
  };
  return "<RSAKeyValue><Modulus>" + base64(bytes(n)) + "</Modulus><Exponent>" + base64(bytes(e)) +
         "</Exponent></RSAKeyValue>";
}

int keyBytes(const std::string& keyString) {
  Pkey key = publicFromString(keyString);
  if (!key) key = privateFromString(keyString);
  // The size of the modulus in bytes: 256 for a 2048-bit key, which is also the length of its
  // signatures and encrypted blocks.
  return key ? EVP_PKEY_get_size(key.get()) : 0;
}

std::string signSha1(const std::string& privateKey, std::string_view message) {
  Pkey key = privateFromString(privateKey);
  if (!key) return {};
  std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>> md(EVP_MD_CTX_new());
  // Points to a context that belongs to `md`, so it is used to set the padding but not freed here.
  EVP_PKEY_CTX* pctx = nullptr;
  if (EVP_DigestSignInit(md.get(), &pctx, EVP_sha1(), nullptr, key.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) <= 0)
    return quiet(std::string());
  std::size_t len = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(message.data());
  // The first call, without a buffer, only asks for the greatest length; the second one signs and
  // sets the actual length. The message is passed unhashed, as SHA-1 is applied inside.
  if (EVP_DigestSign(md.get(), nullptr, &len, data, message.size()) != 1) return quiet(std::string());
  std::string out(len, '\0');
  if (EVP_DigestSign(md.get(), reinterpret_cast<unsigned char*>(out.data()), &len, data, message.size()) != 1)
    return quiet(std::string());
  out.resize(len);
  return out;
}

bool verifySha1(const std::string& publicKey, std::string_view message, std::string_view signature) {
  Pkey key = publicFromString(publicKey);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>> md(EVP_MD_CTX_new());
  if (EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return quiet(false);
  int r = EVP_DigestVerify(md.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                           reinterpret_cast<const unsigned char*>(message.data()), message.size());
  // Only 1 means a match; 0 is a wrong signature and a negative value an error. A mismatch may
  // also leave an entry in the queue, which `quiet` removes.
  return quiet(r == 1);
}

namespace {
// One PKCS #1 v1.5 operation: the init and the two-call body of encrypt or decrypt.
using Init = int (*)(EVP_PKEY_CTX*);
using Op = int (*)(EVP_PKEY_CTX*, unsigned char*, std::size_t*, const unsigned char*, std::size_t);
// The caller keeps ownership of `key`; a null one, from PEM that could not be parsed, gives an
// empty result.
std::string pkcs1(EVP_PKEY* key, Init init, Op op, std::string_view input) {
  if (!key) return {};
  Ctx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!ctx || init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    return quiet(std::string());
  std::size_t len = 0;
  const auto* in = reinterpret_cast<const unsigned char*>(input.data());
  // With no output buffer the operation reports an upper bound. When decrypting, the true length
  // is known only after the second call, so `out` is cut to it at the end.
  if (op(ctx.get(), nullptr, &len, in, input.size()) != 1) return quiet(std::string());
  std::string out(len, '\0');
  if (op(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, in, input.size()) != 1)
    return quiet(std::string());
  out.resize(len);
  return out;
}
}  // namespace

std::string encryptPkcs1(const std::string& publicKey, std::string_view message) {
  // The temporary Pkey lives until the whole expression has been evaluated, so the raw pointer is
  // valid throughout pkcs1. This padding takes at least 11 bytes: a 2048-bit key accepts up to 245
  // bytes, and a longer message gives an empty result.
  return pkcs1(publicFromString(publicKey).get(), EVP_PKEY_encrypt_init.pointer(), EVP_PKEY_encrypt.pointer(), message);
}

std::string decryptPkcs1(const std::string& privateKey, std::string_view block) {
  return pkcs1(privateFromString(privateKey).get(), EVP_PKEY_decrypt_init.pointer(), EVP_PKEY_decrypt.pointer(), block);
}

std::string tripleDesCbc(bool encrypt, std::string_view input, std::string_view key, std::string_view iv) {
  // Without padding the cipher accepts only whole blocks of 8 bytes, and the reads of key and IV
  // rely on their exact sizes of 24 and 8.
  if (input.empty() || input.size() % 8 != 0 || key.size() != 24 || iv.size() != 8) return {};
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr,
                                reinterpret_cast<const unsigned char*>(key.data()),
                                reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1)
    return quiet(std::string());
  // With padding off the output is as long as the input, 16 bytes for 16; adding or removing
  // padding is up to the caller. It is set after the init, once the context has its cipher.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  std::string out(input.size() + 8, '\0');
  int n = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                       reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail) != 1)
    return quiet(std::string());
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

bool readCertificate(const std::string& file, Certificate& out) {
  // Emptied first, so a failed read does not leave the fields of an earlier certificate.
  out = {};
  Cert cert = certFromFile(file);
  if (!cert) return false;
  int len = i2d_X509(cert.get(), nullptr);
  if (len <= 0) return quiet(false);
  std::string der(static_cast<std::size_t>(len), '\0');
  // i2d_X509 moves this pointer to the end of what it writes, so a copy is passed and `der` still
  // marks the start. The call above, with null, only measured the length.
  auto* p = reinterpret_cast<unsigned char*>(der.data());
  i2d_X509(cert.get(), &p);
  out.base64Der = base64(der);
  // The serial number can be far longer than a built-in integer, so it is turned into decimal text
  // by way of a BIGNUM.
  if (Bignum bn{ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert.get()), nullptr)}) {
    if (char* dec = BN_bn2dec(bn.get())) {
      out.serial = dec;
      // The text was allocated by OpenSSL and must go back through its own free function.
      OPENSSL_free(dec);
    }
  }
  out.issuer = nameText(X509_get_issuer_name(cert.get()));
  out.subject = nameText(X509_get_subject_name(cert.get()));
  out.notBefore = timeText(X509_get0_notBefore(cert.get()));
  out.notAfter = timeText(X509_get0_notAfter(cert.get()));
  return true;
}

bool certFromPfx(const std::string& derFile, const std::string& pfxFile, const std::string& password) {
  Cert cert;
  // No flag is passed for a wrong password, so here it looks the same as an unreadable file or a
  // container without a certificate: false, and nothing is written.
  if (!parsePfx(pfxFile, password, nullptr, &cert, nullptr) || !cert) return false;
  int len = i2d_X509(cert.get(), nullptr);
  if (len <= 0) return quiet(false);
  std::string der(static_cast<std::size_t>(len), '\0');
  auto* p = reinterpret_cast<unsigned char*>(der.data());
  i2d_X509(cert.get(), &p);
  return writeFile(derFile, der);
}

bool pemFromDer(const std::string& pemFile, const std::string& derFile, const std::string& label, int lineLength) {
  bool ok = false;
  std::string der = readFile(derFile, ok);
  // A line length of zero would keep the loop below from advancing, so it is refused along with
  // negative ones.
  if (!ok || der.empty() || lineLength <= 0) return false;
  std::string b64 = base64(der);
  std::string text = "-----BEGIN " + label + "-----\n";
  // With 100 bytes of DER and a line length of 64, the 136 base64 characters make lines of 64, 64
  // and 8.
  for (std::size_t i = 0; i < b64.size(); i += static_cast<std::size_t>(lineLength))
    text += b64.substr(i, static_cast<std::size_t>(lineLength)) + "\n";
  text += "-----END " + label + "-----\n";
  return writeFile(pemFile, text);
}

std::string utcNowText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  // The same form as timeText, in UTC and with fixed widths, so for four-digit years comparing
  // this text with a certificate's notBefore or notAfter as strings also compares the times.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace platform::pki
