/*
 * Checks that solved strategies survive the trip to disk and back, and that damaged files, badly
 * formed payloads and interrupted writes are refused without harm to what is already there.
 * sampleSolution supplies the data, which goes out through writeSolutionFile, encodeSolution or
 * the streaming SolutionFileWriter and comes back through readSolutionFile. The streaming calls
 * have a fixed order: the dimensions of the blocks first, then the blocks in that same order, then
 * commit. Tests that write files work in a TempFolder of their own, whose entry count shows
 * whether a temporary file was left over.
 */
#include "solution_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "natives/errors.h"
#include "solution_file_around.h"
#include "temp_folder.h"

namespace natives {
namespace {

namespace fs = std::filesystem;

// Strategies shaped like solver output: most hands pure, some mixed, a few
// that never reach the node; `copies` times 15 blocks.
SolutionData sampleSolution(int copies = 1) {
    SolutionData data;
    data.configJson = R"({"board":"QsJh2h","pot":10})";
    data.exploitability = 0.00297;
    data.iterations = 161;
    // The fixed seed makes calls with the same count return the same blocks, and a larger count
    // begins with the blocks of a smaller one.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int copy = 0; copy < copies; ++copy) {
        for (std::uint32_t actions : {1u, 2u, 3u, 5u, 7u}) {
            for (std::uint32_t hands : {1u, 9u, 250u}) {
                SolutionBlock block{actions, hands, std::vector<float>(std::size_t{actions} * hands, 0.0f)};
                for (std::uint32_t h = 0; h < hands; ++h) {
                    // One draw picks the kind of column: below 0.05 it stays all zeros, from there
                    // to 0.6 one action gets everything, and the rest are mixed.
                    const float kind = unit(rng);
                    if (kind < 0.05f) continue;  // empty column
                    if (kind < 0.6f) {
                        // Values are stored action by action: with 9 hands, action 2 of hand 4 is
                        // at 2 * 9 + 4 = 22.
                        block.strategy[(rng() % actions) * hands + h] = 1.0f;
                        continue;
                    }
                    float sum = 0;
                    // Stores the draw and adds it to the sum in one statement; the next loop
                    // divides by that sum so that the column adds up to 1.
                    for (std::uint32_t a = 0; a < actions; ++a) sum += block.strategy[a * hands + h] = unit(rng);
                    for (std::uint32_t a = 0; a < actions; ++a) block.strategy[a * hands + h] /= sum;
                }
                data.blocks.push_back(std::move(block));
            }
        }
    }
    return data;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given. The unnamed stream closes at the end of the statement,
    // so the file is complete before a reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds payloads byte by byte. Only the low eight bits of a value are kept, so numbers from 256
// up must be split by the caller, low byte first.
std::string bytesOf(std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Returns the word "accepted" when nothing is thrown, so a file that should have been refused
// shows up as a wrong message in the comparison.
std::string errorOf(const std::string& path) {
    try {
        readSolutionFile(path);
    } catch (const SolverError& e) {
        return e.what();
    }
    return "accepted";
}

// 700 copies of the sample are about 2.4 MB of levels, which the encoder compresses in three parts.
TEST(SolutionFile, RoundTripsWithinTheQuantizationStep) {
    for (const int copies : {1, 700}) {
        SCOPED_TRACE(copies);
        TempFolder folder;
        const std::string path = folder.file("spot.qsol");
        const SolutionData original = sampleSolution(copies);
        writeSolutionFile(path, original);
        const SolutionData loaded = readSolutionFile(path);

        EXPECT_EQ(loaded.configJson, original.configJson);
        // Compared exactly, because only the strategies are rounded to levels; the exploitability
        // has to come back as the same double.
        EXPECT_EQ(loaded.exploitability, original.exploitability);
        EXPECT_EQ(loaded.iterations, original.iterations);
        // The size checks are ASSERTs because the loops below index both solutions with the same
        // numbers and would run past the end of a shorter one.
        ASSERT_EQ(loaded.blocks.size(), original.blocks.size());
        for (std::size_t b = 0; b < original.blocks.size(); ++b) {
            const SolutionBlock& in = original.blocks[b];
            const SolutionBlock& out = loaded.blocks[b];
            ASSERT_EQ(out.actions, in.actions);
            ASSERT_EQ(out.hands, in.hands);
            ASSERT_EQ(out.strategy.size(), in.strategy.size());
            for (std::uint32_t h = 0; h < in.hands; ++h) {
                float inSum = 0;
                float outSum = 0;
                for (std::uint32_t a = 0; a < in.actions; ++a) {
                    const float x = in.strategy[a * in.hands + h];
                    const float y = out.strategy[a * in.hands + h];
                    inSum += x;
                    outSum += y;
                    // The extra 1e-6 leaves room for float rounding on top of the quantization
                    // step.
                    EXPECT_NEAR(y, x, kSolutionQuantizationStep + 1e-6f) << "block " << b << " hand " << h;
                    if (x == 0.0f || x == 1.0f) {
                        EXPECT_EQ(y, x) << "pure strategies stay exact";
                    }
                }
                // Rounding the actions one by one could make the sum drift, so the column is
                // checked as a whole: 1 for a hand that plays here, 0 for an empty one.
                EXPECT_NEAR(outSum, inSum, 1e-5f) << "a column sums to 1 or stays empty";
            }
        }

        const SolutionSummary summary = readSolutionSummary(path);
        EXPECT_EQ(summary.configJson, original.configJson);
        EXPECT_EQ(summary.iterations, original.iterations);
    }
}

// The encoder is told every block's dimensions first: a block that is not the next one announced, and a
// file whose announced blocks did not all come, are refused.
TEST(SolutionFile, TheEncoderRefusesBlocksThatWereNotAnnounced) {
    // addBlock gets a bare pointer, so the buffer must cover the largest block passed: 2 * 3 and 3
    // * 2 both need 6 values.
    const std::vector<float> strategy(6, 0.5f);
    const auto errorOfEncoding = [&](std::vector<BlockDims> dims, std::vector<BlockDims> added) {
        try {
            SolutionEncoder encoder(std::move(dims));
            for (const BlockDims& d : added) encoder.addBlock(d.actions, d.hands, strategy.data());
            encoder.finish("{}", 0.01, 10);
        } catch (const SolverError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(errorOfEncoding({{2, 3}}, {{2, 3}}), "accepted");
    // Both shapes hold 6 values, so comparing sizes alone would not tell them apart.
    EXPECT_EQ(errorOfEncoding({{2, 3}}, {{3, 2}}),
              "invalid solution data: block 0 has 3 actions of 2 hands, not the dimensions announced");
    EXPECT_EQ(errorOfEncoding({{2, 3}}, {{2, 3}, {2, 3}}),
              "invalid solution data: block 1 has 2 actions of 3 hands, not the dimensions announced");
    // A missing block can only be noticed at the end, so this error comes from finish, not from
    // addBlock.
    EXPECT_EQ(errorOfEncoding({{2, 3}, {2, 1}}, {{2, 3}}), "invalid solution data: 1 blocks of the 2 announced");
}

TEST(SolutionFile, RejectsTruncatedCorruptAndForeignFiles) {
    TempFolder folder;
    const std::string good = encodeSolution(sampleSolution());
    const auto flipped = [&](std::size_t offset) {
        std::string bytes = good;
        // Flips a single bit, the smallest damage a checksum has to notice.
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x10);
        return bytes;
    };
    std::string nextVersion = good;
    // The version follows the 8 bytes of the signature, low byte first. The header checksum no
    // longer fits after this change, yet the version message is expected, so the version has to be
    // judged before the checksum.
    nextVersion[8] = static_cast<char>(kSolutionFormatVersion + 1);
    // Kept in a named string because the case table stores only a pointer to its characters.
    const std::string nextVersionMessage =
        "unsupported solution file version " + std::to_string(kSolutionFormatVersion + 1) + ": ";
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The header is 72 bytes long and the configuration follows it, so offset 80 lies in the
    // configuration. Offset 20 lies in the configuration's size and makes it 2^36 larger; the
    // answer must still be "corrupt", not "truncated". The JSON text is shorter than a header but
    // must be called foreign, so the signature counts before the length.
    const Case cases[] = {
        {"empty", "", "truncated solution file: "},
        {"cut in the header", good.substr(0, 40), "truncated solution file: "},
        {"cut after the header", good.substr(0, 72), "truncated solution file: "},
        {"last byte missing", good.substr(0, good.size() - 1), "truncated solution file: "},
        {"trailing bytes", good + "x", "corrupt solution file: "},
        {"header bit", flipped(20), "corrupt solution file: "},
        {"configuration bit", flipped(80), "corrupt solution file: "},
        {"payload bit", flipped(good.size() - 10), "corrupt solution file: "},
        {"json text", R"({"board":"QsJh2h","pot":10,"stack":95})", "not a solution file: "},
        {"other binary", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'),
         "not a solution file: "},
        {"later version", nextVersion, nextVersionMessage.c_str()},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("case.qsol");
        writeBytes(path, c.bytes);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and allows details after the path.
        EXPECT_EQ(errorOf(path).rfind(c.message + path, 0), 0u) << c.name << ": " << errorOf(path);
        // The summary reader must refuse the same files, even the one with damage in the payload
        // alone.
        EXPECT_THROW(readSolutionSummary(path), SolverError) << c.name;
    }
    EXPECT_EQ(errorOf(folder.file("missing.qsol")),
              "cannot read solution file: " + folder.file("missing.qsol"));
}

TEST(SolutionFile, RejectsPayloadsThatDoNotAddUp) {
    TempFolder folder;
    const std::string path = folder.file("crafted.qsol");
    // One node with 2 actions and 1 hand: implied action 0, no empty hands, 25 units for action 1.
    const std::string table = bytesOf({1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0});
    const std::string good = table + bytesOf({0, 0, 25});
    // The payload is shown to load first, so the variants below fail because of what was changed
    // in them and not because of the wrapping.
    writeBytes(path, test::solutionFileAround(good));
    const SolutionData loaded = readSolutionFile(path);
    ASSERT_EQ(loaded.blocks.size(), 1u);
    // The implied action is not stored; it receives whatever the stored levels leave over.
    EXPECT_FLOAT_EQ(loaded.blocks[0].strategy[0], (kSolutionLevels - 25.0f) / kSolutionLevels);
    EXPECT_FLOAT_EQ(loaded.blocks[0].strategy[1], 25.0f / kSolutionLevels);
    // One node with 3 actions and 1 hand whose two stored values add up to more than the whole.
    const unsigned half = kSolutionLevels / 2 + 1;
    const std::string overfull =
        bytesOf({1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}) + bytesOf({0, 0, half, half});

    struct Case {
        const char* name;
        std::string payload;
        const char* reason;
    };
    // The first payload announces 2^64 - 1 blocks with no table behind the count. In the third,
    // the implied action is 2 where a block of 2 actions allows 0 and 1.
    const Case cases[] = {
        {"block count beyond the data", bytesOf({255, 255, 255, 255, 255, 255, 255, 255}),
         "(payload too short)"},
        {"strategies missing", table, "(payload too short)"},
        {"implied action out of range", table + bytesOf({2, 0, 25}), "(implied action out of range)"},
        // 257 actions and no hands: nothing to read for it, but no encoder can write the implied action.
        {"more actions than an implied index can name",
         bytesOf({1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}), "(too many actions in a block)"},
        {"probabilities above 1", overfull, "(probabilities exceed 1)"},
        {"data after the strategies", good + "x", "(unexpected data after the strategies)"},
    };
    for (const Case& c : cases) {
        writeBytes(path, test::solutionFileAround(c.payload));
        EXPECT_EQ(errorOf(path), "corrupt solution file: " + path + " " + c.reason) << c.name;
    }
}

TEST(SolutionFile, FailedWriteLeavesNothingBehind) {
    TempFolder folder;
    const SolutionData data = sampleSolution();

    const std::string inMissingFolder = folder.file("no-such-folder/spot.qsol");
    EXPECT_THROW(writeSolutionFile(inMissingFolder, data), SolverError);

    // A file cannot take the place of a folder, so the write has to fail at its destination and
    // clean up after itself.
    const std::string onAFolder = folder.file("taken");
    fs::create_directories(fs::path(onAFolder) / "inside");
    EXPECT_THROW(writeSolutionFile(onAFolder, data), SolverError);
    EXPECT_EQ(folder.entries(), 1) << "only the folder named like the destination";

    SolutionData malformed = data;
    // Block 3 has 2 actions and 1 hand, so one value is left where two are needed. The write must
    // fail without leaving a file.
    malformed.blocks[3].strategy.pop_back();
    EXPECT_THROW(writeSolutionFile(folder.file("malformed.qsol"), malformed), SolverError);
    EXPECT_EQ(folder.entries(), 1);
}

// Lists the dimensions in the order of the blocks, which is the order the encoder then expects
// them in.
std::vector<BlockDims> dimsOf(const SolutionData& data) {
    std::vector<BlockDims> dims;
    for (const SolutionBlock& block : data.blocks) dims.push_back({block.actions, block.hands});
    return dims;
}

// The streaming writer puts the file together in the order it goes to disk (front, payload, header last);
// it must give the very bytes of the encoder that holds the whole file, over a payload of several parts.
TEST(SolutionFile, TheStreamingWriterWritesTheEncodersBytes) {
    TempFolder folder;
    SolutionData data = sampleSolution(700);
    // Gives the figures section some content, so that the comparison of bytes covers it as well.
    data.figures = std::string(5000, 'f');
    const std::string path = folder.file("streamed.qsol");
    SolutionFileWriter writer(path, dimsOf(data), data.configJson, data.exploitability, data.iterations,
                              data.figures);
    for (const SolutionBlock& block : data.blocks) writer.addBlock(block.actions, block.hands, block.strategy.data());
    EXPECT_EQ(folder.entries(), 1) << "the temporary file, nothing under the destination's name yet";
    EXPECT_FALSE(fs::exists(path));
    writer.commit();

    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, encodeSolution(data));
    EXPECT_EQ(readSolutionFile(path).blocks.size(), data.blocks.size());
    EXPECT_EQ(folder.entries(), 1);
}

// The memory check reserves workingBytes for a write: it must hold the compressor the encoder really sets
// up (its tables follow the payload's size), and not much more.
TEST(SolutionFile, TheWriteReservationHoldsTheEncodersCompressor) {
    for (const int copies : {1, 700}) {
        const SolutionData data = sampleSolution(copies);
        const std::vector<BlockDims> dims = dimsOf(data);
        const std::uint64_t reserved = SolutionEncoder::workingBytes(SolutionEncoder::rawSizeOf(dims));
        // The output is thrown away, since only the memory of the compressor matters here.
        SolutionEncoder encoder(dims, [](std::string_view) {});
        for (const SolutionBlock& block : data.blocks)
            encoder.addBlock(block.actions, block.hands, block.strategy.data());
        const std::uint64_t compressor = encoder.compressorBytes();
        // Makes sure there is something to measure; with 0 bytes the lower bound below would hold
        // for any reservation.
        EXPECT_GT(compressor, 0u);
        EXPECT_GE(reserved, compressor) << copies << " copies";
        // The reservation may exceed the real need by at most 8 MiB.
        EXPECT_LE(reserved, compressor + (std::uint64_t{8} << 20)) << copies << " copies";
        encoder.finishPayload();
    }
}

// A write that stops half-way (the solve's strategies could not be read, or a block does not fit) keeps
// the old file and leaves no temporary one.
TEST(SolutionFile, AStreamingWriteThatStopsHalfWayKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.file("spot.qsol");
    writeSolutionFile(path, sampleSolution());
    const SolutionData data = sampleSolution(2);
    {
        // The inner scope ends the writer without a commit, and its destruction is what has to
        // remove the temporary file.
        SolutionFileWriter writer(path, dimsOf(data), data.configJson, 0.5, 7, {});
        writer.addBlock(data.blocks[0].actions, data.blocks[0].hands, data.blocks[0].strategy.data());
        // The next announced block is 1 action by 9 hands. The pointer covers only 9 values, so
        // the call must be refused before 81 are read.
        EXPECT_THROW(writer.addBlock(9, 9, data.blocks[1].strategy.data()), SolverError);
        // The old file and the temporary one exist side by side until the writer is gone.
        EXPECT_EQ(folder.entries(), 2);
    }
    EXPECT_EQ(folder.entries(), 1);
    // The old file has 161 iterations and the abandoned one 7, so this tells which of them is
    // under the name.
    EXPECT_EQ(readSolutionFile(path).iterations, sampleSolution().iterations);
    {
        SolutionFileWriter writer(path, dimsOf(data), data.configJson, 0.5, 7, {});
        EXPECT_THROW(writer.commit(), SolverError) << "blocks announced but not added";
    }
    EXPECT_EQ(folder.entries(), 1);
    EXPECT_EQ(readSolutionFile(path).iterations, sampleSolution().iterations);
}

TEST(SolutionFile, RewritingReplacesTheWholeFile) {
    TempFolder folder;
    const std::string path = folder.file("spot.qsol");
    writeSolutionFile(path, sampleSolution());
    SolutionData second;
    second.configJson = "{}";
    second.iterations = 3;
    // The second solution is far smaller than the first, so bytes left over from the old file
    // would make the reader refuse the result.
    second.blocks.push_back({2, 1, {0.25f, 0.75f}});
    writeSolutionFile(path, second);
    const SolutionData loaded = readSolutionFile(path);
    EXPECT_EQ(loaded.iterations, 3u);
    ASSERT_EQ(loaded.blocks.size(), 1u);
    EXPECT_NEAR(loaded.blocks[0].strategy[1], 0.75f, kSolutionQuantizationStep);
    EXPECT_EQ(folder.entries(), 1);
}

}  // namespace
}  // namespace natives
