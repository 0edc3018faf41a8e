#include "solution_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// For the compressor's size estimate (exported by the shared library as well).
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "durable_file.h"
#include "natives/errors.h"

namespace natives {

// Byte layout, all integers little-endian:
//
//   offset  size  field
//        0     8  magic "QNTRSOL\x1a"
//        8     4  format version (4; files of versions 1 to 3 are read as well)
//       12     4  quantization levels L (kSolutionLevels, 255)
//       16     8  configuration JSON size C
//       24     8  payload size before compression R
//       32     8  payload size after compression P
//       40     8  exploitability (IEEE double, fraction of the starting pot)
//       48     8  iterations
//       56     4  CRC-32 of the configuration JSON
//       60     4  CRC-32 of the compressed payload
//       64     4  CRC-32 of bytes 0..63
//       68     4  zero
//       72     C  configuration JSON (UTF-8)
//     72+C    24  version 3 and later: the figures section's sizes before (F) and after (G) compression (8
//     bytes
//                 each), the CRC-32 of its G bytes, zero (4 bytes each)
//     96+C     G  version 3 and later: the figures section, one zstd frame (nothing when F is 0)
//   then       P  payload, one zstd frame; the file ends right after it
//
// The figures section holds what the reader of a file wants before its strategies (solution_io.cpp
// writes the results of the first nodes there); its bytes are the writer's, this layer only carries them.
// SolutionFileWriter writes the bytes in file order but for the header, which holds the payload's sizes
// and checksum: zeros stand in for it until the payload has been written.
//
// The payload before compression:
//
//   u64 block count B
//   B times: u32 actions A, u32 hands H
//   B times: u8 implied action i, the empty-hand bitmap (ceil(H / 8) bytes,
//            bit h set when hand h's column is all 0), then for each action
//            a != i, in action order, the H quantized probabilities q[a][h],
//            one byte each.
//
// A column that is not empty holds L * its probabilities (L = kSolutionLevels,
// 255) rounded to whole numbers that add up to exactly L (the largest
// remainders get the rounding up), so every probability is within 1/L of the
// original. The implied action's count is L minus the stored ones; it is the
// action with the largest total probability at the node, so the stored rows
// are the rarer actions, mostly zeros. Keeping one action's probabilities for
// all hands together gives zstd long runs of equal bytes. In version 2 the
// hands of a river block come in their strength order on the board, so that
// neighbours play alike and the runs grow longer (a seventh smaller files on
// the headline flop spot); the codec itself does not depend on the order.
//
// The choice of L: solver strategies at the usual targets are noisy in their
// last digits, and that noise is what the compressed size is made of. On the
// headline flop spot at 0.3 % exploitability, L = 255 gives files of 1/12.8 of
// the float32 strategies, L = 127 1/15.0 and L = 100 1/16.0; the players' root
// EVs stay within 0.002 % of the pot in all three, but single hands' EVs at
// deeper nodes move by up to about 1 % of the pot with L = 127 or 100 (small
// probabilities of bad actions round to a full step), against about 0.2 % with
// L = 255. (Those sizes are of version 1 files from the paper's DCFR
// parameters; with gamma 3, whose average strategy is smoother, and the
// strength order of version 2, L = 255 gave 1/17.2, with gamma 4 1/15.9 to
// 1/16.6, and with gamma 5 it gives 1/17.1.)
namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'N', 'T', 'R', 'S', 'O', 'L', '\x1a'};
constexpr std::size_t kHeaderSize = 72;
constexpr std::size_t kFiguresPrefixSize = 24;
constexpr std::uint32_t kFirstVersionWithFigures = 3;
constexpr int kLevels = kSolutionLevels;
constexpr int kCompressionLevel = 12;
constexpr std::uint32_t kMaxBlockActions = 256;  // the implied action's index is one byte

// CRC-32 (the polynomial of zip and PNG) by slicing-by-8: table k gives the CRC of a byte followed by k
// zero bytes, so eight bytes are folded in per step with eight independent lookups instead of a chain of
// eight dependent ones.
constexpr std::array<std::array<std::uint32_t, 256>, 8> makeCrcTables() {
    std::array<std::array<std::uint32_t, 256>, 8> tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        for (int k = 1; k < 8; ++k)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    }
    return tables;
}

constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = makeCrcTables();

