/*
 * Turns a SolveConfig into JSON text and back. Reading parses the text, refuses unknown keys in
 * every object it enters, and passes the values through small typed readers that throw on a wrong
 * type. The results gather in a copy, which replaces the caller's configuration only once
 * everything has been read. Writing fills an ordered object, so the order of the assignments is
 * the order of the keys in the text. Both directions take the street and player names from the
 * same two tables.
 */
#include "config_json.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "natives/cards.h"

namespace natives {
namespace {

using nlohmann::ordered_json;

// The position is the street's index in TreeConfig::sizes, and likewise the player's in the table
// below. Another order would attach the sizes in existing files to other streets. The key lists in
// applyConfigJson repeat these names, so a change is needed in both places.
constexpr std::array<const char*, 3> kStreets = {"flop", "turn", "river"};
constexpr std::array<const char*, 2> kPlayers = {"oop", "ip"};

// The readers rely on this never returning: the code after a failed check uses the value as if the
// check had passed.
[[noreturn]] void fail(const std::string& what) {
    throw SolverError("invalid spot: " + what);
}

// Hands its argument back so that a check and a binding fit in one expression. The result refers
// to the caller's value and lives only as long as that does.
const ordered_json& objectAt(const ordered_json& json, const std::string& where) {
    if (!json.is_object()) fail(where + " must be an object");
    return json;
}

// A misspelt key fails here instead of being ignored with the old value still in force. An empty
// `where` stands for the top level, and the message then names no place.
void checkKeys(const ordered_json& json, const std::string& where,
               std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : json.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) fail("unknown key \"" + key + "\"" + (where.empty() ? "" : " in " + where));
    }
}

std::string textAt(const ordered_json& value, const std::string& key) {
    if (!value.is_string()) fail("\"" + key + "\" must be a text");
    return value.get<std::string>();
}

int intAt(const ordered_json& value, const std::string& key) {
    // A number written with a decimal point, such as 100.0, is parsed as floating point and
    // refused here.
    if (!value.is_number_integer()) fail("\"" + key + "\" must be a whole number");
    // Read as 64 bits first, so that 3000000000 is reported as out of range instead of wrapping to
    // a negative int.
    const auto v = value.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) fail("\"" + key + "\" is out of range");
    return static_cast<int>(v);
}

double numberAt(const ordered_json& value, const std::string& key) {
    // Whole numbers pass too, so 1 and 1.0 are both accepted.
    if (!value.is_number()) fail("\"" + key + "\" must be a number");
    return value.get<double>();
}

bool boolAt(const ordered_json& value, const std::string& key) {
    if (!value.is_boolean()) fail("\"" + key + "\" must be true or false");
    return value.get<bool>();
}

// true (16-bit), false (float32), "auto" (StorageMode::Automatic) or "compact".
StorageMode storageAt(const ordered_json& value, const std::string& key) {
    if (value.is_string() && value.get<std::string>() == kAutomaticStorageText) return StorageMode::Automatic;
    if (value.is_string() && value.get<std::string>() == kCompactStorageText) return StorageMode::Compact;
    // Any text other than the two above also ends here, as it is no boolean.
    if (!value.is_boolean()) {
        fail("\"" + key + "\" must be true, false, \"" + kAutomaticStorageText + "\" or \"" + kCompactStorageText +
             "\"");
    }
    return value.get<bool>() ? StorageMode::Compressed : StorageMode::Float32;
}

// The steps of a line go out as the numbers they are stored as. A card read as "Kd" is therefore
// written as its index, and "*" as the value of kEveryCard; lineStepAt accepts both again as whole
// numbers.
ordered_json locksToJson(const std::vector<NodeLock>& locks) {
    ordered_json out = ordered_json::array();
    for (const NodeLock& lock : locks) {
        ordered_json json;
        json["line"] = lock.line;
        if (!lock.hands.empty()) json["hands"] = lock.hands;
        json["frequencies"] = lock.frequencies;
        out.push_back(std::move(json));
    }
    return out;
}

// A step of a lock's line: an action index or card index, or a card as text ("Kd"), "*" for every card.
int lineStepAt(const ordered_json& step) {
    if (!step.is_string()) return intAt(step, "line");
    const std::string text = step.get<std::string>();
    if (text == "*") return kEveryCard;
    // The card parser's error is replaced by one that names the lock's field and carries the same
    // "invalid spot" prefix as the other errors here.
    try {
        return parseCard(text);
    } catch (const SolverError&) {
        fail("\"line\" of a lock holds \"" + text + "\", which is neither a card nor \"*\"");
    }
}

