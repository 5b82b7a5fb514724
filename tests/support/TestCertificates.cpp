/*
 * Makes two self-signed authorities in memory, signs one server certificate per Kind with one of
 * them, and writes the results as PEM. The constructor does all the work: authority keys first,
 * then the authorities, then the rows of a table that gives each server certificate its names,
 * validity and issuer. Only the first authority's certificate reaches the disk, so a client given
 * authorityFile() finds no issuer there for the untrusted kind. A failed step returns early and
 * leaves ok() false.
 */
#include "TestCertificates.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long kDay = 24 * 3600;

const char *name(TestCertificates::Kind kind) {
    switch (kind) {
    case TestCertificates::Kind::good:
        return "good";
    case TestCertificates::Kind::wrongHost:
        return "wrong-host";
    case TestCertificates::Kind::expired:
        return "expired";
    case TestCertificates::Kind::untrusted:
        return "untrusted";
    }
    return "";
}

Key newKey() {
    return Key(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

bool addExtension(X509 *certificate, X509V3_CTX *context, int nid, const char *value) {
    // The context supplies what the value text refers to: "hash" takes the subject's public key
    // and "keyid:always" the issuer's key identifier.
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `key`, signed by `issuerKey` (with `issuer`'s name; itself when null).
Certificate makeCertificate(EVP_PKEY *key, const char *commonName, const char *altNames, long fromSeconds,
                            long untilSeconds, X509 *issuer, EVP_PKEY *issuerKey, long serial) {
    Certificate certificate(X509_new(), X509_free);
    X509 *x = certificate.get();
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    X509_gmtime_adj(X509_getm_notBefore(x), fromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(x), untilSeconds);
    X509_set_pubkey(x, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    // A self-signed certificate copies its own subject, so the subject must be filled in before
    // this.
    X509_set_issuer_name(x, X509_get_subject_name(issuer ? issuer : x));
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer ? issuer : x, x, nullptr, nullptr, 0);
    // Needs the public key set above, and gives an authority the identifier its server
    // certificates refer to.
    bool ok = addExtension(x, &context, NID_subject_key_identifier, "hash");
    if (issuer) {
        ok = ok && addExtension(x, &context, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(x, &context, NID_authority_key_identifier, "keyid:always") &&
             addExtension(x, &context, NID_key_usage, "critical,digitalSignature") &&
             addExtension(x, &context, NID_ext_key_usage, "serverAuth") &&
             addExtension(x, &context, NID_subject_alt_name, altNames);
    } else {
        ok = ok && addExtension(x, &context, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(x, &context, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // The signature covers everything set so far, so it comes last; a failed extension yields a
    // null certificate.
    if (!ok || X509_sign(x, issuerKey, EVP_sha256()) == 0)
        certificate.reset();
    return certificate;
}

bool writePem(const QString &path, X509 *certificate, EVP_PKEY *key) {
    BIO *bio = BIO_new(BIO_s_mem());
    // Callers pass either a certificate or a key, with null for the other; the key is written
    // without a passphrase.
    const bool written = certificate
                             ? PEM_write_bio_X509(bio, certificate) == 1
                             : PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QFile file(path);
    const bool saved = written && file.open(QIODevice::WriteOnly) && file.write(data, size) == size;
    // The data pointer leads into the BIO's own buffer, so the BIO is freed only after the write.
    BIO_free(bio);
    return saved;
}
} // namespace

TestCertificates::TestCertificates(const QString &directory) : m_directory(directory) {
    const Key authorityKey = newKey();
    const Key strangerKey = newKey();
    if (!authorityKey || !strangerKey)
        return;
    const Certificate authority = makeCertificate(authorityKey.get(), "Orvane Test Authority", nullptr, -kDay,
                                                  30 * kDay, nullptr, authorityKey.get(), 1);
    const Certificate stranger = makeCertificate(strangerKey.get(), "Orvane Stranger Authority", nullptr,
                                                 -kDay, 30 * kDay, nullptr, strangerKey.get(), 2);
    if (!authority || !stranger || !writePem(authorityFile(), authority.get(), nullptr))
        return;
    struct Plan {
        Kind kind;
        const char *altNames;
        long from;
        long until;
        X509 *issuer;
        EVP_PKEY *issuerKey;
    };
    // Times are offsets from now in seconds: expired runs from -259200 to -86400, so it ended a
    // day ago, while the others began a day ago and last 30 more days.
    const Plan plans[] = {
        {Kind::good, "DNS:localhost,DNS:cloud.example.test,IP:127.0.0.1", -kDay, 30 * kDay, authority.get(),
         authorityKey.get()},
        {Kind::wrongHost, "DNS:elsewhere.example", -kDay, 30 * kDay, authority.get(), authorityKey.get()},
        {Kind::expired, "DNS:localhost,IP:127.0.0.1", -3 * kDay, -kDay, authority.get(), authorityKey.get()},
        {Kind::untrusted, "DNS:localhost,IP:127.0.0.1", -kDay, 30 * kDay, stranger.get(), strangerKey.get()},
    };
    // Incremented before use, so the four certificates get 11 to 14, apart from the authorities' 1
    // and 2.
    long serial = 10;
    for (const Plan &plan : plans) {
        const Key key = newKey();
        const Certificate certificate =
            key ? makeCertificate(key.get(), "localhost", plan.altNames, plan.from, plan.until, plan.issuer,
                                  plan.issuerKey, ++serial)
                : Certificate(nullptr, X509_free);
        const Files files = server(plan.kind);
        if (!certificate || !writePem(files.certificate, certificate.get(), nullptr) ||
            !writePem(files.key, nullptr, key.get()))
            return;
    }
    m_ok = true;
}

// Kind::wrongHost gives wrong-host.pem and wrong-host-key.pem; the constructor writes to these
// same paths, and nothing here checks that the files exist.
TestCertificates::Files TestCertificates::server(Kind kind) const {
    const QString base = m_directory + QLatin1Char('/') + QLatin1String(name(kind));
    return {base + QStringLiteral(".pem"), base + QStringLiteral("-key.pem")};
}