// The running CRC-32 of bytes that come in pieces: start from 0, feed every piece in order.
std::uint32_t crc32Continue(std::uint32_t crc, std::string_view bytes) {
    const auto& t = kCrcTables;
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const auto byte = [&](std::size_t k) {
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + k]));
        };
        const std::uint32_t low = c ^ (byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
            t[3][byte(4)] ^ t[2][byte(5)] ^ t[1][byte(6)] ^ t[0][byte(7)];
    }
    for (; i < bytes.size(); ++i) c = t[0][(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t crc32(std::string_view bytes) {
    return crc32Continue(0, bytes);
}

// The checksum test. A fuzzing build lets every checksum pass, so that the fuzzer reaches the checks
// and the decoder behind them instead of stopping at a CRC it cannot forge.
bool checksumMatches(std::string_view bytes, std::uint64_t recorded) {
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    (void)bytes;
    (void)recorded;
    return true;
#else
    return crc32(bytes) == recorded;
#endif
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

std::uint64_t getLE(std::string_view bytes, std::size_t offset, int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= std::uint64_t{static_cast<std::uint8_t>(bytes[offset + i])} << (8 * i);
    return v;
}

// Bounds-checked reading of the decompressed payload.
class PayloadReader {
  public:
    PayloadReader(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    std::uint64_t take(int size) {
        need(size);
        const std::uint64_t v = getLE(bytes_, pos_, size);
        pos_ += size;
        return v;
    }
    std::string_view takeBytes(std::uint64_t size) {
        need(size);
        const std::string_view view = bytes_.substr(pos_, size);
        pos_ += size;
        return view;
    }
    std::uint64_t remaining() const { return bytes_.size() - pos_; }
    void need(std::uint64_t size) const {
        if (size > remaining()) throw SolverError("corrupt solution file: " + name_ + " (payload too short)");
    }

  private:
    std::string_view bytes_;
    const std::string& name_;
    std::size_t pos_ = 0;
};

// One decision node's average strategy: strategy[a * hands + h].
struct StrategyView {
    std::uint32_t actions;
    std::uint32_t hands;
    const float* strategy;
};

// The action with the largest total probability (among the first 256, so
// that its index fits in a byte): its probabilities are not stored but
// implied (1 minus the others).
std::uint32_t impliedAction(const StrategyView& block) {
    std::uint32_t best = 0;
    double bestTotal = -1;
    for (std::uint32_t a = 0; a < std::min<std::uint32_t>(block.actions, 256); ++a) {
        double total = 0;
        for (std::uint32_t h = 0; h < block.hands; ++h)
            total += block.strategy[std::size_t{a} * block.hands + h];
        if (total > bestTotal) {
            bestTotal = total;
            best = a;
        }
    }
    return best;
}

}  // namespace

// Row by row, so that the loops over the hands vectorize; per hand the same operations in the same order
// as one column at a time.
void BlockLevels::compute(const float* strategy, std::uint32_t actions, std::uint32_t hands) {
    const std::size_t size = std::size_t{actions} * hands;
    scaled_.resize(size);
    counts_.resize(size);
    sums_.assign(hands, 0.0);
    left_.assign(hands, kLevels);
    hands_ = hands;
    // Distinct arrays: __restrict lets the compiler vectorize the loops over the hands.
    double* __restrict sums = sums_.data();
    int* __restrict left = left_.data();
    for (std::uint32_t a = 0; a < actions; ++a) {
        const float* __restrict from = strategy + std::size_t{a} * hands;
        double* __restrict to = scaled_.data() + std::size_t{a} * hands;
        for (std::uint32_t h = 0; h < hands; ++h) {
            // Finite and positive, else 0 (NaN fails the first comparison, infinity the second).
            float v = from[h];
            v = v > 0 ? v : 0.0f;
            v = v <= std::numeric_limits<float>::max() ? v : 0.0f;
            const auto x = static_cast<double>(v);
            to[h] = x;
            sums[h] += x;
        }
    }
    // An empty column divides its zeros by 1, so that no lane of the vectorized loop divides by 0.
    divisors_.resize(hands);
    for (std::uint32_t h = 0; h < hands; ++h) divisors_[h] = sums[h] > 0 ? sums[h] : 1.0;
    const double* __restrict divisors = divisors_.data();
    for (std::uint32_t a = 0; a < actions; ++a) {
        double* __restrict scaled = scaled_.data() + std::size_t{a} * hands;
        int* __restrict counts = counts_.data() + std::size_t{a} * hands;
        for (std::uint32_t h = 0; h < hands; ++h) {
            const double x = scaled[h] / divisors[h] * kLevels;
            // x is in [0, kLevels]: truncation is the floor.
            const auto whole = static_cast<int>(x);
            scaled[h] = x;
            counts[h] = whole;
            left[h] -= whole;
        }
    }
    // Hand the units that flooring lost to the largest remainders.
    for (std::uint32_t h = 0; h < hands; ++h) {
        if (!(sums_[h] > 0)) continue;
        for (; left_[h] > 0; --left_[h]) {
            std::uint32_t best = 0;
            double bestRemainder = -1;
            for (std::uint32_t a = 0; a < actions; ++a) {
                const std::size_t i = std::size_t{a} * hands + h;
                const double remainder = scaled_[i] - counts_[i];
                if (remainder > bestRemainder) {
                    bestRemainder = remainder;
                    best = a;
                }
            }
            const std::size_t i = std::size_t{best} * hands + h;
            ++counts_[i];
            scaled_[i] = counts_[i];  // its remainder is used up
        }
    }
}

namespace {

// Compresses head followed by body into one zstd frame.
std::string compress(std::string_view head, std::string_view body) {
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    const auto check = [](std::size_t result) {
        if (ZSTD_isError(result)) {
            throw SolverError(std::string("cannot compress solution: ") + ZSTD_getErrorName(result));
        }
        return result;
    };
    if (!context) throw SolverError("cannot compress solution: out of memory");
    check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kCompressionLevel));
    check(ZSTD_CCtx_setPledgedSrcSize(context.get(), head.size() + body.size()));
    std::string out(ZSTD_compressBound(head.size() + body.size()), '\0');
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    ZSTD_inBuffer first{head.data(), head.size(), 0};
    while (first.pos < first.size)
        check(ZSTD_compressStream2(context.get(), &output, &first, ZSTD_e_continue));
    ZSTD_inBuffer second{body.data(), body.size(), 0};
    while (check(ZSTD_compressStream2(context.get(), &output, &second, ZSTD_e_end)) != 0) {
    }
    out.resize(output.pos);
    return out;
}

std::unique_ptr<char[]> allocate(std::uint64_t size, const std::string& name) {
    try {
        return std::unique_ptr<char[]>(new char[size]);
    } catch (const std::bad_alloc&) {
        throw SolverError("cannot decompress solution file: " + name + " (out of memory)");
    }
}

// Decompresses one frame, never producing more than `expected` bytes. A frame that records its size as
// the expected one, within a plausible ratio, is decoded in one call straight into a buffer of that size
// (not zeroed first); any other is decoded in chunks that stop as soon as it passes the expected size.
RawBytes decompress(std::string_view compressed, std::uint64_t expected, const std::string& name) {
    const auto corrupt = [&](const std::string& why) {
        return SolverError("corrupt solution file: " + name + " (" + why + ")");
    };
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!context) throw SolverError("cannot decompress solution file: " + name);
    const bool plausible = expected <= std::uint64_t{compressed.size()} * 256 + (1 << 20);
    if (plausible && ZSTD_getFrameContentSize(compressed.data(), compressed.size()) == expected &&
        ZSTD_findFrameCompressedSize(compressed.data(), compressed.size()) == compressed.size()) {
        RawBytes out{allocate(expected, name), expected};
        const std::size_t done = ZSTD_decompressDCtx(context.get(), out.data.get(), expected,
                                                     compressed.data(), compressed.size());
        if (ZSTD_isError(done)) throw corrupt(ZSTD_getErrorName(done));
        if (done != expected) throw corrupt("payload size differs from the recorded one");
        return out;
    }
    std::string out;
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    std::size_t status = 1;
    while (status != 0) {
        const std::size_t chunk = ZSTD_DStreamOutSize();
        const std::size_t done = out.size();
        if (done > expected) throw corrupt("payload larger than recorded");
        out.resize(done + std::min<std::uint64_t>(chunk, expected - done + 1));
        ZSTD_outBuffer buffer{out.data(), out.size(), done};
        status = ZSTD_decompressStream(context.get(), &buffer, &in);
        if (ZSTD_isError(status)) throw corrupt(ZSTD_getErrorName(status));
        out.resize(buffer.pos);
        if (status != 0 && in.pos == in.size && buffer.pos < buffer.size) throw corrupt("payload ends early");
    }
    if (in.pos != in.size) throw corrupt("data after the payload");
    if (out.size() != expected) throw corrupt("payload size differs from the recorded one");
    RawBytes bytes{allocate(out.size(), name), out.size()};
    std::copy(out.begin(), out.end(), bytes.data.get());
    return bytes;
}

struct Header {
    std::uint64_t configSize = 0;
    std::uint64_t figuresRawSize = 0;
    std::uint64_t figuresSize = 0;  // compressed
    std::uint32_t figuresCrc = 0;
    std::uint64_t payloadAt = 0;
    std::uint64_t rawSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t version = 0;
    double exploitability = 0;
    std::uint64_t iterations = 0;
    std::uint32_t configCrc = 0;
    std::uint32_t payloadCrc = 0;
};

// Checks magic, version, header checksum and the file size; then the
// configuration's checksum.
Header readHeader(std::string_view bytes, const std::string& name) {
    const std::size_t magicPart = std::min(bytes.size(), kMagic.size());
    // An empty file (its mapping has no address) is too short, not foreign.
    if (magicPart > 0 && std::memcmp(bytes.data(), kMagic.data(), magicPart) != 0) {
        throw SolverError("not a solution file: " + name);
    }
    if (bytes.size() < kHeaderSize) throw SolverError("truncated solution file: " + name);
    const auto version = static_cast<std::uint32_t>(getLE(bytes, 8, 4));
    if (version < kOldestSolutionFormatVersion || version > kSolutionFormatVersion) {
        throw SolverError("unsupported solution file version " + std::to_string(version) + ": " + name);
    }
    if (!checksumMatches(bytes.substr(0, 64), getLE(bytes, 64, 4))) {
        throw SolverError("corrupt solution file: " + name + " (header checksum mismatch)");
    }
    Header h;
    h.version = version;
    h.configSize = getLE(bytes, 16, 8);
    h.rawSize = getLE(bytes, 24, 8);
    h.compressedSize = getLE(bytes, 32, 8);
    h.exploitability = std::bit_cast<double>(getLE(bytes, 40, 8));
    h.iterations = getLE(bytes, 48, 8);
    h.configCrc = static_cast<std::uint32_t>(getLE(bytes, 56, 4));
    h.payloadCrc = static_cast<std::uint32_t>(getLE(bytes, 60, 4));
    if (getLE(bytes, 12, 4) != kLevels || getLE(bytes, 68, 4) != 0) {
        throw SolverError("corrupt solution file: " + name + " (unknown header fields)");
    }
    std::uint64_t body = bytes.size() - kHeaderSize;
    if (h.configSize > body) throw SolverError("truncated solution file: " + name);
    body -= h.configSize;
    h.payloadAt = kHeaderSize + h.configSize;
    if (version >= kFirstVersionWithFigures) {
        if (body < kFiguresPrefixSize) throw SolverError("truncated solution file: " + name);
        h.figuresRawSize = getLE(bytes, h.payloadAt, 8);
        h.figuresSize = getLE(bytes, h.payloadAt + 8, 8);
        h.figuresCrc = static_cast<std::uint32_t>(getLE(bytes, h.payloadAt + 16, 4));
        if (getLE(bytes, h.payloadAt + 20, 4) != 0) {
            throw SolverError("corrupt solution file: " + name + " (unknown header fields)");
        }
        body -= kFiguresPrefixSize;
        if (h.figuresSize > body) throw SolverError("truncated solution file: " + name);
        body -= h.figuresSize;
        h.payloadAt += kFiguresPrefixSize + h.figuresSize;
    }
    if (h.compressedSize > body) throw SolverError("truncated solution file: " + name);
    if (h.compressedSize != body) {
        throw SolverError("corrupt solution file: " + name + " (data after the payload)");
    }
    return h;
}

std::string checkedConfig(std::string_view bytes, const Header& h, const std::string& name) {
    const std::string_view config = bytes.substr(kHeaderSize, h.configSize);
    if (!checksumMatches(config, h.configCrc)) {
        throw SolverError("corrupt solution file: " + name + " (configuration checksum mismatch)");
    }
    return std::string(config);
}

std::string checkedFigures(std::string_view bytes, const Header& h, const std::string& name) {
    const std::string_view figures = bytes.substr(h.payloadAt - h.figuresSize, h.figuresSize);
    if (!checksumMatches(figures, h.figuresCrc)) {
        throw SolverError("corrupt solution file: " + name + " (figures checksum mismatch)");
    }
    if (h.figuresRawSize == 0) {
        if (!figures.empty()) throw SolverError("corrupt solution file: " + name + " (figures size)");
        return {};
    }
    return std::string(decompress(figures, h.figuresRawSize, name).view());
}

std::string_view checkedPayload(std::string_view bytes, const Header& h, const std::string& name) {
    const std::string_view payload = bytes.substr(h.payloadAt, h.compressedSize);
    if (!checksumMatches(payload, h.payloadCrc)) {
        throw SolverError("corrupt solution file: " + name + " (payload checksum mismatch)");
    }
    return payload;
}

}  // namespace

