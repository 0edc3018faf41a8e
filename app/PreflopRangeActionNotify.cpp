/*
 * Keeps the range builder's state as one immutable value and replaces it whole on a change. Each
 * mutator derives a new PreflopRangeMakerData with copyWith and hands it to setValue, which stores
 * it and then notifies. A slider move enters through changeSlider, which applies the rules of the
 * current mode and passes the resulting mix to setRaiseFold, setRaiseCallFold or
 * setAllinRaiseCallFold; these rewrite the selected records together with the slider values.
 * Percentages run on a scale of 0 to 100, and fold is what the other actions leave over.
 */
#include "PreflopRangeActionNotify.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "model/double_text.h"

// Despite the name, fold starts at 100, from the member defaults. The default constructor is
// private, so code outside the class gets its starting value here.
PreflopRangeMakerData PreflopRangeMakerData::zeros() {
    return PreflopRangeMakerData();
}

// Starts from a full copy, so fields without an entry in Changes carry over. Callers use
// designated initializers, which must follow the declaration order of Changes: raise, fold, call,
// allin.
PreflopRangeMakerData PreflopRangeMakerData::copyWith(const Changes& changes) const {
    PreflopRangeMakerData next = *this;
    next.raisePercentage_ = changes.raise.value_or(raisePercentage_);
    next.foldPercentage_ = changes.fold.value_or(foldPercentage_);
    next.callPercentage_ = changes.call.value_or(callPercentage_);
    next.allinPercentage_ = changes.allin.value_or(allinPercentage_);
    // A present but empty list clears the selection, while an absent one keeps it.
    if (changes.selectedCards) {
        next.selectedCards_ = *changes.selectedCards;
    }
    next.dropDownCardActionValueIndex_ =
        changes.dropDownCardActionValueIndex.value_or(dropDownCardActionValueIndex_);
    next.duringMaking_ = changes.duringMaking.value_or(duringMaking_);
    next.duringSelectMode_ = changes.duringSelectMode.value_or(duringSelectMode_);
    return next;
}

PreflopRangeMakerData PreflopRangeMakerData::enableGenerate(bool on) const {
    if (duringMaking_ == on) {
        return *this;
    }
    return copyWith({.duringMaking = on});
}

bool PreflopRangeMakerData::isCardPairSelected(const RangeCardPair& pair) const {
    return std::any_of(selectedCards_.cbegin(), selectedCards_.cend(),
                       [&pair](const RangeCardFrequency& record) { return record.cardPair == pair; });
}

// Covers the four slider values only; the selection, the mode and the two flags are left out.
QString PreflopRangeMakerData::toString() const {
    return QStringLiteral("PreflopRangeMakerData{raisePercentage: ") +
           doubleToShortestText(raisePercentage_) + QStringLiteral(", foldPercentage: ") +
           doubleToShortestText(foldPercentage_) + QStringLiteral(", callPercentage: ") +
           doubleToShortestText(callPercentage_) + QStringLiteral(", allinPercentage: ") +
           doubleToShortestText(allinPercentage_) + u'}';
}

// The array order must match the values of RangeActionMode, since the index is used directly. The
// result is the untranslated key; QT_TRANSLATE_NOOP only marks the text for translation. An index
// below 0 or above 4 throws std::out_of_range.
QString rangeActionModeName(int modeIndex) {
    static const std::array<const char*, 5> names = {
        QT_TRANSLATE_NOOP("Quintor", "RaiseFold"), QT_TRANSLATE_NOOP("Quintor", "RaiseCallFold"),
        QT_TRANSLATE_NOOP("Quintor", "RaiseAllinCallFold"), QT_TRANSLATE_NOOP("Quintor", "RaiseCall"),
        QT_TRANSLATE_NOOP("Quintor", "CallFold")};
    if (modeIndex < 0 || modeIndex >= static_cast<int>(names.size())) {
        throw std::out_of_range("invalid range action mode index");
    }
    return QString::fromLatin1(names[static_cast<std::size_t>(modeIndex)]);
}

PreflopRangeActionNotify::PreflopRangeActionNotify(QObject* parent)
    : ChangeNotifier(parent), value_(PreflopRangeMakerData::zeros()) {}

