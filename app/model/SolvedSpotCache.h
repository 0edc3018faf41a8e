#pragma once

// The solved-flop cache: every finished exact solve is kept as a solution file in
// <working directory>/flopcache/solved/, named by a key of everything that makes the game (board, both
// ranges, pot, stack, chip unit, every bet and raise size, rake, target and iteration limit). A spot
// picked again finds its file there, and the library loads it instead of solving. The settings' maximum
// count of cached files bounds the folder (Setting::checkAndDeleteIfCacheOOM, least recently used first);
// the presolved situation folders beside it are never counted or touched.

#include <QString>

struct SolverSetup;

namespace SolvedSpotCache {

inline constexpr char kFolderName[] = "solved";

// The hex SHA-256 of the game's description; equal setups give equal keys, any difference in the game
// another key. The thread count and the destination are not part of the game.
QString keyOf(const SolverSetup& setup);

// <working directory>/flopcache/solved/<key>.bin, the folder created when missing.
QString pathFor(const SolverSetup& setup);

// Why the folder of a cache path cannot take a new file, in the system's words ("Not a directory",
// "Permission denied", "Read-only file system"); empty when it can. A solve whose folder cannot keep it
// runs without being kept.
QString folderProblem(const QString& path);

// Marks a cached file as just used, so that the trim removes it last.
void markUsed(const QString& path);

}  // namespace SolvedSpotCache