void roundToSavedLevels(float* strategy, std::uint32_t actions, std::uint32_t hands) {
    thread_local BlockLevels levels;
    levels.compute(strategy, actions, hands);
    for (std::uint32_t a = 0; a < actions; ++a) {
        float* to = strategy + std::size_t{a} * hands;
        for (std::uint32_t h = 0; h < hands; ++h)
            to[h] = levels.filled(h) ? levelValue(levels.count(a, h)) : 0.0f;
    }
}

struct SolutionEncoder::Stream {
    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context{ZSTD_createCCtx(), ZSTD_freeCCtx};
};

namespace {

std::size_t checkedCompression(std::size_t result) {
    if (ZSTD_isError(result)) {
        throw SolverError(std::string("cannot compress solution: ") + ZSTD_getErrorName(result));
    }
    return result;
}

// What addBlock appends for a block: the implied action, the bitmap of empty columns and the rows of the
// other actions.
std::uint64_t blockBytes(const BlockDims& d) {
    return 1 + (std::uint64_t{d.hands} + 7) / 8 + std::uint64_t{d.actions > 0 ? d.actions - 1 : 0} * d.hands;
}

constexpr std::size_t kPendingBytes = std::size_t{1} << 20;

void checkVersion(std::uint32_t version) {
    if (version < kOldestSolutionFormatVersion || version > kSolutionFormatVersion) {
        throw SolverError("invalid solution data: format version " + std::to_string(version));
    }
}

// The file's first kHeaderSize bytes.
std::string headerBytes(std::uint32_t version, const std::string& configJson, const PayloadSummary& payload,
                        double exploitability, std::uint64_t iterations) {
    std::string out(kMagic.begin(), kMagic.end());
    putU32(out, version);
    putU32(out, kLevels);
    putU64(out, configJson.size());
    putU64(out, payload.rawSize);
    putU64(out, payload.compressedSize);
    putU64(out, std::bit_cast<std::uint64_t>(exploitability));
    putU64(out, iterations);
    putU32(out, crc32(configJson));
    putU32(out, payload.crc);
    putU32(out, crc32(out));
    putU32(out, 0);
    return out;
}

// What follows the header up to the payload: the configuration and, from version 3, the figures section.
std::string configAndFigures(std::uint32_t version, const std::string& configJson, const std::string& figures) {
    std::string out = configJson;
    if (version >= kFirstVersionWithFigures) {
        const std::string packed = figures.empty() ? std::string() : compress({}, figures);
        putU64(out, figures.size());
        putU64(out, packed.size());
        putU32(out, crc32(packed));
        putU32(out, 0);
        out += packed;
    } else if (!figures.empty()) {
        throw SolverError("invalid solution data: figures in a file of version " + std::to_string(version));
    }
    return out;
}

// The compressor's settings for a payload of `rawSize` bytes.
void setCompression(ZSTD_CCtx* context, std::uint64_t rawSize) {
    checkedCompression(ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kCompressionLevel));
    checkedCompression(ZSTD_CCtx_setPledgedSrcSize(context, rawSize));
}

}  // namespace