// The result replaces the configuration's locks and is not added to them, so applying "locks": []
// removes those that were set.
std::vector<NodeLock> locksAt(const ordered_json& value) {
    if (!value.is_array()) fail("\"locks\" must be a list");
    std::vector<NodeLock> locks;
    for (const ordered_json& item : value) {
        objectAt(item, "a lock");
        checkKeys(item, "a lock", {"line", "hands", "frequencies"});
        // Both keys must be known to exist before they are indexed below: on a const object, the
        // library's operator[] has no defined result for a missing key.
        if (!item.contains("line") || !item.contains("frequencies"))
            fail("a lock needs a \"line\" and \"frequencies\"");
        NodeLock lock;
        if (!item["line"].is_array()) fail("\"line\" of a lock must be a list");
        for (const ordered_json& step : item["line"]) lock.line.push_back(lineStepAt(step));
        // A lock without this key keeps an empty list, which is the state that locksToJson writes
        // by leaving the key out.
        if (item.contains("hands")) {
            if (!item["hands"].is_array()) fail("\"hands\" of a lock must be a list");
            for (const ordered_json& hand : item["hands"]) lock.hands.push_back(textAt(hand, "hands"));
        }
        if (!item["frequencies"].is_array()) fail("\"frequencies\" of a lock must be a list");
        for (const ordered_json& f : item["frequencies"])
            lock.frequencies.push_back(numberAt(f, "frequencies"));
        locks.push_back(std::move(lock));
    }
    return locks;
}

}  // namespace

std::string configToJson(const SolveConfig& config, int indent) {
    const TreeConfig& tree = config.tree;
    ordered_json sizes = ordered_json::object();
    for (int street = 0; street < 3; ++street) {
        ordered_json players = ordered_json::object();
        for (int player = 0; player < 2; ++player) {
            const StreetSizes& s = tree.sizes[street][player];
            // The library turns a list made up of pairs that start with a text into an object, so
            // this yields the keys "bet" and "raise", not nested arrays.
            players[kPlayers[player]] = ordered_json{{"bet", s.bet}, {"raise", s.raise}};
        }
        sizes[kStreets[street]] = players;
    }
    ordered_json json;
    json["board"] = config.board;
    json["pot"] = tree.startingPot;
    json["stack"] = tree.effectiveStack;
    json["oop_range"] = config.oopRange;
    json["ip_range"] = config.ipRange;
    json["sizes"] = sizes;
    json["allin_threshold"] = tree.allinThreshold;
    json["add_allin"] = tree.addAllin;
    json["raise_cap"] = tree.raiseCap;
    json["rake"] = ordered_json{{"rate", tree.rakeRate}, {"cap", tree.rakeCap}};
    json["threads"] = config.threads;
    json["target_exploitability"] = config.targetExploitability;
    json["max_iterations"] = config.maxIterations;
    // Two modes go out as text and the other two as a boolean, the mirror image of storageAt, so
    // each of the four reads back as itself.
    if (config.storage == StorageMode::Automatic) {
        json["compressed"] = kAutomaticStorageText;
    } else if (config.storage == StorageMode::Compact) {
        json["compressed"] = kCompactStorageText;
    } else {
        json["compressed"] = config.storage == StorageMode::Compressed;
    }
    json["destination"] = config.destPath;
    // Written only when it is not the default, so that spots in whole big blinds stay as they were.
    if (config.bigBlind != 1) json["big_blind"] = config.bigBlind;
    // Written only when there are locks, so that spots without them stay as they were.
    if (!config.locks.empty()) json["locks"] = locksToJson(config.locks);
    return json.dump(indent);
}

