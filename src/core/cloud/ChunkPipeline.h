#pragma once

#include "base/Failure.h"
#include "base/SerialThread.h"
#include "model/RecordJson.h"
#include "store/LocalStoreService.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

// The thread that decodes the chunks of every answer, one after the other; being always the same
// thread, it keeps its JSON parser from one chunk to the next.
SerialThread &chunkDecoder();

// The chunks of one answer on their way to a taker: each is decoded on the decoding thread and
// handed to the taker on a thread of the pipeline's own, in the order they came, while the
// reading thread goes on with the socket. An import's reading, decoding and storing so run side
// by side, and a call of the window's thread never waits behind an import's chunks. At most
// kInFlight chunks are on their way; push() waits for the oldest beyond that, which holds back
// the socket and so the peer: the memory stays that of a few chunks whatever the answer's size.
//
// The taker runs with the reading thread's store lent to it (what it logs goes where the
// reader's would, into its transaction's queue): the reading thread leaves its store alone from
// the first push() until finish() has returned.
template <class Record> class ChunkPipeline {
public:
    using Taker = std::function<void(QList<Record> &)>;
    static constexpr std::size_t kInFlight = 4;

    explicit ChunkPipeline(Taker take) : m_take(std::move(take)), m_lent(LocalStoreService::held()) {}
    ~ChunkPipeline() { finish(); }
    ChunkPipeline(const ChunkPipeline &) = delete;
    ChunkPipeline &operator=(const ChunkPipeline &) = delete;

    // `chunk`: whole records of the list, `offset`: its first byte's place in the answer. Throws
    // the failure of a chunk before, which ends the answer's reading.
    void push(QByteArray chunk, qint64 offset) {
        throwFailure();
        std::future<Decoded> decoded = chunkDecoder().run(
            [this, chunk = std::move(chunk), offset]() mutable { return decode(std::move(chunk), offset); });
        m_pending.push_back(
            m_taker.run([this, decoded = std::move(decoded)]() mutable { return take(decoded.get()); }));
        while (m_pending.size() > kInFlight)
            settleOldest();
        throwFailure();
    }

    // Waits until every chunk pushed is taken (or dropped after a failure); never throws.
    void finish() {
        while (!m_pending.empty())
            settleOldest();
    }

    // After finish(): a chunk that is not a valid list (the answer's fault) or what the taker
    // threw, whichever came first; the chunks after a failure are not taken.
    void throwFailure() const {
        if (m_takeError)
            std::rethrow_exception(m_takeError);
        if (m_decodeError)
            throw Failure(*m_decodeError);
    }
    bool takerFailed() const { return bool(m_takeError); }
    qsizetype count() const { return m_count; }
    // The SQL ids of the records read with U+FFFD in place of text that was not valid Unicode.
    const QList<qint64> &replaced() const { return m_replaced; }

private:
    struct Decoded {
        std::optional<QList<Record>> records; // absent when the chunk is not a valid list
        QString error;
        QList<qsizetype> replaced; // positions of records read with U+FFFD
    };
    struct Outcome {
        qsizetype count = 0;
        std::optional<QString> decodeError;
        std::exception_ptr takeError;
        QList<qint64> replaced;
    };

    // On the decoding thread, one chunk after the other.
    Decoded decode(QByteArray chunk, qint64 offset) {
        Decoded result;
        if (m_failed)
            return result;
        result.records = Record::listFromJson(std::move(chunk), &result.error, &result.replaced,
                                              ListPosition{m_decoded, offset});
        if (result.records)
            m_decoded += result.records->size();
        return result;
    }

    // On the taking thread, one chunk after the other.
    Outcome take(Decoded decoded) {
        Outcome outcome;
        if (m_failed)
            return outcome;
        if (!decoded.records) {
            outcome.decodeError = decoded.error;
            m_failed = true;
            return outcome;
        }
        for (const qsizetype position : std::as_const(decoded.replaced))
            outcome.replaced.append((*decoded.records)[position].externalIntId);
        outcome.count = decoded.records->size();
        const LocalStoreService::Lend lend(m_lent);
        try {
            m_take(*decoded.records);
        } catch (...) {
            outcome.takeError = std::current_exception();
            m_failed = true;
        }
        return outcome;
    }

    void settleOldest() {
        Outcome outcome;
        try {
            outcome = m_pending.front().get();
        } catch (...) { // out of memory while decoding, say
            outcome.takeError = std::current_exception();
            m_failed = true;
        }
        m_pending.pop_front();
        m_count += outcome.count;
        m_replaced += outcome.replaced;
        if (!m_takeError && !m_decodeError) {
            m_takeError = outcome.takeError;
            m_decodeError = outcome.decodeError;
        }
    }

    Taker m_take;
    std::shared_ptr<Store> m_lent;
    SerialThread m_taker;
    std::deque<std::future<Outcome>> m_pending;
    std::atomic<bool> m_failed{false};
    qsizetype m_decoded = 0; // by the decoding thread only
    qsizetype m_count = 0;
    QList<qint64> m_replaced;
    std::optional<QString> m_decodeError;
    std::exception_ptr m_takeError;
};