std::uint64_t SolutionEncoder::rawSizeOf(const std::vector<BlockDims>& dims) {
    std::uint64_t size = 8;
    for (const BlockDims& d : dims) size += 8 + blockBytes(d);
    return size;
}

std::uint64_t SolutionEncoder::workingBytes(std::uint64_t rawSize) {
    // The compressor's tables follow the level and the pledged size; zstd's estimate for those parameters
    // is the size of a compressor set up as the encoder's (measuring one instead takes about a second:
    // it allocates and clears its tables).
    const std::size_t compressor =
        ZSTD_estimateCStreamSize_usingCParams(ZSTD_getCParams(kCompressionLevel, rawSize, 0));
    // Besides: the pending input (a megabyte and a block), the output chunk, a block's levels (about 13
    // bytes per value; blocks are small beside the rest).
    return compressor + 2 * kPendingBytes + ZSTD_CStreamOutSize() + (std::uint64_t{1} << 20);
}

SolutionEncoder::SolutionEncoder(std::vector<BlockDims> dims, PayloadSink sink)
    : dims_(std::move(dims)), sink_(std::move(sink)) {
    std::string head;
    putU64(head, dims_.size());
    for (const BlockDims& d : dims_) {
        if (d.actions > kMaxBlockActions) {
            throw SolverError("invalid solution data: a block with " + std::to_string(d.actions) +
                              " actions (at most " + std::to_string(kMaxBlockActions) + ")");
        }
        putU32(head, d.actions);
        putU32(head, d.hands);
    }
    rawSize_ = rawSizeOf(dims_);
    stream_ = std::make_unique<Stream>();
    if (!stream_->context) throw SolverError("cannot compress solution: out of memory");
    setCompression(stream_->context.get(), rawSize_);
    chunk_.resize(ZSTD_CStreamOutSize());
    pending_ = std::move(head);
    feed(false);
}

