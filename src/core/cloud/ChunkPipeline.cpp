#include "ChunkPipeline.h"

SerialThread &chunkDecoder() {
    static SerialThread thread;
    return thread;
}
