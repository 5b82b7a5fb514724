/*
 * Turns byte strings into sealed text and back through OpenSSL's AES-256-GCM. Sealing and opening
 * each borrow a context that belongs to the calling thread and stays keyed between calls, so
 * normally only the nonce is set anew. The contexts recognise a cipher by its serial: a thread
 * that alternates between two ciphers gets right results, but sets the key up at each switch. A
 * value that cannot be opened gives an empty answer, while a failure to seal, to draw random bytes
 * or to set up a context throws StoreError.
 */
#include "SecretCipher.h"

#include "StoreError.h"

#include <QString>
#include <atomic>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
constexpr QByteArrayView kPrefix = "v1:";
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

struct ContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// Starts at 1 because 0 means that no key is set. A serial is not used again, so a cipher built at
// the address of a destroyed one is not taken for it.
std::atomic<quint64> nextSerial{1};

// A thread's context for one direction, keyed once for a cipher: an initial load seals hundreds of
// thousands of values, and setting the key up again for each cost more than sealing it.
struct KeyedContext {
    Context context{EVP_CIPHER_CTX_new()};
    quint64 serial = 0; // the cipher whose key it holds; 0 for none

    EVP_CIPHER_CTX *forKey(quint64 cipherSerial, const QByteArray &key, bool encrypt) {
        if (!context)
            throw StoreError(QStringLiteral("the cipher cannot be set up"));
        if (serial != cipherSerial) {
            // Cleared before the key is set up: if that fails, the context counts as keyless and
            // the next call tries again.
            serial = 0;
            const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
            if (EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, keyBytes, nullptr,
                                  encrypt ? 1 : 0) != 1)
                throw StoreError(QStringLiteral("the cipher cannot be set up"));
            serial = cipherSerial;
        }
        return context.get();
    }
};

// Sealing and opening have separate contexts because forKey compares only the serial, not the
// direction.
KeyedContext &sealing() {
    thread_local KeyedContext context;
    return context;
}

KeyedContext &opening() {
    thread_local KeyedContext context;
    return context;
}

// Fresh nonces from the system's random generator, drawn a few thousand bytes at a time: asking it
// for 12 bytes per value cost as much as the sealing itself.
void drawNonce(unsigned char *nonce) {
    // Rounded down to whole nonces: 4096 / 12 is 341, so the pool has 4092 bytes and `used` lands
    // exactly on kBatch after the 341st.
    constexpr int kBatch = 4096 / kNonceSize * kNonceSize;
    thread_local unsigned char pool[kBatch];
    // Starts as used up, so a thread's first call fills the pool. A failed draw leaves it so, and
    // old bytes are not handed out again; GCM must not see a nonce twice under one key.
    thread_local int used = kBatch;
    if (used == kBatch) {
        if (RAND_bytes(pool, kBatch) != 1)
            throw StoreError(QStringLiteral("no random nonce could be made"));
        used = 0;
    }
    std::memcpy(nonce, pool + used, kNonceSize);
    used += kNonceSize;
}

const unsigned char *bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char *>(view.data());
}
} // namespace

SecretCipher::SecretCipher(QByteArray key) : m_key(std::move(key)), m_serial(nextSerial++) {
    if (m_key.size() != kKeySize)
        throw StoreError(QStringLiteral("the data key has a wrong size"));
}

SecretCipher::~SecretCipher() {
    m_key.fill('\0');
}

QByteArray SecretCipher::newKey() {
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), int(key.size())) != 1)
        throw StoreError(QStringLiteral("no random data key could be made"));
    return key;
}

bool SecretCipher::isSealed(QByteArrayView value) {
    return value.startsWith(kPrefix);
}

QByteArray SecretCipher::seal(QByteArrayView plain, QByteArrayView context) const {
    // Nonce, ciphertext, tag. GCM ciphertext is as long as the clear text, so 10 clear bytes make
    // 12 + 10 + 16 = 38 raw bytes, or 52 characters of base64 after the prefix.
    QByteArray raw(kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(raw.data());
    drawNonce(out);
    EVP_CIPHER_CTX *cipher = sealing().forKey(m_serial, m_key, true);
    int length = 0;
    int finalLength = 0;
    // The order is fixed: the nonce (null cipher and key keep those forKey set), then the context,
    // which has no output because it is authenticated but not stored, then the text, and the tag
    // only after the final step.
    const bool done =
        EVP_EncryptInit_ex(cipher, nullptr, nullptr, nullptr, out) == 1 &&
        EVP_EncryptUpdate(cipher, nullptr, &length, bytes(context), int(context.size())) == 1 &&
        EVP_EncryptUpdate(cipher, out + kNonceSize, &length, bytes(plain), int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(cipher, out + kNonceSize + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, kTagSize, out + kNonceSize + plain.size()) == 1;
    if (!done)
        throw StoreError(QStringLiteral("a secret cannot be sealed"));
    return kPrefix.toByteArray() + raw.toBase64();
}

std::optional<QByteArray> SecretCipher::open(QByteArrayView sealed, QByteArrayView context) const {
    if (!isSealed(sealed))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.sliced(kPrefix.size()).toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Fewer than 28 bytes would make cipherSize negative. Exactly 28 is a sealed empty text, which
    // opens to an empty array, not to nothing.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray &raw = decoded.decoded;
    const auto *in = bytes(raw);
    const int cipherSize = int(raw.size()) - kNonceSize - kTagSize;
    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    EVP_CIPHER_CTX *cipher = opening().forKey(m_serial, m_key, false);
    int length = 0;
    int finalLength = 0;
    // The tag is set before the last step, which refuses the value when it does not match.
    const bool opened =
        EVP_DecryptInit_ex(cipher, nullptr, nullptr, nullptr, in) == 1 &&
        EVP_DecryptUpdate(cipher, nullptr, &length, bytes(context), int(context.size())) == 1 &&
        EVP_DecryptUpdate(cipher, out, &length, in + kNonceSize, cipherSize) == 1 &&
        EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, kTagSize,
                            const_cast<unsigned char *>(in + kNonceSize + cipherSize)) == 1 &&
        EVP_DecryptFinal_ex(cipher, out + length, &finalLength) == 1;
    // By now `plain` may hold bytes whose tag did not match, so it is dropped here and must not be
    // used earlier.
    if (!opened)
        return std::nullopt;
    return plain;
}