SolutionEncoder::~SolutionEncoder() = default;

std::uint64_t SolutionEncoder::compressorBytes() const {
    return stream_ ? ZSTD_sizeof_CCtx(stream_->context.get()) : 0;
}

void SolutionEncoder::emit(std::string_view compressed) {
    if (compressed.empty()) return;
    summary_.compressedSize += compressed.size();
    summary_.crc = crc32Continue(summary_.crc, compressed);
    if (sink_) {
        sink_(compressed);
    } else {
        payload_ += compressed;
    }
}

void SolutionEncoder::feed(bool last) {
    ZSTD_inBuffer input{pending_.data(), pending_.size(), 0};
    const ZSTD_EndDirective mode = last ? ZSTD_e_end : ZSTD_e_continue;
    while (true) {
        ZSTD_outBuffer output{chunk_.data(), chunk_.size(), 0};
        const std::size_t left = checkedCompression(ZSTD_compressStream2(stream_->context.get(), &output, &input, mode));
        emit(std::string_view(chunk_.data(), output.pos));
        if (last ? left == 0 : input.pos == input.size) break;
    }
    pending_.clear();
}

void SolutionEncoder::addBlock(std::uint32_t actions, std::uint32_t hands, const float* strategy) {
    if (blocks_ >= dims_.size() || dims_[blocks_].actions != actions || dims_[blocks_].hands != hands) {
        throw SolverError("invalid solution data: block " + std::to_string(blocks_) + " has " +
                          std::to_string(actions) + " actions of " + std::to_string(hands) +
                          " hands, not the dimensions announced");
    }
    ++blocks_;
    const StrategyView block{actions, hands, strategy};
    const std::uint32_t implied = impliedAction(block);
    pending_.push_back(static_cast<char>(implied));
    const std::size_t bitmapAt = pending_.size();
    pending_.append((hands + 7) / 8, '\0');
    levels_.compute(strategy, actions, hands);
    for (std::uint32_t h = 0; h < hands; ++h) {
        if (!levels_.filled(h))
            pending_[bitmapAt + h / 8] = static_cast<char>(pending_[bitmapAt + h / 8] | 1 << (h % 8));
    }
    // The stored actions' rows, in action order without the implied one; an empty column stays 0.
    for (std::uint32_t a = 0; a < actions; ++a) {
        if (a == implied) continue;
        const std::size_t rowAt = pending_.size();
        pending_.append(hands, '\0');
        for (std::uint32_t h = 0; h < hands; ++h) {
            if (levels_.filled(h)) pending_[rowAt + h] = static_cast<char>(levels_.count(a, h));
        }
    }
    if (pending_.size() >= kPendingBytes) feed(false);
}

