#ifndef SELFSIGNEDIDENTITY_H
#define SELFSIGNEDIDENTITY_H

#include <QSslCertificate>
#include <QSslKey>

// A server identity made on the spot: a fresh EC P-256 key and a
// certificate for 127.0.0.1 signed with it. Nothing is written to disk.
struct SelfSignedIdentity
{
    QSslCertificate certificate;
    QSslKey key;

    bool isNull() const { return certificate.isNull() || key.isNull(); }

    // A null identity when OpenSSL fails.
    static SelfSignedIdentity generate();
};

#endif
