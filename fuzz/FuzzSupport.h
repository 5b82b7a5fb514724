#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// What the fuzz targets share: the invariant check, and the cutting of an input into the pieces
// in which a network would deliver it.

// A broken invariant ends the process (a crash to libFuzzer, a failure to the replay test),
// naming the condition; with or without NDEBUG.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: broken invariant: %s\n", __FILE__, __LINE__, #condition);           \
            std::fflush(stderr);                                                                             \
            __builtin_trap();                                                                                \
        }                                                                                                    \
    } while (false)

// The sizes of the pieces, drawn from one byte of the input: its top three bits choose how large
// a piece may be (1 byte to 4 KiB), the rest seed the sequence.
class Pieces {
public:
    explicit Pieces(std::uint8_t seed) : m_state(std::uint32_t(seed) * 2654435761u + 1u) {
        static constexpr std::size_t kLargest[] = {1, 2, 3, 7, 16, 64, 512, 4096};
        m_largest = kLargest[seed >> 5];
    }

    // The size of the next piece, at most `left` (and at least 1 when `left` is not 0).
    std::size_t next(std::size_t left) {
        m_state = m_state * 1103515245u + 12345u;
        const std::size_t size = 1 + (m_state >> 8) % m_largest;
        return size < left ? size : left;
    }

private:
    std::uint32_t m_state;
    std::size_t m_largest;
};