PayloadSummary SolutionEncoder::finishPayload() {
    if (blocks_ != dims_.size()) {
        throw SolverError("invalid solution data: " + std::to_string(blocks_) + " blocks of the " +
                          std::to_string(dims_.size()) + " announced");
    }
    feed(true);
    summary_.rawSize = rawSize_;
    stream_.reset();  // the compressor's tables go before the caller writes the header
    return summary_;
}

std::string SolutionEncoder::finish(const std::string& configJson, double exploitability,
                                    std::uint64_t iterations, const std::string& figures,
                                    std::uint32_t version) {
    checkVersion(version);
    const PayloadSummary payload = finishPayload();
    const std::string out = headerBytes(version, configJson, payload, exploitability, iterations) +
                            configAndFigures(version, configJson, figures);
    // The front goes before the payload in the payload's own buffer, which usually has the room: the file's
    // bytes are not a second copy of the payload.
    payload_.insert(0, out);
    return std::move(payload_);
}

struct SolutionFileWriter::File {
    explicit File(const std::string& path) : writer(path) {}
    DurableFileWriter writer;
};

namespace {

[[noreturn]] void throwWriteError(const std::string& path, const std::system_error& e) {
    throw SolverError("cannot write solution file: " + path + " (" + e.what() + ")");
}

}  // namespace

SolutionFileWriter::SolutionFileWriter(const std::string& path, std::vector<BlockDims> dims,
                                       const std::string& configJson, double exploitability,
                                       std::uint64_t iterations, const std::string& figures)
    : path_(path), configJson_(configJson), exploitability_(exploitability), iterations_(iterations) {
    const std::string front = configAndFigures(kSolutionFormatVersion, configJson, figures);
    try {
        file_ = std::make_unique<File>(path);
        // The header goes in last, when the payload's sizes and checksum are known.
        file_->writer.append(std::string(kHeaderSize, '\0'));
        file_->writer.append(front);
    } catch (const std::system_error& e) {
        throwWriteError(path_, e);
    }
    encoder_ = std::make_unique<SolutionEncoder>(std::move(dims), [this](std::string_view compressed) {
        try {
            file_->writer.append(compressed);
        } catch (const std::system_error& e) {
            throwWriteError(path_, e);
        }
    });
}

