#include "setting_ranges.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "raise_sizes.h"
#include "range_targets.h"

namespace range_generator {
namespace {

constexpr int kSteps = 20;            // mixes in 5 % steps, like the range builder's sliders
constexpr double kOpenBand = 0.03;    // mixing band of first-in ranges, share of all hands
constexpr double kBluffShare = 0.75;  // a bluffing class bluffs at most this often
constexpr double kPriceBand = 0.04;   // equity band over which calls and shoves mix around the price

double bandFor(double target) {
    return 0.3 * target + 0.004;
}

bool isBlind(Seat seat) {
    return seat == Seat::SB || seat == Seat::BB;
}

}  // namespace

ClassValues aggressiveRange(const Strategy& strategy) {
    const ClassValues raises = actionShares(strategy, Action::Raise);
    if (comboCount(raises) >= 3.0) {
        return raises;
    }
    return plus(raises, actionShares(strategy, Action::Allin));
}

SettingRanges::SettingRanges(TableSetting setting, const HandScores& scores)
    : setting_(std::move(setting)), scores_(scores) {
    // The hands that typically continue against an open: strong and well-playing ones.
    defendRange_ = HandScores::topRange(times(scores_.equityVsRandom(), scores_.realization(1.0)), 0.20);
    openScore_ =
        times(scores_.equityVs(defendRange_), scores_.realization(playabilityWeight(setting_.depth)));
}

const DecisionPoint& SettingRanges::store(const DecisionKey& key, const Strategy& strategy,
                                          const ClassValues& reach) {
    Strategy rounded = roundToSteps(strategy, kSteps);
    for (int c = 0; c < kClassCount; ++c) {
        if (reach[static_cast<std::size_t>(c)] <= 0.0) {
            rounded[static_cast<std::size_t>(c)] = Mix{};
        }
    }
    return points_[key] = DecisionPoint{key, rounded, reach};
}

const DecisionPoint* SettingRanges::find(const DecisionKey& key) const {
    const auto it = points_.find(key);
    return it == points_.end() ? nullptr : &it->second;
}

double SettingRanges::size(Seat hero, Stage stage, std::optional<Seat> villain) const {
    return raiseSize(setting_, DecisionKey{hero, stage, villain});
}

double SettingRanges::postedBlind(Seat seat) const {
    return seat == Seat::SB ? 0.5 : (seat == Seat::BB ? 1.0 : 0.0);
}

double SettingRanges::deadMoney(Seat a, Seat b) const {
    double dead = setting_.ante();
    for (const Seat blind : {Seat::SB, Seat::BB}) {
        if (blind != a && blind != b) {
            dead += postedBlind(blind);
        }
    }
    return dead;
}

const DecisionPoint& SettingRanges::rfi(Seat seat) {
    const DecisionKey key{seat, Stage::RFI, std::nullopt};
    if (const DecisionPoint* known = find(key)) {
        return *known;
    }
    const OpenTargets t = openTargets(setting_, seat);
    const ClassValues all = filledClassValues(1.0);
    const double weight = playabilityWeight(setting_.depth);
    std::vector<Tier> tiers;
    if (t.trapShare > 0.0) {
        tiers.push_back({Action::Call, openScore_, t.trapTop, bandFor(t.trapTop), t.trapShare});
    }
    if (t.allin > 0.0 && seat != Seat::SB) {
        // Short stacks: the strongest hands raise, the middling ones that hate facing a re-shove move in,
        // and the hands that play well after the flop raise again below them.
        tiers.push_back({Action::Raise, openScore_, t.raise / 2.0, kOpenBand});
        tiers.push_back({Action::Allin, scores_.jamScore(), t.allin, bandFor(t.allin)});
        tiers.push_back({Action::Raise, openScore_, t.raise / 2.0, kOpenBand});
    } else {
        tiers.push_back({Action::Raise, openScore_, t.raise, kOpenBand});
        tiers.push_back({Action::Allin, scores_.jamScore(), t.allin, bandFor(t.allin)});
    }
    // The small blind completes against the big blind's whole range.
    const ClassValues limpScore = times(scores_.equityVsRandom(), scores_.realization(weight));
    tiers.push_back({Action::Call, limpScore, t.limp, kOpenBand});
    tiers.push_back({Action::Raise, scores_.bluffScore(scores_.equityVsRandom()), t.raiseBluff,
                     bandFor(t.raiseBluff), kBluffShare});
    return store(key, allocate(all, tiers), all);
}

const DecisionPoint& SettingRanges::facingOpen(Seat hero, Seat opener) {
    const DecisionKey key{hero, Stage::FaceRFI, opener};
    if (const DecisionPoint* known = find(key)) {
        return *known;
    }
    const ClassValues openRange = actionShares(rfi(opener).strategy, Action::Raise);
    const ClassValues equity = scores_.equityVs(openRange);
    const FirstResponseTargets t = facingOpenTargets(setting_, hero, opener, rangeWidth(openRange));
    const ClassValues callScore =
        times(equity, scores_.realization(playabilityWeight(setting_.depth) * t.callPlayability));
    std::vector<Tier> tiers;
    if (t.trapShare > 0.0) {
        tiers.push_back({Action::Raise, equity, t.trapTop, bandFor(t.trapTop), t.trapShare});
    }
    tiers.push_back({Action::Raise, equity, t.valueRaise, bandFor(t.valueRaise)});
    tiers.push_back({Action::Allin, scores_.jamScore(), t.allin, bandFor(t.allin)});
    tiers.push_back(
        {Action::Raise, scores_.bluffScore(equity), t.bluffRaise, bandFor(t.bluffRaise), kBluffShare});
    tiers.push_back({Action::Call, callScore, t.call, bandFor(t.call)});
    const ClassValues all = filledClassValues(1.0);
    return store(key, allocate(all, tiers), all);
}

const DecisionPoint& SettingRanges::facingLimp() {
    const DecisionKey key{Seat::BB, Stage::FaceLimp, Seat::SB};
    if (const DecisionPoint* known = find(key)) {
        return *known;
    }
    const ClassValues limpRange = actionShares(rfi(Seat::SB).strategy, Action::Call);
    const ClassValues equity = scores_.equityVs(limpRange);
    const FirstResponseTargets t = facingLimpTargets(setting_);
    std::vector<Tier> tiers = {
        {Action::Raise, equity, t.valueRaise, bandFor(t.valueRaise)},
        {Action::Allin, scores_.jamScore(), t.allin, bandFor(t.allin)},
        {Action::Raise, scores_.bluffScore(equity), t.bluffRaise, bandFor(t.bluffRaise), kBluffShare},
        {Action::Call, equity, t.call, 0.0},
    };
    const ClassValues all = filledClassValues(1.0);
    return store(key, allocate(all, tiers), all);
}

Strategy SettingRanges::answerReraise(const DecisionKey& key, const ClassValues& reach,
                                      const ClassValues& villainRange, double invested,
                                      const ReraiseResponseTargets& t) {
    if (isCommitted(setting_, key.stage)) {
        // The raiser cannot fold to a shove any more: shove when the equity pays for the rest of the stack.
        return callByPrice(reach, villainRange, invested, key.hero, key.villain.value(), Action::Allin);
    }
    const ClassValues equity = scores_.equityVs(villainRange);
    Strategy start{};
    if (t.continueEquity) {
        const Strategy continuing =
            continueByPrice(reach, equity, *t.continueEquity, kPriceBand, Action::Call);
        const Strategy moving = continueByPrice(reach, equity, t.allinEquity, kPriceBand, Action::Allin);
        for (int c = 0; c < kClassCount; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            start[i].allin = std::min(moving[i].allin, continuing[i].call);
            start[i].call = continuing[i].call - start[i].allin;
        }
    }
    const ClassValues callScore =
        times(equity, scores_.realization(playabilityWeight(setting_.depth) * t.callPlayability));
    const ClassValues bluffScore = scores_.bluffScore(equity);
    std::vector<Tier> tiers;
    if (t.trapShare > 0.0) {
        tiers.push_back({Action::Raise, equity, t.trapTop, bandFor(t.trapTop), t.trapShare});
    }
    tiers.push_back({Action::Raise, equity, t.valueRaise, bandFor(t.valueRaise)});
    tiers.push_back({Action::Allin, equity, t.valueAllin, bandFor(t.valueAllin)});
    tiers.push_back({Action::Raise, bluffScore, t.bluffRaise, bandFor(t.bluffRaise), kBluffShare});
    tiers.push_back({Action::Allin, bluffScore, t.bluffAllin, bandFor(t.bluffAllin), kBluffShare});
    tiers.push_back({Action::Call, callScore, t.call, bandFor(t.call)});
    return allocate(reach, tiers, start);
}

const DecisionPoint& SettingRanges::facingIsolation() {
    const DecisionKey key{Seat::SB, Stage::FaceRFI, Seat::BB};
    if (const DecisionPoint* known = find(key)) {
        return *known;
    }
    const ClassValues reach = actionShares(rfi(Seat::SB).strategy, Action::Call);
    const ClassValues isolation = actionShares(facingLimp().strategy, Action::Raise);
    return store(key, answerReraise(key, reach, isolation, 1.0, facingIsolationTargets(setting_)), reach);
}

const DecisionPoint& SettingRanges::facing3Bet(Seat opener, Seat threeBettor) {
    const DecisionKey key{opener, Stage::Face3Bet, threeBettor};
    if (const DecisionPoint* known = find(key)) {
        return *known;
    }
    const ClassValues reach = actionShares(rfi(opener).strategy, Action::Raise);
    const ClassValues threeBets = aggressiveRange(facingOpen(threeBettor, opener).strategy);
    const bool inPosition = isBlind(threeBettor) && opener != Seat::SB;
    const double invested = size(opener, Stage::RFI, std::nullopt);
    return store(key, answerReraise(key, reach, threeBets, invested, facing3BetTargets(setting_, inPosition)),
                 reach);
}

const DecisionPoint& SettingRanges::facing4Bet(Seat threeBettor, Seat opener) {
    const DecisionKey key{threeBettor, Stage::Face4Bet, opener};
    if (const DecisionPoint* known = find(key)) {
        return *known;
    }
    const ClassValues reach = actionShares(facingOpen(threeBettor, opener).strategy, Action::Raise);
    const ClassValues fourBets = times(actionShares(rfi(opener).strategy, Action::Raise),
                                       aggressiveRange(facing3Bet(opener, threeBettor).strategy));
    const bool inPosition = !isBlind(threeBettor);
    const double invested = size(threeBettor, Stage::FaceRFI, opener);
    return store(key, answerReraise(key, reach, fourBets, invested, facing4BetTargets(setting_, inPosition)),
                 reach);
}

Strategy SettingRanges::callByPrice(const ClassValues& reach, const ClassValues& villainRange,
                                    double invested, Seat hero, Seat villain, Action action) const {
    const double stack = setting_.bigBlinds;
    const double required =
        (stack - invested) / (2.0 * stack + deadMoney(hero, villain)) + allinRiskPremium(setting_);
    return continueByPrice(reach, scores_.equityVs(villainRange), required, kPriceBand, action);
}

std::optional<DecisionPoint> SettingRanges::openerFacingShove(Seat opener, Seat shover) {
    ClassValues reach{};
    ClassValues shoves{};
    double invested = 0.0;
    if (setting_.depth == Depth::Cash100) {
        // Open, 3-bet, 4-bet, and the 3-bettor moves in.
        reach = times(actionShares(rfi(opener).strategy, Action::Raise),
                      actionShares(facing3Bet(opener, shover).strategy, Action::Raise));
        shoves = times(actionShares(facingOpen(shover, opener).strategy, Action::Raise),
                       actionShares(facing4Bet(shover, opener).strategy, Action::Allin));
        invested = size(opener, Stage::Face3Bet, shover);
    } else if (setting_.depth == Depth::Mtt20 && opener == Seat::SB && shover == Seat::BB) {
        // Short-handed blind battles start with a limp far more often than with a raise.
        reach = actionShares(rfi(Seat::SB).strategy, Action::Call);
        shoves = actionShares(facingLimp().strategy, Action::Allin);
        invested = 1.0;
    } else {
        // Open, and the next player moves in over it.
        reach = actionShares(rfi(opener).strategy, Action::Raise);
        shoves = actionShares(facingOpen(shover, opener).strategy, Action::Allin);
        invested = size(opener, Stage::RFI, std::nullopt);
    }
    if (comboCount(reach) < 1.0 || comboCount(shoves) < 1.0) {
        return std::nullopt;
    }
    const DecisionKey key{opener, Stage::FaceAllin, shover};
    return store(key, callByPrice(reach, shoves, invested, opener, shover, Action::Call), reach);
}

std::optional<DecisionPoint> SettingRanges::laterSeatFacingShove(Seat hero, Seat shover) {
    ClassValues reach{};
    ClassValues shoves{};
    double invested = 0.0;
    if (setting_.depth == Depth::Mtt40) {
        // Open, small 3-bet, and the opener moves in.
        reach = actionShares(facingOpen(hero, shover).strategy, Action::Raise);
        shoves = times(actionShares(rfi(shover).strategy, Action::Raise),
                       actionShares(facing3Bet(shover, hero).strategy, Action::Allin));
        invested = size(hero, Stage::FaceRFI, shover);
    } else if (setting_.depth == Depth::Mtt20) {
        // An open shove.
        reach = filledClassValues(1.0);
        shoves = actionShares(rfi(shover).strategy, Action::Allin);
        invested = postedBlind(hero);
    } else {
        return std::nullopt;
    }
    if (comboCount(reach) < 1.0 || comboCount(shoves) < 1.0) {
        return std::nullopt;
    }
    const DecisionKey key{hero, Stage::FaceAllin, shover};
    return store(key, callByPrice(reach, shoves, invested, hero, shover, Action::Call), reach);
}

std::vector<DecisionPoint> SettingRanges::build() {
    const std::vector<Seat> seats = seatsOf(setting_.players);
    for (std::size_t i = 0; i + 1 < seats.size(); ++i) {
        rfi(seats[i]);
    }
    facingLimp();
    facingIsolation();
    for (std::size_t o = 0; o + 1 < seats.size(); ++o) {
        for (std::size_t h = o + 1; h < seats.size(); ++h) {
            facingOpen(seats[h], seats[o]);
            facing3Bet(seats[o], seats[h]);
            facing4Bet(seats[h], seats[o]);
            openerFacingShove(seats[o], seats[h]);
            laterSeatFacingShove(seats[h], seats[o]);
        }
    }
    std::vector<DecisionPoint> points;
    for (const auto& [key, point] : points_) {
        bool plays = false;
        for (const Mix& mix : point.strategy) {
            plays = plays || mix.continues() > 0.0;
        }
        if (plays) {
            points.push_back(point);
        }
    }
    return points;
}

}  // namespace range_generator
