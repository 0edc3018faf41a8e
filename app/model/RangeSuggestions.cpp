/*
 * Ranks range names by how many of the typed words each contains as a substring, ignoring case.
 */
#include "model/RangeSuggestions.h"

#include <algorithm>
#include <utility>
#include <vector>

QStringList findSimilaryRange(const QString& text, const QStringList& names) {
    const QStringList words = text.trimmed().toLower().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return {};
    }
    std::vector<std::pair<int, QString>> counted;
    for (const QString& name : names) {
        const QString lower = name.toLower();
        // Typing "utg rfi" counts 2 for "UTG_RFI" and 1 for "UTG_Call"; a word typed twice counts
        // twice.
        const auto count = static_cast<int>(
            std::count_if(words.begin(), words.end(), [&lower](const QString& word) { return lower.contains(word); }));
        if (count > 0) {
            counted.emplace_back(count, name);
        }
    }
    // The sort has to be stable, or names with equal counts would lose their incoming order.
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList result;
    for (const auto& [count, name] : counted) {
        result.append(name);
    }
    return result;
}
