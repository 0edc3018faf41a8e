/*
 * Binds command-line flags to members and later copies the ones the user gave into a SolveConfig.
 * The constructor gives CLI11 a reference to each flag's value and keeps the returned option,
 * whose count after parsing decides whether the flag was given. applyTo leaves a field alone when
 * its flag is absent, so values from a spot file or the defaults survive. The object must
 * therefore stay in place from construction through parsing, and be read only after it.
 */
#include "spot_options.h"

namespace natives {
namespace {

// The positions double as the street and player indices of the flag arrays and of tree.sizes, so
// reordering a list would send sizes to the wrong street or player.
constexpr std::array<const char*, 3> kStreets = {"flop", "turn", "river"};
constexpr std::array<const char*, 2> kPlayers = {"oop", "ip"};

}  // namespace

// Defaults quoted in the help texts are words only: the members start value-initialised, and
// applyTo skips a flag that was not given. Changing a default here changes nothing but the help.
SpotOptions::SpotOptions(CLI::App& app) {
    const char* spot = "Spot";
    board_.option = app.add_option("--board", board_.value, "Board cards, 3 to 5, e.g. QsJh2h")->group(spot);
    pot_.option = app.add_option("--pot", pot_.value, "Starting pot in big blinds")->group(spot);
    stack_.option = app.add_option("--stack", stack_.value, "Effective stack in big blinds")->group(spot);
    oopRange_.option =
        app.add_option("--oop-range", oopRange_.value, "Range of the player out of position")->group(spot);
    ipRange_.option =
        app.add_option("--ip-range", ipRange_.value, "Range of the player in position")->group(spot);

    const char* sizes = "Bet sizes (pot percentages such as \"33%,75%\", \"a\" for all-in)";
    // Size lists are kept and copied as plain text; nothing here parses them, so a malformed size
    // passes the flag parser.
    bet_.option =
        app.add_option("--bet", bet_.value, "Bet sizes of both players on every street")->group(sizes);
    raise_.option =
        app.add_option("--raise", raise_.value, "Raise sizes of both players on every street")->group(sizes);
    // Builds the flag names from the two lists: street 0 gives --flop-bet and --flop-raise, and
    // with player 1 also --flop-ip-bet and --flop-ip-raise. Over three streets that makes 6 flags
    // for both players and 12 for a single one.
    for (int street = 0; street < 3; ++street) {
        const std::string name = kStreets[street];
        streetBet_[street].option = app.add_option("--" + name + "-bet", streetBet_[street].value,
                                                   "Bet sizes of both players on the " + name)
                                        ->group(sizes);
        streetRaise_[street].option = app.add_option("--" + name + "-raise", streetRaise_[street].value,
                                                     "Raise sizes of both players on the " + name)
                                          ->group(sizes);
        for (int player = 0; player < 2; ++player) {
            const std::string who = kPlayers[player];
            playerBet_[street][player].option =
                app.add_option("--" + name + "-" + who + "-bet", playerBet_[street][player].value,
                               "Bet sizes of " + who + " on the " + name)
                    ->group(sizes);
            playerRaise_[street][player].option =
                app.add_option("--" + name + "-" + who + "-raise", playerRaise_[street][player].value,
                               "Raise sizes of " + who + " on the " + name)
                    ->group(sizes);
        }
    }

    const char* rules = "Tree rules";
    allinThreshold_.option =
        app.add_option("--allin-threshold", allinThreshold_.value,
                       "Share of the stack above which a size becomes all-in (default 0.67)")
            ->group(rules);
    // An option with a value rather than a bare flag, so that --add-allin false can switch off
    // what a spot file switched on.
    addAllin_.option = app.add_option("--add-allin", addAllin_.value,
                                      "Offer all-in at every decision: true or false (default true)")
                           ->group(rules);
    raiseCap_.option =
        app.add_option("--raise-cap", raiseCap_.value, "Bets and raises per street (default 4)")
            ->group(rules);
    rakeRate_.option =
        app.add_option("--rake-rate", rakeRate_.value, "Rake as a fraction of the pot")->group(rules);
    rakeCap_.option = app.add_option("--rake-cap", rakeCap_.value, "Rake cap in big blinds")->group(rules);

    const char* solve = "Solving";
    threads_.option = app.add_option("--threads", threads_.value, "Worker threads")->group(solve);
    targetPercent_.option = app.add_option("--target", targetPercent_.value,
                                           "Target exploitability in % of the starting pot (default 0.3)")
                                ->group(solve);
    maxIterations_.option =
        app.add_option("--max-iterations", maxIterations_.value, "Iteration limit (default 1000)")
            ->group(solve);
    // IsMember rejects other words during parsing, which lets applyTo treat anything but the three
    // named modes as auto.
    storage_.option =
        app.add_option("--storage", storage_.value,
                       "auto (the default: 16-bit above 1 GiB of float32 storage, 12-bit regrets above 1 GiB "
                       "of 16-bit storage), float32, compressed (16-bit) or compact (12-bit regrets)")
            ->check(CLI::IsMember({"auto", "float32", "compressed", "compact"}))
            ->group(solve);
    compressed_.option = app.add_flag("--compressed", compressed_.value,
                                      "16-bit storage: about half the memory (--storage compressed)")
                             ->group(solve);
    dest_.option =
        app.add_option("--dest", dest_.value,
                       "Solution file: written after the solve; loaded instead of solving if it exists")
            ->group(solve);
}

void SpotOptions::applyTo(SolveConfig& config) const {
    TreeConfig& tree = config.tree;
    if (board_.given()) config.board = board_.value;
    if (pot_.given()) tree.startingPot = pot_.value;
    if (stack_.given()) tree.effectiveStack = stack_.value;
    if (oopRange_.given()) config.oopRange = oopRange_.value;
    if (ipRange_.given()) config.ipRange = ipRange_.value;
    for (int street = 0; street < 3; ++street) {
        for (int player = 0; player < 2; ++player) {
            // A reference into the tree, so the assignments change config directly, and the later
            // ones win. With --bet 50% --turn-bet 75% --turn-ip-bet 33%, the turn gets 75% for oop
            // and 33% for ip, while flop and river get 50% for both.
            StreetSizes& s = tree.sizes[street][player];
            if (bet_.given()) s.bet = bet_.value;
            if (raise_.given()) s.raise = raise_.value;
            if (streetBet_[street].given()) s.bet = streetBet_[street].value;
            if (streetRaise_[street].given()) s.raise = streetRaise_[street].value;
            if (playerBet_[street][player].given()) s.bet = playerBet_[street][player].value;
            if (playerRaise_[street][player].given()) s.raise = playerRaise_[street][player].value;
        }
    }
    if (allinThreshold_.given()) tree.allinThreshold = allinThreshold_.value;
    if (addAllin_.given()) tree.addAllin = addAllin_.value;
    if (raiseCap_.given()) tree.raiseCap = raiseCap_.value;
    // Copied as the fraction that was typed, unlike --target below: 0.05 stays 0.05.
    if (rakeRate_.given()) tree.rakeRate = rakeRate_.value;
    if (rakeCap_.given()) tree.rakeCap = rakeCap_.value;
    if (threads_.given()) config.threads = threads_.value;
    // The flag is in percent and the configuration holds a fraction, so 0.3 becomes 0.003.
    if (targetPercent_.given()) config.targetExploitability = targetPercent_.value / 100.0;
    if (maxIterations_.given()) config.maxIterations = maxIterations_.value;
    if (storage_.given()) {
        config.storage = storage_.value == "compressed" ? StorageMode::Compressed
                         : storage_.value == "compact"  ? StorageMode::Compact
                         : storage_.value == "float32"  ? StorageMode::Float32
                                                        : StorageMode::Automatic;
    }
    // Comes after --storage, so --compressed wins when both are given. The value is tested as
    // well, because --compressed=false also counts as given.
    if (compressed_.given() && compressed_.value) config.storage = StorageMode::Compressed;
    if (dest_.given()) config.destPath = dest_.value;
}

// An absent flag gives nullopt rather than the 0 held in value, so the caller can keep the thread
// count it already has.
std::optional<int> SpotOptions::threads() const {
    return threads_.given() ? std::optional<int>(threads_.value) : std::nullopt;
}

}  // namespace natives
