#pragma once

// A failed solve's reason from the engine in the player's language where the program knows its words (a game
// too large for the memory available, the most common failure, with its figures); any other reason as the
// engine gave it.

#include <QString>

QString solveFailureText(const QString& reason);