// The function-local static is built on the first call and shared by later ones, so callers reach
// the same family.
NotifierFamily<PreflopRangeActionNotify>& PreflopRangeActionNotify::prelfopRangePercentage() {
    static NotifierFamily<PreflopRangeActionNotify> family;
    return family;
}

// The value is stored before the notification, so a watcher that reads value() sees the new state.
// There is no comparison with the old value: setting an equal state notifies too.
void PreflopRangeActionNotify::setValue(const PreflopRangeMakerData& value) {
    value_ = value;
    notifyChanged();
}

void PreflopRangeActionNotify::enableGenerate(bool on) {
    setValue(value_.enableGenerate(on));
}

void PreflopRangeActionNotify::setSelectMode(bool on) {
    setValue(value_.copyWith({.duringSelectMode = on}));
}

// Choosing the current mode again returns early, so the sliders keep their values and no
// notification goes out.
void PreflopRangeActionNotify::setCardActionsDropDownIndex(int index) {
    if (index == value_.dropDownCardActionValueIndex()) {
        return;
    }
    setValue(value_.copyWith(
        {.raise = 0.0, .fold = 0.0, .call = 0.0, .allin = 0.0, .dropDownCardActionValueIndex = index}));
}

// Mode and flags stay as they are. Fold becomes 0 here, unlike in resetAll, which returns it to
// 100.
void PreflopRangeActionNotify::clearSelectCards() {
    setValue(value_.copyWith({.raise = 0.0,
                              .fold = 0.0,
                              .call = 0.0,
                              .allin = 0.0,
                              .selectedCards = QList<RangeCardFrequency>()}));
}

// The two flags are not listed, so building and multiple selection stay on if they were on.
void PreflopRangeActionNotify::resetAll() {
    setValue(value_.copyWith({.raise = 0.0,
                              .fold = 100.0,
                              .call = 0.0,
                              .allin = 0.0,
                              .selectedCards = QList<RangeCardFrequency>(),
                              .dropDownCardActionValueIndex = 0}));
}

void PreflopRangeActionNotify::setRaiseFold(double raise) {
    setRaiseCallFold(raise, 0.0, 100.0 - raise);
}

// Gives each selected class the same mix and sets all-in to 0. The caller must pass shares that
// add up to 100, as nothing is checked here. The RangeCardFrequency constructor takes raise, call,
// fold, all-in, an order that differs from Changes.
void PreflopRangeActionNotify::setRaiseCallFold(double raise, double call, double fold) {
    QList<RangeCardFrequency> selected;
    selected.reserve(value_.selectedCards().size());
    for (const RangeCardFrequency& record : value_.selectedCards()) {
        selected.append(RangeCardFrequency(record.cardPair, raise, call, fold, 0.0));
    }
    setValue(value_.copyWith(
        {.raise = raise, .fold = fold, .call = call, .allin = 0.0, .selectedCards = std::move(selected)}));
}

double PreflopRangeActionNotify::getFoldValueAfterSetAllinRaiseCall(std::optional<double> allin,
                                                                    std::optional<double> call,
                                                                    std::optional<double> raise) const {
    return 100.0 - allin.value_or(value_.allinPercentage()) - call.value_or(value_.callPercentage()) -
           raise.value_or(value_.raisePercentage());
}

void PreflopRangeActionNotify::setAllinRaiseCallFold(std::optional<double> allin, std::optional<double> call,
                                                     std::optional<double> raise) {
    // The clamp keeps fold from going below zero when the three shares add up to more than 100, be
    // it only by a rounding error.
    const double fold = std::max(0.0, getFoldValueAfterSetAllinRaiseCall(allin, call, raise));
    QList<RangeCardFrequency> selected;
    selected.reserve(value_.selectedCards().size());
    for (const RangeCardFrequency& record : value_.selectedCards()) {
        selected.append(RangeCardFrequency(record.cardPair, raise.value_or(record.raise),
                                           call.value_or(record.call), fold, allin.value_or(record.allin)));
    }
    // An absent argument stays absent in Changes, so copyWith keeps that slider's value.
    setValue(value_.copyWith(
        {.raise = raise, .fold = fold, .call = call, .allin = allin, .selectedCards = std::move(selected)}));
}