SolutionFileWriter::~SolutionFileWriter() = default;

void SolutionFileWriter::addBlock(std::uint32_t actions, std::uint32_t hands, const float* strategy) {
    encoder_->addBlock(actions, hands, strategy);
}

void SolutionFileWriter::commit() {
    const PayloadSummary payload = encoder_->finishPayload();
    encoder_.reset();
    try {
        file_->writer.overwrite(
            0, headerBytes(kSolutionFormatVersion, configJson_, payload, exploitability_, iterations_));
        file_->writer.commit();
    } catch (const std::system_error& e) {
        throwWriteError(path_, e);
    }
}

std::string encodeSolution(const SolutionData& data) {
    std::vector<BlockDims> dims;
    dims.reserve(data.blocks.size());
    for (const SolutionBlock& block : data.blocks) dims.push_back({block.actions, block.hands});
    SolutionEncoder encoder(std::move(dims));
    for (std::size_t b = 0; b < data.blocks.size(); ++b) {
        const SolutionBlock& block = data.blocks[b];
        if (block.strategy.size() != std::size_t{block.actions} * block.hands) {
            throw SolverError("invalid solution data: block " + std::to_string(b) + " holds " +
                              std::to_string(block.strategy.size()) + " values, expected " +
                              std::to_string(std::size_t{block.actions} * block.hands));
        }
        encoder.addBlock(block.actions, block.hands, block.strategy.data());
    }
    return encoder.finish(data.configJson, data.exploitability, data.iterations, data.figures,
                          data.version == 0 ? kSolutionFormatVersion : data.version);
}

SolutionSummary decodeSolutionSummary(std::string_view bytes, const std::string& name) {
    const Header h = readHeader(bytes, name);
    SolutionSummary summary{checkedConfig(bytes, h, name), h.exploitability, h.iterations};
    checkedPayload(bytes, h, name);
    return summary;
}

namespace {

// Everything but the strategies, checked.
SolutionData headOf(std::string_view bytes, const Header& h, const std::string& name) {
    SolutionData data;
    data.version = h.version;
    data.configJson = checkedConfig(bytes, h, name);
    data.exploitability = h.exploitability;
    data.iterations = h.iterations;
    data.figures = checkedFigures(bytes, h, name);
    return data;
}

}  // namespace

SolutionData decodeSolutionFront(std::string_view bytes, const std::string& name) {
    return headOf(bytes, readHeader(bytes, name), name);
}

namespace {

// The first `size` bytes of the payload, decoding no more of it than that (`size` is at most the payload's
// recorded size).
std::string payloadStart(std::string_view compressed, std::uint64_t size, const std::string& name) {
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!context) throw SolverError("cannot decompress solution file: " + name);
    std::string out(size, '\0');
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    ZSTD_outBuffer buffer{out.data(), out.size(), 0};
    while (buffer.pos < buffer.size) {
        const std::size_t status = ZSTD_decompressStream(context.get(), &buffer, &in);
        if (ZSTD_isError(status)) {
            throw SolverError("corrupt solution file: " + name + " (" + ZSTD_getErrorName(status) + ")");
        }
        if (buffer.pos < buffer.size && (status == 0 || in.pos == in.size)) {
            throw SolverError("corrupt solution file: " + name + " (payload ends early)");
        }
    }
    return out;
}

}  // namespace

SolutionData decodeSolutionHead(std::string_view bytes, const std::string& name) {
    const Header h = readHeader(bytes, name);
    SolutionData data = headOf(bytes, h, name);
    const std::string_view payload = checkedPayload(bytes, h, name);
    // The blocks' dimensions lead the payload: its first bytes are decoded for them.
    if (h.rawSize < 8) throw SolverError("corrupt solution file: " + name + " (payload too short)");
    const std::uint64_t blockCount = getLE(payloadStart(payload, 8, name), 0, 8);
    if (blockCount > (h.rawSize - 8) / 8)
        throw SolverError("corrupt solution file: " + name + " (payload too short)");
    const std::string start = payloadStart(payload, 8 + 8 * blockCount, name);
    data.blocks.resize(blockCount);
    for (std::uint64_t b = 0; b < blockCount; ++b) {
        data.blocks[b].actions = static_cast<std::uint32_t>(getLE(start, 8 + 8 * b, 4));
        data.blocks[b].hands = static_cast<std::uint32_t>(getLE(start, 12 + 8 * b, 4));
    }
    return data;
}

