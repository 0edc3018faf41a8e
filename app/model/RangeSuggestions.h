#pragma once

// Suggestions of the range chooser: the range names that contain the most of the typed words.

#include <QString>
#include <QStringList>

// The names containing at least one of the blank-separated words of the trimmed text (case-insensitive),
// those containing more words first; names with equal counts keep their order. An empty text suggests
// nothing.
QStringList findSimilaryRange(const QString& text, const QStringList& names);
