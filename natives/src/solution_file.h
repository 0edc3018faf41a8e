// Solution files: the solved game on disk.
//
// A file is a fixed little-endian header, the configuration JSON as plain text
// and a zstd-compressed payload with the average strategy of every decision
// node, each action probability in steps of 1/255 (see solution_file.cpp for
// the byte layout). Header, configuration and payload each carry a CRC-32, the
// header records the exact sizes, so a truncated, corrupt or foreign file is
// rejected as a whole before anything of it is used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace natives {

// Average strategy of one decision node: strategy[a * hands + h]. Each hand's
// column sums to 1, or is all 0 (a hand that never reaches the node).
struct SolutionBlock {
    std::uint32_t actions = 0;
    std::uint32_t hands = 0;
    std::vector<float> strategy;
};

struct SolutionData {
    std::uint32_t version = 0;  // format version: of a read file; to write, 0 means the current one
    std::string configJson;
    double exploitability = 0;  // fraction of the starting pot
    std::uint64_t iterations = 0;
    std::vector<SolutionBlock> blocks;
    // Version 3: the bytes of the figures section (see solution_io.h), empty when the file has none.
    std::string figures;
};

// What the header and the configuration text say, without the strategies.
struct SolutionSummary {
    std::string configJson;
    double exploitability = 0;
    std::uint64_t iterations = 0;
};

// Version 4 (written): as version 3; its configuration may name node locks ("locks"), which a reader that
// does not know them must not ignore, since the strategies follow them. Version 3 (still read): a figures
// section before the strategies. Version 2
// (still read): a block on a river board lists the acting player's hands in
// their strength order on that board (see solution_io.h), as in version 3.
// Version 1 (still read): every block lists the hands in the order of the
// hand list.
inline constexpr std::uint32_t kSolutionFormatVersion = 4;
inline constexpr std::uint32_t kFirstSolutionVersionWithLocks = 4;
inline constexpr std::uint32_t kOldestSolutionFormatVersion = 1;
// Action probabilities are stored as whole multiples of 1 / kSolutionLevels;
// kSolutionQuantizationStep is the largest error of one after a round trip.
inline constexpr int kSolutionLevels = 255;  // the trade-off is described in solution_file.cpp
inline constexpr float kSolutionQuantizationStep = 1.0f / kSolutionLevels;

// The probability a stored count of levels stands for (count / kSolutionLevels), as a read file gives it.
inline float levelValue(int count) {
    return static_cast<float>(count) / kSolutionLevels;
}

// The whole multiples of 1 / kSolutionLevels that a block's probabilities (strategy[a * hands + h]) are
// stored as: each hand's counts add up to kSolutionLevels (the largest remainders get the rounding up),
// or the hand's column is empty when it holds no finite positive value.
class BlockLevels {
  public:
    void compute(const float* strategy, std::uint32_t actions, std::uint32_t hands);
    bool filled(std::uint32_t hand) const { return sums_[hand] > 0; }
    int count(std::uint32_t action, std::uint32_t hand) const {
        return counts_[std::size_t{action} * hands_ + hand];
    }

  private:
    std::uint32_t hands_ = 0;
    std::vector<double> sums_;
    std::vector<double> divisors_;
    std::vector<double> scaled_;
    std::vector<int> counts_;
    std::vector<int> left_;
};

// Rounds a block (strategy[a * hands + h]) to what a file keeps of it: each column to the counts the
// encoder stores, read back with levelValue; a column that is all 0 stays 0.
void roundToSavedLevels(float* strategy, std::uint32_t actions, std::uint32_t hands);

// Builds a file's bytes one block at a time, so that saving a solve never holds
// the float strategies of all nodes at once, nor their 1-byte quantized form: the
// blocks' dimensions, which lead the payload, are given first, and each block is
// compressed as it comes. The compressed payload goes to a sink as it is made
// (SolutionFileWriter: straight into the file), or is kept to give the file's
// bytes at the end (finish).
struct BlockDims {
    std::uint32_t actions = 0;
    std::uint32_t hands = 0;
};

// Takes the compressed payload piece by piece, in order.
using PayloadSink = std::function<void(std::string_view)>;

// What the header records of a finished payload.
struct PayloadSummary {
    std::uint64_t rawSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint32_t crc = 0;
};

class SolutionEncoder {
  public:
    // The dimensions of every block, in the order addBlock will take them. SolverError for a block with
    // more actions than a file holds. Without a sink the encoder keeps the compressed payload for finish.
    explicit SolutionEncoder(std::vector<BlockDims> dims, PayloadSink sink = {});
    ~SolutionEncoder();
    SolutionEncoder(const SolutionEncoder&) = delete;
    SolutionEncoder& operator=(const SolutionEncoder&) = delete;

    // strategy[a * hands + h], as in SolutionBlock. SolverError when the block is not the next one
    // announced.
    void addBlock(std::uint32_t actions, std::uint32_t hands, const float* strategy);
    // Ends the payload (called once). SolverError when blocks announced were not added.
    PayloadSummary finishPayload();
    // Without a sink: the file's bytes, built in the payload's buffer (called once, instead of
    // finishPayload).
    std::string finish(const std::string& configJson, double exploitability, std::uint64_t iterations,
                       const std::string& figures = {}, std::uint32_t version = kSolutionFormatVersion);

