// Solution files written while writers die: what a killed write leaves, and how the next write in the
// same folder clears it without touching the temporary file of a writer that is still alive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "durable_file.h"
#include "solution_file.h"
#include "tiny_solution.h"
#include "temp_folder.h"

namespace natives {
namespace {

namespace fs = std::filesystem;

void touch(const std::string& path) {
    std::ofstream(path) << "partial";
}

// Writes the solution with the file size limited to a few bytes: the kernel kills the process (SIGXFSZ)
// at its first write beyond them, which is while the temporary file exists and is only partly written.
void writeUnderTinyFileSizeLimit(const std::string& path, const SolutionData& data) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit fewBytes{16, 16};
    setrlimit(RLIMIT_FSIZE, &fewBytes);
    writeSolutionFile(path, data);
    std::exit(0);
}

TEST(InterruptedWrite, TheNextWriteRemovesTheTemporaryFileOfAKilledWriter) {
    TempFolder folder;
    const std::string path = folder.file("AsKd2c.bin");
    writeSolutionFile(path, solutionOf(1));

    // Forked, not re-run: the child must write into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(writeUnderTinyFileSizeLimit(path, solutionOf(2)), testing::KilledBySignal(SIGXFSZ), "");
    const std::set<std::string> afterKill = namesIn(folder.file(""));
    ASSERT_EQ(afterKill.size(), 2u) << "the destination and the killed writer's temporary file";
    for (const std::string& name : afterKill) {
        if (name != "AsKd2c.bin") {
            EXPECT_TRUE(isTemporaryFileName(name)) << name;
        }
    }
    EXPECT_EQ(readSolutionFile(path).iterations, 1u) << "the destination keeps its old content";

    writeSolutionFile(path, solutionOf(3));
    EXPECT_EQ(namesIn(folder.file("")), std::set<std::string>{"AsKd2c.bin"});
    EXPECT_EQ(readSolutionFile(path).iterations, 3u);
}

TEST(InterruptedWrite, AWriteSweepsOnlyDeadTemporaryFilesOfTheWriter) {
    TempFolder folder;
    const std::string hex = "0123456789abcdef";
    const std::set<std::string> kept = {
        "other.bin.tmp-" + hex + "0",      // one digit too many
        "other.bin.tmp-0123456789ABCDEF",  // upper case
        "other.bin.tmp-0123456789abcdeg",  // not hex
        ".tmp-" + hex,                     // no destination name
        ".quintor-Ab12Cd.tmp",             // the range files' temporary files
        "other.bin",
        "other.bin.range",
        "notes.txt",
    };
    for (const std::string& name : kept) touch(folder.file(name));
    const std::string dead = "other.bin.tmp-" + hex;  // a killed write to another destination
    touch(folder.file(dead));
    const std::string alive = "AsKd2c.bin.tmp-fedcba9876543210";  // a write in progress, here or elsewhere
    touch(folder.file(alive));
    const int writer = ::open(folder.file(alive).c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    writeSolutionFile(folder.file("AsKd2c.bin"), solutionOf(1));
    std::set<std::string> expected = kept;
    expected.insert({alive, "AsKd2c.bin"});
    EXPECT_EQ(namesIn(folder.file("")), expected);

    ::close(writer);  // the writer dies: its lock goes with it
    writeSolutionFile(folder.file("AsKd2c.bin"), solutionOf(2));
    expected.erase(alive);
    EXPECT_EQ(namesIn(folder.file("")), expected);
    EXPECT_EQ(readSolutionFile(folder.file("AsKd2c.bin")).iterations, 2u);
}

}  // namespace
}  // namespace natives
