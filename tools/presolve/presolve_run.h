#pragma once

#include <QCoro/QCoroTask>

#include "presolve_options.h"

namespace presolve {

// Exit codes of quintor-presolve.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBuildFailed = 1;  // a flop failed, or the situation has no ranges
inline constexpr int kExitUsage = 2;        // bad options or a set-up that could not start

// The exit code of the task; anything it throws is printed to standard error after "<program>: " and
// gives kExitUsage.
QCoro::Task<int> exitCodeOf(const char* program, QCoro::Task<int> task);

// Builds the shard's flops of one situation into its cache folder with the presolve queue, printing
// progress to standard output; gives the exit code. Needs a running QCoreApplication.
QCoro::Task<int> runPresolve(PresolveOptions options);

}  // namespace presolve
