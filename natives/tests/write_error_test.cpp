// Solution files meeting a write error for real: a child process whose files may not grow past a few bytes
// (RLIMIT_FSIZE with SIGXFSZ ignored, so that the write fails with EFBIG instead of killing the writer).
// The old file stays whole, no temporary file is left, and the error names the file and the cause.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "natives/errors.h"
#include "natives/solver.h"
#include "solution_file.h"
#include "test_spots.h"
#include "tiny_solution.h"
#include "temp_folder.h"

namespace natives {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files of the child may not grow past `bytes`; a write beyond fails with EFBIG. Only the soft limit
// moves, so that the child can lift it again.
void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Runs `body` in a child and returns its exit code, -1 when it died.
template <typename Body>
int inChild(Body body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WriteError, ASolutionWriteTheDiskRefusesKeepsTheOldFileAndNamesFileAndCause) {
    TempFolder folder;
    const std::string path = folder.file("AsKd2c.bin");
    writeSolutionFile(path, solutionOf(1));
    const std::string old = contentsOf(path);
    ASSERT_GT(old.size(), 64u);

    const int result = inChild([&] {
        limitFileSize(64);
        try {
            writeSolutionFile(path, solutionOf(2));
        } catch (const SolverError& error) {
            const std::string message = error.what();
            const bool named = message.find("cannot write solution file: " + path) != std::string::npos &&
                               message.find(std::strerror(EFBIG)) != std::string::npos;
            if (!named) std::fprintf(stderr, "message: %s\n", message.c_str());
            return named ? 0 : 2;
        }
        return 1;  // no error at all
    });
    EXPECT_EQ(result, 0) << "1: no error, 2: the message misses the file or the cause";
    EXPECT_EQ(contentsOf(path), old);
    EXPECT_EQ(namesIn(folder.file("")), std::set<std::string>{"AsKd2c.bin"});
    EXPECT_EQ(readSolutionFile(path).iterations, 1u);
}

// A solve whose file the disk refuses: run() fails with the writer's message as before, but the solve is
// complete and its strategies stay: unsavedReason() names the file and the cause, and the root's strategy
// can be read and played. A later run that writes its file clears the reason.
TEST(WriteError, ASolveWhoseFileCannotBeWrittenKeepsItsStrategiesAndSaysWhy) {
    TempFolder folder;
    SolveConfig config = test::smallFlopSpot();
    config.destPath = folder.file("spot.qsol");
    const int result = inChild([&] {
        limitFileSize(64);
        Solver solver(config);
        solver.build();
        if (!solver.unsavedReason().empty()) return 2;
        try {
            solver.run();
            return 3;  // no error at all
        } catch (const SolverError& error) {
            if (solver.unsavedReason() != error.what()) return 4;
        }
        const std::string reason = solver.unsavedReason();
        if (reason.find("cannot write solution file: " + config.destPath) == std::string::npos ||
            reason.find(std::strerror(EFBIG)) == std::string::npos) {
            std::fprintf(stderr, "reason: %s\n", reason.c_str());
            return 5;
        }
        if (solver.status().iterations == 0 || solver.status().exploitability < 0) return 6;
        const NodeResult root = solver.result();
        if (root.actionCount < 2 || root.strategy.size() != std::size_t(root.actionCount) *
                                                                 std::size_t(root.handsOfPlayerToAct)) {
            return 7;
        }
        for (int hand = 0; hand < root.handsOfPlayerToAct; ++hand) {
            double sum = 0;
            for (int action = 0; action < root.actionCount; ++action) {
                sum += root.strategy[std::size_t(action * root.handsOfPlayerToAct + hand)];
            }
            if (std::abs(sum - 1.0) > 1e-6) return 8;
        }
        if (!solver.playAction(0)) return 9;

        // With room on the disk again the next run writes its file and has nothing to report.
        limitFileSize(RLIM_INFINITY);
        solver.run();
        return solver.unsavedReason().empty() && fs::exists(config.destPath) ? 0 : 10;
    });
    EXPECT_EQ(result, 0) << "2: a reason before any run, 3: no error, 4: the reason is not the error's, "
                            "5: the reason misses the file or the cause, 6: no figures, 7-8: no strategy, "
                            "9: cannot play, 10: the reason stays after a written file";
}

// quintor-solve run as a program: the solve ends, the file cannot be written, and the program says so
// and exits with 1, leaving nothing behind.
TEST(WriteError, QuintorSolveReportsASolutionFileItCannotWrite) {
    TempFolder folder;
    const std::string dest = folder.file("spot.qsol");
    const std::string errors = folder.file("stderr.txt");
    const int result = inChild([&] {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(errors.c_str(), "w", stderr);
        limitFileSize(4096);  // room for the error text, not for the solution
        execl(QUINTOR_SOLVE_TOOL, QUINTOR_SOLVE_TOOL, "--board", "QsJh2h", "--pot", "10", "--stack", "20",
              "--oop-range", "AA,KK", "--ip-range", "QQ,JJ", "--bet", "50%", "--threads", "1", "--target", "5",
              "--dest", dest.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(result, 1);
    const std::string message = contentsOf(errors);
    EXPECT_NE(message.find("error: cannot write solution file: " + dest), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_EQ(namesIn(folder.file("")), std::set<std::string>{"stderr.txt"});
}

}  // namespace
}  // namespace natives