// The checks run from the outside in: syntax, the top-level type, the key names, then the values.
// An unknown key at the top level is therefore reported before any bad value.
void applyConfigJson(std::string_view text, SolveConfig& config) {
    ordered_json json;
    try {
        json = ordered_json::parse(text);
    } catch (const ordered_json::exception& e) {
        // The library's exception becomes a SolverError, so that callers handle bad syntax and bad
        // values alike; its own text is kept for the details.
        fail(std::string("not valid JSON (") + e.what() + ")");
    }
    objectAt(json, "the spot");
    // The chain of branches below has no final else, so a key listed here without a branch would
    // be accepted and ignored. A new field needs an entry here, a branch there and a line in
    // configToJson.
    checkKeys(json, "",
              {"board", "pot", "stack", "oop_range", "ip_range", "sizes", "allin_threshold", "add_allin",
               "raise_cap", "rake", "threads", "target_exploitability", "max_iterations", "compressed",
               "destination", "big_blind", "locks"});

    // Work on a copy so that a bad value leaves `config` unchanged.
    SolveConfig next = config;
    TreeConfig& tree = next.tree;
    for (const auto& [key, value] : json.items()) {
        if (key == "board")
            next.board = textAt(value, key);
        else if (key == "pot")
            tree.startingPot = intAt(value, key);
        else if (key == "stack")
            tree.effectiveStack = intAt(value, key);
        else if (key == "oop_range")
            next.oopRange = textAt(value, key);
        else if (key == "ip_range")
            next.ipRange = textAt(value, key);
        else if (key == "allin_threshold")
            tree.allinThreshold = numberAt(value, key);
        else if (key == "add_allin")
            tree.addAllin = boolAt(value, key);
        else if (key == "raise_cap")
            tree.raiseCap = intAt(value, key);
        else if (key == "threads")
            next.threads = intAt(value, key);
        else if (key == "target_exploitability")
            next.targetExploitability = numberAt(value, key);
        else if (key == "max_iterations")
            next.maxIterations = intAt(value, key);
        else if (key == "compressed")
            next.storage = storageAt(value, key);
        else if (key == "destination")
            next.destPath = textAt(value, key);
        else if (key == "big_blind")
            next.bigBlind = intAt(value, key);
        else if (key == "locks")
            next.locks = locksAt(value);
        else if (key == "rake") {
            objectAt(value, "\"rake\"");
            checkKeys(value, "\"rake\"", {"rate", "cap"});
            // Each of the two is optional: an object with only "rate" leaves the cap as it was.
            if (value.contains("rate")) tree.rakeRate = numberAt(value["rate"], "rake.rate");
            if (value.contains("cap")) tree.rakeCap = numberAt(value["cap"], "rake.cap");
        } else if (key == "sizes") {
            objectAt(value, "\"sizes\"");
            checkKeys(value, "\"sizes\"", {"flop", "turn", "river"});
            // Sizes are merged level by level. A spot that gives only sizes.turn.ip.bet changes
            // that one of the twelve texts and leaves the other eleven alone.
            for (int street = 0; street < 3; ++street) {
                if (!value.contains(kStreets[street])) continue;
                const std::string streetName = std::string("sizes.") + kStreets[street];
                const ordered_json& players = objectAt(value[kStreets[street]], "\"" + streetName + "\"");
                checkKeys(players, "\"" + streetName + "\"", {"oop", "ip"});
                for (int player = 0; player < 2; ++player) {
                    if (!players.contains(kPlayers[player])) continue;
                    // The dotted path serves the error messages, for example "sizes.turn.ip.bet"
                    // must be a text.
                    const std::string playerName = streetName + "." + kPlayers[player];
                    const ordered_json& s = objectAt(players[kPlayers[player]], "\"" + playerName + "\"");
                    checkKeys(s, "\"" + playerName + "\"", {"bet", "raise"});
                    StreetSizes& target = tree.sizes[street][player];
                    if (s.contains("bet")) target.bet = textAt(s["bet"], playerName + ".bet");
                    if (s.contains("raise")) target.raise = textAt(s["raise"], playerName + ".raise");
                }
            }
        }
    }
    config = std::move(next);
}

// Starting from a fresh configuration matters for the keys that configToJson leaves out: a missing
// "big_blind" or "locks" gives the default here, while applyConfigJson on a used configuration
// would keep the earlier value.
SolveConfig configFromJson(std::string_view json) {
    SolveConfig config;
    applyConfigJson(json, config);
    return config;
}

// These names are for display and are not the file format: storageAt would refuse "16-bit". The
// default branch covers Automatic. The results are constant texts that nobody has to free.
const char* storageName(StorageMode mode) {
    switch (mode) {
        case StorageMode::Float32: return "float32";
        case StorageMode::Compressed: return "16-bit";
        case StorageMode::Compact: return "12-bit regrets";
        default: return kAutomaticStorageText;
    }
}

}  // namespace natives
