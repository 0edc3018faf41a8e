// The refusal of a game whose storage does not fit into the memory available.
#include "memory_budget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "natives/solver.h"
#include "scoped_environment.h"
#include "temp_folder.h"
#include "test_spots.h"

namespace natives {
namespace {

constexpr const char* kLimitVariable = "QUINTOR_SOLVER_MEMORY_LIMIT_MB";

// The figure in MB that follows `prefix` in `message`.
double figureAfter(const std::string& message, const std::string& prefix) {
    const auto at = message.find(prefix);
    if (at == std::string::npos) return -1;
    return std::stod(message.substr(at + prefix.size()));
}

TEST(MemoryBudget, TheLimitVariableLowersTheAvailableMemory) {
    const auto system = availableMemoryBytes();
    ASSERT_TRUE(system.has_value());
    EXPECT_GT(*system, 0u);
    {
        test::ScopedEnvironment limit(kLimitVariable, "3");
        EXPECT_EQ(availableMemoryBytes(), std::uint64_t{3} << 20);
    }
    {
        test::ScopedEnvironment limit(kLimitVariable, "not a number");
        EXPECT_EQ(availableMemoryBytes().has_value(), system.has_value());
    }
}

// The message of a build refused under a limit of `mib` MiB, or "" when the game was built.
std::string refusal(const SolveConfig& config, const char* mib) {
    test::ScopedEnvironment limit(kLimitVariable, mib);
    Solver solver(config);
    try {
        solver.build();
    } catch (const SolverError& e) {
        EXPECT_FALSE(solver.built());
        EXPECT_THROW(solver.run(), SolverError);  // run builds first, and is refused the same way
        EXPECT_FALSE(solver.built());
        return e.what();
    }
    return "";
}

TEST(MemoryBudget, AGameLargerThanTheLimitIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        bool compressed;
        const char* advice;
    };
    for (const Case c :
         {Case{false, "compressed storage would need about "}, Case{true, "fewer bet sizes"}}) {
        SCOPED_TRACE(c.compressed ? "compressed" : "float32");
        TempFolder folder;
        SolveConfig config = test::mediumFlopSpot();
        config.storage = c.compressed ? StorageMode::Compressed : StorageMode::Float32;
        config.destPath = folder.file("refused.qsol");
        const std::string message = refusal(config, "1");
        EXPECT_EQ(folder.entries(), 0);
        EXPECT_NE(message.find("not enough memory for this solve: it needs "), std::string::npos) << message;
        EXPECT_NE(message.find("the machine has 1.0 MB available"), std::string::npos) << message;
        EXPECT_NE(message.find(c.advice), std::string::npos) << message;

        // Without a file to write, the figure named is what the game takes: its storage, plus at most its
        // other tables; writing the file needs room on top.
        SolveConfig noFile = config;
        noFile.destPath.clear();
        const std::string withoutFile = refusal(noFile, "1");
        const double needed = figureAfter(withoutFile, "it needs ");
        EXPECT_GT(figureAfter(message, "it needs "), needed) << message;
        Solver solver(noFile);
        solver.build();
        const MemoryStats memory = solver.memory();
        const double rounding = needed < 100 ? 0.05 : 0.5;  // one decimal below 100 MB, none above
        EXPECT_GE(needed + rounding, static_cast<double>(memory.storageBytes) / 1e6) << withoutFile;
        EXPECT_LE(needed - rounding, static_cast<double>(memory.storageBytes + memory.treeBytes) / 1e6)
            << withoutFile;
        if (!c.compressed) {
            const double withCompressed = figureAfter(withoutFile, c.advice);
            noFile.storage = StorageMode::Compressed;
            Solver compressed(noFile);
            compressed.build();
            const MemoryStats small = compressed.memory();
            EXPECT_GE(withCompressed, 0.98 * static_cast<double>(small.storageBytes) / 1e6) << withoutFile;
            EXPECT_LE(withCompressed, 1.02 * static_cast<double>(small.storageBytes + small.treeBytes) / 1e6)
                << withoutFile;
            EXPECT_LT(withCompressed, 0.7 * needed) << withoutFile;
        }

        // A limit above the figure lets the same game build.
        const double neededWithFile = figureAfter(message, "it needs ");
        const std::string above = std::to_string(static_cast<int>(std::ceil(neededWithFile)) + 1);
        EXPECT_EQ(refusal(config, above.c_str()), "");
    }
}

// Automatic storage takes 16-bit storage for a game whose float32 storage does not fit while 16-bit storage
// does.
TEST(MemoryBudget, AutomaticStorageFallsBackToSixteenBitsWhenFloat32DoesNotFit) {
    SolveConfig config = test::mediumFlopSpot();
    config.storage = StorageMode::Float32;
    const std::string float32 = refusal(config, "1");
    const double float32Need = figureAfter(float32, "it needs ");
    const double compressedNeed = figureAfter(float32, "compressed storage would need about ");
    ASSERT_GT(compressedNeed, 0) << float32;
    ASSERT_LT(compressedNeed + 2, float32Need) << float32;
    const std::string between =
        std::to_string(static_cast<int>(std::ceil((compressedNeed + float32Need) / 2)));

    config.storage = StorageMode::Automatic;
    {
        test::ScopedEnvironment limit(kLimitVariable, between.c_str());
        Solver solver(config);
        solver.build();
        EXPECT_EQ(solver.config().storage, StorageMode::Compressed);
    }
    Solver unlimited(config);
    unlimited.build();
    EXPECT_EQ(unlimited.config().storage, StorageMode::Float32);
}

// Automatic storage that fits neither in float32 nor in 16 bits takes compact storage when that fits, and
// is refused with the compact figure when nothing fits.
TEST(MemoryBudget, AutomaticStorageFallsBackToCompactWhenSixteenBitsDoNotFit) {
    SolveConfig config = test::mediumFlopSpot();
    config.storage = StorageMode::Compressed;
    const double compressedNeed = figureAfter(refusal(config, "1"), "it needs ");
    config.storage = StorageMode::Compact;
    const double compactNeed = figureAfter(refusal(config, "1"), "it needs ");
    ASSERT_GT(compactNeed, 0);
    ASSERT_LT(compactNeed + 2, compressedNeed);
    const std::string between = std::to_string(static_cast<int>(std::ceil((compactNeed + compressedNeed) / 2)));

    config.storage = StorageMode::Automatic;
    {
        test::ScopedEnvironment limit(kLimitVariable, between.c_str());
        Solver solver(config);
        solver.build();
        EXPECT_EQ(solver.config().storage, StorageMode::Compact);
    }
    const std::string neither = refusal(config, "1");
    EXPECT_NEAR(figureAfter(neither, "it needs "), compactNeed, 0.05) << neither;
    EXPECT_NE(neither.find("fewer bet sizes"), std::string::npos) << neither;
}

}  // namespace
}  // namespace natives
