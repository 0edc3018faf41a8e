/*
 * Turns the presolve tool's command line into checked settings. defineOptions ties each flag to a
 * field of RawOptions, the caller then runs the parse, and resolveOptions turns the raw values
 * into PresolveOptions, throwing OptionError at the first one it refuses. chosenFlops and
 * shardFlops serve the build afterwards: one picks the explicit flops or the set's list, the other
 * cuts a shard's share out of a list.
 */
#include "presolve_options.h"

#include <QSet>
#include <cctype>
#include <charconv>

#include "model/poker_card.h"

namespace presolve {

namespace {

std::string lowered(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // non-ASCII bytes, hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// One flop of --flops in its card text ("ahkd2c" gives "AhKd2c"): three distinct valid cards.
QString checkedFlop(const QString& text) {
    // A wrong length or a bad rank or suit leaves fewer than three cards here, so the single check
    // after the loop catches these cases as well as repeated cards.
    QList<CardItem> cards;
    if (text.size() == 6) {
        for (int i = 0; i < 6; i += 2) {
            const std::optional<CardValue> rank = str2CardValue(text.mid(i, 1));
            const QChar suitLetter = text[i + 1].toLower();
            // The position of the letter is cast straight to CardSuit ("c" gives 3), so this order
            // must stay that of the enum's values.
            const QString suits = QStringLiteral("shdc");
            if (!rank || !suits.contains(suitLetter)) {
                break;
            }
            cards.append(CardItem(static_cast<CardSuit>(suits.indexOf(suitLetter)), *rank));
        }
    }
    if (cards.size() != 3 || cards[0] == cards[1] || cards[0] == cards[2] || cards[1] == cards[2]) {
        throw OptionError("--flops: invalid flop \"" + text.toStdString() +
                          "\" (three different cards, as AsKd7h)");
    }
    return cards[0].toString() + cards[1].toString() + cards[2].toString();
}

QStringList parseFlopList(const std::string& text) {
    QStringList flops;
    QSet<QString> seen;
    // Empty parts are dropped, so a trailing comma does no harm; a part of spaces alone survives
    // the split and is refused by checkedFlop.
    for (const QString& part : QString::fromStdString(text).split(u',', Qt::SkipEmptyParts)) {
        const QString flop = checkedFlop(part.trimmed());
        // Compares the normalised text, so "ahkd2c" after "AhKd2c" counts as a repeat.
        if (seen.contains(flop)) {
            throw OptionError("--flops: flop " + flop.toStdString() + " is listed twice");
        }
        seen.insert(flop);
        flops.append(flop);
    }
    // Reached for text made of commas alone; resolveOptions does not call this for an empty
    // option.
    if (flops.isEmpty()) {
        throw OptionError("--flops: no flop given");
    }
    return flops;
}

std::optional<QString> optionalText(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(text));
}

}  // namespace

// CLI11 keeps references to the fields of `raw`, so it must outlive the parse. The options without
// a captured default use empty text or 0 for "not given", and their help text describes the
// fallback in words.
void defineOptions(CLI::App& app, RawOptions& raw) {
    app.add_option("--players", raw.players, "Seats at the table: 6 or 9")->capture_default_str();
    app.add_option("--match", raw.match, "Match type: cash or mtt")->capture_default_str();
    app.add_option("--bb", raw.maxBB, "Stack depth in big blinds")->capture_default_str();
    app.add_option("--ip", raw.ip, "In-position seat against the big blind: utg or bu")
        ->capture_default_str();
    app.add_flag("--3bet", raw.threeBet,
                 "3-bet pot (the in-position seat's range facing a 3-bet) instead of a "
                 "single raised pot");
    app.add_option("--flop-set", raw.flopSet, "subset (184 flops) or full (1755 flops)")
        ->capture_default_str();
    app.add_option(
        "--flops", raw.flops,
        "Comma-separated flops to build instead of the set's list (kept in the set's folder tree)");
    app.add_option("--cache-root", raw.cacheRoot,
                   "Cache root folder (default: FlopCacheRootDir of the settings, else ./flopcache)");
    app.add_option("--threads", raw.threads, "Solver threads per flop (default: the settings' thread count)");
    app.add_option(
        "--target", raw.target,
        "Target exploitability as a fraction of the pot, e.g. 0.003 (default: the settings' target)");
    app.add_option("--shard", raw.shard, "Build only every N-th flop starting at K (0-based): K/N")
        ->capture_default_str();
    app.add_option("--settings", raw.settingsFile,
                   "Settings file (INI) to take the solver settings from (default: built-in defaults)");
    app.add_option("--documents-dir", raw.documentsDir,
                   "Documents folder whose Brivane/preflopranges holds your own ranges (default: the "
                   "platform's documents folder)");
}

Shard parseShard(const std::string& text) {
    const auto slash = text.find('/');
    Shard shard;
    bool ok = slash != std::string::npos;
    if (ok) {
        const char* begin = text.data();
        const auto first = std::from_chars(begin, begin + slash, shard.index);
        const auto second = std::from_chars(begin + slash + 1, begin + text.size(), shard.count);
        // Both numbers must fill their side of the slash entirely: "2/8" passes, while "2x/8",
        // "/8" and "2/8/3" fail. from_chars accepts a minus sign and reports overflow through ec,
        // so the range is checked separately. A count of at least 1 is what lets the loop in
        // shardFlops advance.
        ok = first.ec == std::errc() && first.ptr == begin + slash && second.ec == std::errc() &&
             second.ptr == begin + text.size() && shard.count >= 1 && shard.index >= 0 &&
             shard.index < shard.count;
    }
    if (!ok) {
        throw OptionError("--shard: \"" + text + "\" is not K/N with 0 <= K < N");
    }
    return shard;
}

QStringList shardFlops(const QStringList& flops, const Shard& shard) {
    QStringList selected;
    // Shard 1/3 of ten flops takes indexes 1, 4 and 7. Shards 0 to N-1 cover a list without
    // overlap provided each run uses the same list in the same order. An index past the end gives
    // an empty list.
    for (qsizetype i = shard.index; i < flops.size(); i += shard.count) {
        selected.append(flops[i]);
    }
    return selected;
}

QStringList chosenFlops(const PresolveOptions& options) {
    return options.explicitFlops.isEmpty() ? strategicFlops(options.flopSet) : options.explicitFlops;
}

PresolveOptions resolveOptions(const RawOptions& raw) {
    PresolveOptions options;
    if (raw.players != 6 && raw.players != 9) {
        throw OptionError("--players: " + std::to_string(raw.players) + " (6 or 9)");
    }
    options.players = raw.players;

    const std::string match = lowered(raw.match);
    if (match == "cash") {
        options.matchType = MatchType::Cash;
    } else if (match == "mtt") {
        options.matchType = MatchType::MTT;
    } else {
        throw OptionError("--match: " + raw.match + " (cash or mtt)");
    }

    if (raw.maxBB < 1) {
        throw OptionError("--bb: " + std::to_string(raw.maxBB) + " (at least 1)");
    }
    options.maxBB = raw.maxBB;

    const std::string ip = lowered(raw.ip);
    if (ip == "utg") {
        options.ipPos = TablePosition::UTG;
    } else if (ip == "bu") {
        options.ipPos = TablePosition::BU;
    } else {
        throw OptionError("--ip: " + raw.ip + " (utg or bu)");
    }
    options.is3bet = raw.threeBet;

    const std::string flopSet = lowered(raw.flopSet);
    if (flopSet == "subset") {
        options.flopSet = FlopSet::Subset184;
    } else if (flopSet == "full") {
        options.flopSet = FlopSet::Full1755;
    } else {
        throw OptionError("--flop-set: " + raw.flopSet + " (subset or full)");
    }
    // Left empty, explicitFlops tells chosenFlops to fall back on the set's list.
    if (!raw.flops.empty()) {
        options.explicitFlops = parseFlopList(raw.flops);
    }

    options.cacheRoot = optionalText(raw.cacheRoot);
    // 0 stands for "not given" and leaves the field unset; a negative count is an error.
    if (raw.threads != 0) {
        if (raw.threads < 1) {
            throw OptionError("--threads: " + std::to_string(raw.threads) + " (at least 1)");
        }
        options.threads = raw.threads;
    }
    if (raw.target != 0.0) {
        // Written as a negated comparison so that NaN is refused too, which `<= 0.0` would let
        // through.
        if (!(raw.target > 0.0)) {
            throw OptionError("--target: " + std::to_string(raw.target) + " (greater than 0)");
        }
        options.target = raw.target;
    }
    options.shard = parseShard(raw.shard);
    options.settingsFile = optionalText(raw.settingsFile);
    options.documentsDir = optionalText(raw.documentsDir);
    return options;
}

}  // namespace presolve