    // The memory an encoder takes for a payload of this many uncompressed bytes, besides what its sink
    // keeps: the compressor's state and the encoder's buffers.
    static std::uint64_t workingBytes(std::uint64_t rawSize);
    // The uncompressed payload size of blocks of these dimensions.
    static std::uint64_t rawSizeOf(const std::vector<BlockDims>& dims);
    // The memory the compressor holds now (0 once the payload is finished).
    std::uint64_t compressorBytes() const;

  private:
    void feed(bool last);
    void emit(std::string_view compressed);

    std::vector<BlockDims> dims_;
    std::uint64_t blocks_ = 0;
    std::uint64_t rawSize_ = 0;  // dimensions and blocks, uncompressed
    struct Stream;
    std::unique_ptr<Stream> stream_;
    PayloadSink sink_;
    std::string pending_;  // raw bytes not yet given to the compressor
    std::string chunk_;    // the compressor's output before it goes to the sink
    std::string payload_;  // without a sink: the compressed payload so far
    PayloadSummary summary_;
    BlockLevels levels_;
};

// Writes a solution file as SolutionEncoder encodes it: the front (configuration and figures) first, the
// payload as it is compressed, the header last, into a locked temporary file in the destination's folder
// that commit flushes and renames into place. Until commit, or when anything throws on the way, the
// destination keeps its old content and no temporary file is left behind. SolverError on failure.
class SolutionFileWriter {
  public:
    SolutionFileWriter(const std::string& path, std::vector<BlockDims> dims, const std::string& configJson,
                       double exploitability, std::uint64_t iterations, const std::string& figures);
    ~SolutionFileWriter();
    // The encoder's sink refers to this writer.
    SolutionFileWriter(const SolutionFileWriter&) = delete;
    SolutionFileWriter& operator=(const SolutionFileWriter&) = delete;
    void addBlock(std::uint32_t actions, std::uint32_t hands, const float* strategy);
    void commit();

  private:
    std::string path_;
    std::string configJson_;
    double exploitability_;
    std::uint64_t iterations_;
    struct File;
    std::unique_ptr<File> file_;
    std::unique_ptr<SolutionEncoder> encoder_;
};

// Writes through a locked temporary file in the destination's folder, flushed
// to disk and renamed into place (see durable_file.h; temporary files of dead
// writers in that folder are removed first); on failure no file is left
// behind and SolverError is thrown.
void writeSolutionFile(const std::string& path, const SolutionData& data);
void writeSolutionBytes(const std::string& path, const std::string& bytes);

// Throws SolverError naming the file and the problem (cannot be read, not a
// solution file, unsupported version, truncated, corrupt).
SolutionData readSolutionFile(const std::string& path);
// A file's bytes mapped read-only into memory, unchecked (decode them with decodeSolutionHead /
// decodeSolution). Files are replaced by renaming, never rewritten in place, so the mapping keeps the
// bytes it was opened on.
class MappedSolutionFile {
  public:
    explicit MappedSolutionFile(const std::string& path);  // SolverError when it cannot be read
    ~MappedSolutionFile();
    MappedSolutionFile(MappedSolutionFile&& other) noexcept;
    MappedSolutionFile& operator=(MappedSolutionFile&&) = delete;
    MappedSolutionFile(const MappedSolutionFile&) = delete;
    MappedSolutionFile& operator=(const MappedSolutionFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }

  private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};
SolutionSummary readSolutionSummary(const std::string& path);

// The same on bytes in memory; `name` is used in error messages.
std::string encodeSolution(const SolutionData& data);
SolutionData decodeSolution(std::string_view bytes, const std::string& name);
// Bytes in a buffer of their own that is not zeroed before it is filled.
struct RawBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

// The strategies of a file block by block as counts of levels (levelValue gives the probabilities), so
// that a reader never holds the float form of all of them at once. The constructor checks the whole file
// and reads the blocks' dimensions; every call throws SolverError naming the file and the problem.
class SolutionLevelsReader {
  public:
    SolutionLevelsReader(std::string_view bytes, const std::string& name);

    // Everything of the file but the strategies (no blocks).
    const SolutionData& head() const { return head_; }
    std::size_t blockCount() const { return dims_.size(); }
    std::uint32_t actions(std::size_t block) const { return dims_[block].actions; }
    std::uint32_t hands(std::size_t block) const { return dims_[block].hands; }
    // The next block: counts[a * hands + h], each hand's column adding up to kSolutionLevels or all 0.
    void next(std::uint8_t* counts);
    // Checks that the payload ends with the last block, every block read.
    void finish() const;

  private:
    struct Dims {
        std::uint32_t actions;
        std::uint32_t hands;
    };
    std::string name_;
    SolutionData head_;
    RawBytes raw_;
    std::vector<Dims> dims_;
    std::size_t next_ = 0;
    std::size_t position_ = 0;  // of the next block in raw_
};

// Checks the whole file like decodeSolution but leaves the strategies undecoded: the blocks carry their
// dimensions only (empty strategies).
SolutionData decodeSolutionHead(std::string_view bytes, const std::string& name);
SolutionSummary decodeSolutionSummary(std::string_view bytes, const std::string& name);
// The front of a file: the header (with the file's size), the configuration and the figures section,
// each checked, and nothing of the payload, whose bytes are neither checked nor touched (a mapped file's
// payload is never read from disk). No blocks.
SolutionData decodeSolutionFront(std::string_view bytes, const std::string& name);

}  // namespace natives