SolutionLevelsReader::SolutionLevelsReader(std::string_view bytes, const std::string& name) : name_(name) {
    const Header h = readHeader(bytes, name);
    head_ = headOf(bytes, h, name);
    raw_ = decompress(checkedPayload(bytes, h, name), h.rawSize, name);
    PayloadReader reader(raw_.view(), name_);
    const std::uint64_t blockCount = reader.take(8);
    if (blockCount > reader.remaining() / 8) {  // checked by division: a crafted count must not overflow
        throw SolverError("corrupt solution file: " + name + " (payload too short)");
    }
    dims_.resize(blockCount);
    for (Dims& d : dims_) {
        d.actions = static_cast<std::uint32_t>(reader.take(4));
        d.hands = static_cast<std::uint32_t>(reader.take(4));
        if (d.actions > kMaxBlockActions) {
            throw SolverError("corrupt solution file: " + name + " (too many actions in a block)");
        }
    }
    position_ = raw_.size - reader.remaining();
}

void SolutionLevelsReader::next(std::uint8_t* counts) {
    if (next_ >= dims_.size()) throw SolverError("corrupt solution file: " + name_ + " (payload too short)");
    const Dims block = dims_[next_++];
    PayloadReader reader(raw_.view().substr(position_), name_);
    const std::uint64_t rowCount = block.actions > 0 ? block.actions - 1 : 0;
    const auto implied = static_cast<std::uint32_t>(reader.take(1));
    if (implied >= std::max<std::uint32_t>(block.actions, 1)) {
        throw SolverError("corrupt solution file: " + name_ + " (implied action out of range)");
    }
    reader.need((block.hands + std::uint64_t{7}) / 8 + rowCount * block.hands);
    const std::string_view bitmap = reader.takeBytes((block.hands + std::uint64_t{7}) / 8);
    const std::string_view rows = reader.takeBytes(rowCount * block.hands);
    position_ = raw_.size - reader.remaining();
    std::fill(counts, counts + std::size_t{block.actions} * block.hands, std::uint8_t{0});
    if (block.actions == 0) return;
    for (std::uint32_t h = 0; h < block.hands; ++h) {
        if (static_cast<std::uint8_t>(bitmap[h / 8]) >> (h % 8) & 1) continue;
        int left = kLevels;
        std::uint64_t row = 0;
        for (std::uint32_t a = 0; a < block.actions; ++a) {
            if (a == implied) continue;
            const auto count = static_cast<std::uint8_t>(rows[row * block.hands + h]);
            left -= count;
            counts[std::size_t{a} * block.hands + h] = count;
            ++row;
        }
        if (left < 0) throw SolverError("corrupt solution file: " + name_ + " (probabilities exceed 1)");
        counts[std::size_t{implied} * block.hands + h] = static_cast<std::uint8_t>(left);
    }
}

void SolutionLevelsReader::finish() const {
    if (next_ != dims_.size() || position_ != raw_.size) {
        throw SolverError("corrupt solution file: " + name_ + " (unexpected data after the strategies)");
    }
}

SolutionData decodeSolution(std::string_view bytes, const std::string& name) {
    SolutionLevelsReader reader(bytes, name);
    SolutionData data = reader.head();
    data.blocks.resize(reader.blockCount());
    std::vector<std::uint8_t> counts;
    for (std::size_t b = 0; b < data.blocks.size(); ++b) {
        SolutionBlock& block = data.blocks[b];
        block.actions = reader.actions(b);
        block.hands = reader.hands(b);
        counts.resize(std::size_t{block.actions} * block.hands);
        reader.next(counts.data());
        block.strategy.resize(counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i) block.strategy[i] = levelValue(counts[i]);
    }
    reader.finish();
    return data;
}

void writeSolutionFile(const std::string& path, const SolutionData& data) {
    writeSolutionBytes(path, encodeSolution(data));
}

void writeSolutionBytes(const std::string& path, const std::string& bytes) {
    try {
        replaceFileDurably(path, bytes);
    } catch (const std::system_error& e) {
        throw SolverError("cannot write solution file: " + path + " (" + e.what() + ")");
    }
}

SolutionData readSolutionFile(const std::string& path) {
    const MappedSolutionFile file(path);
    return decodeSolution(file.bytes(), path);
}

MappedSolutionFile::MappedSolutionFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SolverError("cannot read solution file: " + path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) {
        ::close(fd);
        throw SolverError("cannot read solution file: " + path);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ > 0) {
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            throw SolverError("cannot read solution file: " + path);
        }
        data_ = static_cast<const char*>(p);
    }
    ::close(fd);
}

MappedSolutionFile::~MappedSolutionFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
}

MappedSolutionFile::MappedSolutionFile(MappedSolutionFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SolutionSummary readSolutionSummary(const std::string& path) {
    const MappedSolutionFile file(path);
    return decodeSolutionSummary(file.bytes(), path);
}

}  // namespace natives