// With A and B selected and B and C passed with append, the result is A, B, C; with
// dupSelectToRemove it is A, C. New records take the current slider mix, while kept ones retain
// their own.
void PreflopRangeActionNotify::selectCard(const QList<RangeCardPair>& cards, bool append,
                                          bool dupSelectToRemove) {
    QList<RangeCardFrequency> selection;
    QList<RangeCardPair> toAdd = cards;
    if (append) {
        selection = value_.selectedCards();
        // The filter below must compare with the selection as it was before the removal. Compared
        // with the reduced list, a class just removed would count as new and be added again.
        const QList<RangeCardFrequency> before = selection;
        if (dupSelectToRemove) {
            selection.removeIf(
                [&cards](const RangeCardFrequency& record) { return cards.contains(record.cardPair); });
        }
        toAdd.removeIf([&before](const RangeCardPair& pair) {
            return std::any_of(before.cbegin(), before.cend(),
                               [&pair](const RangeCardFrequency& record) { return record.cardPair == pair; });
        });
    }
    for (const RangeCardPair& pair : toAdd) {
        selection.append(RangeCardFrequency(pair, value_.raisePercentage(), value_.callPercentage(),
                                            value_.foldPercentage(), value_.allinPercentage()));
    }
    setValue(value_.copyWith({.selectedCards = std::move(selection)}));
}

// The result is read from the state after the setter has run, so it holds the new mixes and
// watchers have been notified by then. A slider that is not shown throws before anything changes.
QList<RangeCardFrequency> PreflopRangeActionNotify::changeSlider(RangeSlider slider, double value) {
    const auto notShown = [] { return std::invalid_argument("slider not shown in this action mode"); };
    const double raise = value_.raisePercentage();
    const double call = value_.callPercentage();
    switch (static_cast<RangeActionMode>(value_.dropDownCardActionValueIndex())) {
        case RangeActionMode::RaiseFold:
            if (slider != RangeSlider::Raise) {
                throw notShown();
            }
            setRaiseFold(value);
            break;
        case RangeActionMode::RaiseCallFold:
            if (slider == RangeSlider::Raise) {
                // The moved slider gives way to the other one. With call at 30, moving raise to 80
                // yields raise 70, call 30, fold 0.
                const double r = std::min(value, 100.0 - call);
                setRaiseCallFold(r, call, 100.0 - r - call);
            } else if (slider == RangeSlider::Call) {
                const double c = std::min(value, 100.0 - raise);
                setRaiseCallFold(raise, c, 100.0 - raise - c);
            } else {
                throw notShown();
            }
            break;
        case RangeActionMode::RaiseAllinCallFold: {
            const std::optional<double> only = value;
            const auto given = [&](RangeSlider which) {
                return slider == which ? only : std::optional<double>();
            };
            // The fold share if the move were taken as it is: the moved slider counts with its new
            // value, the other two with their stored ones. A negative result is the overshoot.
            const double spare = getFoldValueAfterSetAllinRaiseCall(
                given(RangeSlider::Allin), given(RangeSlider::Call), given(RangeSlider::Raise));
            // Adding the negative spare cuts the move back to what is free. With all-in 10, call
            // 30 and raise moved to 80, spare is -20, so raise becomes 60 and fold 0.
            const std::optional<double> set = spare >= 0.0 ? value : value + spare;
            setAllinRaiseCallFold(slider == RangeSlider::Allin ? set : std::nullopt,
                                  slider == RangeSlider::Call ? set : std::nullopt,
                                  slider == RangeSlider::Raise ? set : std::nullopt);
            break;
        }
        case RangeActionMode::RaiseCall:
            if (slider != RangeSlider::Raise) {
                throw notShown();
            }
            setRaiseCallFold(value, 100.0 - value, 0.0);
            break;
        case RangeActionMode::CallFold:
            if (slider != RangeSlider::Call) {
                throw notShown();
            }
            setRaiseCallFold(0.0, value, 100.0 - value);
            break;
        // The mode index is stored without a range check, so one outside 0 to 4 is rejected here.
        default:
            throw std::invalid_argument("invalid range action mode index");
    }
    return value_.selectedCards();
}
