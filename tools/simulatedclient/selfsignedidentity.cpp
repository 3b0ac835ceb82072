#include "tools/simulatedclient/selfsignedidentity.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

template<typename T, void (*Free)(T *)>
struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using BigNumPtr = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

constexpr long validSeconds = 30L * 24 * 3600;

bool setRandomSerial(X509 *certificate)
{
    BigNumPtr serial(BN_new());
    return serial && BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY)
        && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate));
}

bool addLoopbackName(X509 *certificate)
{
    X509_NAME *name = X509_get_subject_name(certificate);
    const auto *commonName = reinterpret_cast<const unsigned char *>("127.0.0.1");
    if (!X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0)
        || !X509_set_issuer_name(certificate, name))
        return false;

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    ExtensionPtr altName(X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1"));
    return altName && X509_add_ext(certificate, altName.get(), -1);
}

X509Ptr makeCertificate(EVP_PKEY *key)
{
    X509Ptr certificate(X509_new());
    if (!certificate || !X509_set_version(certificate.get(), 2) || !setRandomSerial(certificate.get())
        || !X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600)
        || !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), validSeconds)
        || !X509_set_pubkey(certificate.get(), key) || !addLoopbackName(certificate.get())
        || !X509_sign(certificate.get(), key, EVP_sha256()))
        return nullptr;
    return certificate;
}

QByteArray bioContents(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

} // namespace

SelfSignedIdentity SelfSignedIdentity::generate()
{
    PKeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        return SelfSignedIdentity();
    X509Ptr certificate = makeCertificate(key.get());
    BioPtr certificatePem(BIO_new(BIO_s_mem()));
    BioPtr keyPem(BIO_new(BIO_s_mem()));
    if (!certificate || !certificatePem || !keyPem || !PEM_write_bio_X509(certificatePem.get(), certificate.get())
        || !PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        return SelfSignedIdentity();

    SelfSignedIdentity identity;
    identity.certificate = QSslCertificate(bioContents(certificatePem.get()), QSsl::Pem);
    identity.key = QSslKey(bioContents(keyPem.get()), QSsl::Ec, QSsl::Pem);
    return identity;
}
