// JsonArrayChunks fed a list in pieces, its chunks decoded into records the way a list is
// imported (chunk after chunk, each placed by its ListPosition, stopping at the first failure),
// against the same text decoded whole.
//
// Input: [chunk] [pieces] [record] JSON text...
//   chunk: the chunk size, 1 to 64 bytes (192 and above: 1 MiB, the size of an import);
//   pieces: the seed of the piece sizes (FuzzSupport.h); record: bit 0 picks AdminStatistics
//   (lists of integers) over AdminCompany (texts, numbers of each width, booleans, dates).

#include "FuzzSupport.h"

#include "model/AdminCompany.h"
#include "model/AdminStatistics.h"
#include "model/JsonArrayChunks.h"

#include <simdjson.h>

#include <vector>

namespace {

struct Chunk {
    QByteArray text;
    qint64 offset;
};

struct Decoded {
    bool ok = false;
    QByteArray records; // as JSON, to compare
    QList<qsizetype> replaced;
};

bool isInserted(char c) {
    return c == '[' || c == ']' || c == ' ';
}

// Every byte of a chunk stands where its offset says in the whole text, but for the brackets
// the chunks are framed with and the blanks put back before a text that is no array.
void checkPlaces(const std::vector<Chunk> &chunks, const QByteArray &text) {
    for (const Chunk &chunk : chunks) {
        for (qsizetype p = 0; p < chunk.text.size(); ++p) {
            if (isInserted(chunk.text[p]))
                continue;
            const qint64 at = chunk.offset + p;
            FUZZ_CHECK(at >= 0 && at < text.size());
            FUZZ_CHECK(text[qsizetype(at)] == chunk.text[p]);
        }
    }
}

template <class R> Decoded decodeWhole(const QByteArray &text) {
    Decoded out;
    QString error;
    const std::optional<QList<R>> records = RecordJson::listFromJson<R>(text, &error, &out.replaced);
    out.ok = records.has_value();
    FUZZ_CHECK(out.ok == error.isEmpty());
    if (records)
        out.records = RecordJson::listToJson(*records);
    return out;
}

template <class R> Decoded decodeChunks(std::vector<Chunk> chunks) {
    Decoded out;
    QList<R> all;
    for (Chunk &chunk : chunks) {
        QString error;
        QList<qsizetype> replaced;
        const ListPosition position{all.size(), chunk.offset};
        std::optional<QList<R>> records =
            RecordJson::listFromJson<R>(std::move(chunk.text), &error, &replaced, position);
        FUZZ_CHECK(records.has_value() == error.isEmpty());
        if (!records)
            return out;
        for (const qsizetype at : std::as_const(replaced)) {
            FUZZ_CHECK(at >= 0 && at < records->size());
            out.replaced.append(all.size() + at);
        }
        all += *records;
    }
    out.ok = true;
    out.records = RecordJson::listToJson(all);
    return out;
}

bool isValidJson(const QByteArray &text) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    return parser.parse(text.constData(), size_t(text.size())).get(root) == simdjson::SUCCESS;
}

template <class R> void compare(const std::vector<Chunk> &chunks, const QByteArray &text) {
    const Decoded cut = decodeChunks<R>(chunks);
    const Decoded whole = decodeWhole<R>(text);
    // A valid list reads the same in chunks as whole. Cutting never makes a text acceptable that
    // is refused whole (nor changes what it reads to).
    if (isValidJson(text))
        FUZZ_CHECK(cut.ok == whole.ok);
    if (cut.ok) {
        FUZZ_CHECK(whole.ok);
        FUZZ_CHECK(cut.records == whole.records);
        FUZZ_CHECK(cut.replaced == whole.replaced);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3)
        return 0;
    const qsizetype chunkBytes = data[0] >= 192 ? qsizetype(1) << 20 : 1 + data[0] % 64;
    Pieces pieces(data[1]);
    const bool statistics = data[2] & 1;
    const QByteArray text(reinterpret_cast<const char *>(data) + 3, qsizetype(size - 3));

    std::vector<Chunk> chunks;
    JsonArrayChunks chunker(chunkBytes, [&chunks](QByteArray chunk, qint64 offset) {
        chunks.push_back({chunk, offset});
    });
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype n = qsizetype(pieces.next(size_t(text.size() - at)));
        chunker.append(QByteArrayView(text).sliced(at, n));
        at += n;
    }
    chunker.finish();

    checkPlaces(chunks, text);
    // Chunks end on a whole element: all but the last two (the array's end, then what follows it)
    // are cut at a separator past the chunk size.
    for (size_t i = 0; i + 2 < chunks.size(); ++i)
        FUZZ_CHECK(chunks[i].text.size() > chunkBytes && chunks[i].text.endsWith(']'));

    if (statistics)
        compare<AdminStatistics>(chunks, text);
    else
        compare<AdminCompany>(chunks, text);
    return 0;
}
