#include "TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vorna::test {

namespace {

// Deleter that lets unique_ptr release an EVP_PKEY with EVP_PKEY_free instead of delete.
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Every OpenSSL step that can fail goes through here, so a failure surfaces as an exception naming
// the step.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// EVP_EC_gen returns null on failure, which Check turns into a throw.
Key NewKey() {
  Key k(EVP_EC_gen("P-256"));
  Check(k != nullptr, "key");
  return k;
}

// The context is given both issuer and subject, so extension values that refer to either
// certificate resolve correctly; with no config database, values cannot reference config sections.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  // X509_add_ext stores its own copy, so the local extension is freed right after.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial) {
  Cert c(X509_new());
  Check(c != nullptr, "certificate");
  // The version field is zero-based, so 2 means X.509 v3, which is required for the extensions
  // added below.
  X509_set_version(c.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c.get()), serial);
  // Valid from one hour ago until one day from now, so a clock slightly behind still accepts the
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c.get()), 86400);
  X509_set_pubkey(c.get(), key);
  X509_NAME* name = X509_get_subject_name(c.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                             -1, -1, 0);
  // With no issuer the certificate signs itself, so its issuer name equals its own subject.
  X509* signer = issuer ? issuer : c.get();
  X509_set_issuer_name(c.get(), X509_get_subject_name(signer));
  if (!issuer) {
    AddExt(c.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(c.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExt(c.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    // Both the IP and the DNS name are listed, so hostname checks pass whichever one a client
    // connects to.
    AddExt(c.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExt(c.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // For the CA, issuerKey is its own key; for the leaf, it is the CA key.
  Check(X509_sign(c.get(), issuerKey, EVP_sha256()) > 0, "signature");
  return c;
}

// A non-null cert writes that certificate; otherwise it writes the private key unencrypted. The
// file is closed before the result is checked, so a failed write does not leak the handle.
void Write(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  Check(f != nullptr, "file");
  const bool ok = cert ? PEM_write_X509(f, cert) == 1
                       : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  Check(ok, "PEM");
}

}  // namespace

// The CA must be built first because the server certificate needs both its certificate and its
// key. The serials 1 and 2 keep the two certificates distinct. The folder must already exist, and
// mode "w" overwrites existing files.
void MakeTestCertificates(const std::string& folder) {
  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "Vorna test CA", nullptr, caKey.get(), 1);
  Key key = NewKey();
  Cert cert = NewCert(key.get(), "127.0.0.1", ca.get(), caKey.get(), 2);
  Write(folder + "/ca.pem", ca.get(), nullptr);
  Write(folder + "/cert.pem", cert.get(), nullptr);
  Write(folder + "/key.pem", nullptr, key.get());
}

}  // namespace vorna::test
