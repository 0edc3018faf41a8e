// The refusal of a game whose storage does not fit into the memory available.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "memory_budget.h"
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

TEST(MemoryBudget, AGameLargerThanTheLimitIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        bool compressed;
        const char* advice;
    };
    for (const Case c : {Case{false, "compressed storage would need about "}, Case{true, "fewer bet sizes"}}) {
        SCOPED_TRACE(c.compressed ? "compressed" : "float32");
        TempFolder folder;
        SolveConfig config = test::mediumFlopSpot();
        config.compressed = c.compressed;
        config.destPath = folder.file("refused.qsol");
        std::string message;
        {
            test::ScopedEnvironment limit(kLimitVariable, "1");
            Solver solver(config);
            try {
                solver.build();
                ADD_FAILURE() << "built within 1 MiB";
            } catch (const SolverError& e) {
                message = e.what();
            }
            EXPECT_FALSE(solver.built());
            EXPECT_THROW(solver.run(), SolverError);  // run builds first, and is refused the same way
            EXPECT_FALSE(solver.built());
            EXPECT_EQ(folder.entries(), 0);
        }
        EXPECT_NE(message.find("not enough memory"), std::string::npos) << message;
        EXPECT_NE(message.find("the machine has 1.0 MB available"), std::string::npos) << message;
        EXPECT_NE(message.find(c.advice), std::string::npos) << message;

        // The figure named is what the game takes: its storage, plus at most its other tables.
        const double needed = figureAfter(message, "it needs ");
        Solver solver(config);
        solver.build();
        const MemoryStats memory = solver.memory();
        EXPECT_GE(needed + 0.05, static_cast<double>(memory.storageBytes) / 1e6) << message;
        EXPECT_LE(needed - 0.05, static_cast<double>(memory.storageBytes + memory.treeBytes) / 1e6) << message;
        if (!c.compressed) {
            const double withCompressed = figureAfter(message, c.advice);
            config.compressed = true;
            Solver compressed(config);
            compressed.build();
            const MemoryStats small = compressed.memory();
            EXPECT_GE(withCompressed, 0.98 * static_cast<double>(small.storageBytes) / 1e6) << message;
            EXPECT_LE(withCompressed, 1.02 * static_cast<double>(small.storageBytes + small.treeBytes) / 1e6)
                << message;
            EXPECT_LT(withCompressed, 0.6 * needed) << message;
        }

        // A limit above the figure lets the same game build.
        test::ScopedEnvironment limit(kLimitVariable, std::to_string(static_cast<int>(std::ceil(needed)) + 1));
        Solver fits(config);
        EXPECT_NO_THROW(fits.build());
    }
}

}  // namespace
}  // namespace natives
