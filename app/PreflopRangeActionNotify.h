#pragma once

// The range builder's state for one analysis tab: whether building is on, the selected hand classes with
// the mix each was given, the slider values and the action mode. PreflopRangeMakerData is the state as an
// immutable value; PreflopRangeActionNotify holds the current value, replaces it on every change and
// notifies its watchers.

#include <QList>
#include <QString>
#include <optional>

#include "ChangeNotifier.h"
#include "NotifierScope.h"
#include "model/RangeCardFrequency.h"

class PreflopRangeMakerData {
  public:
    // Fields for copyWith; an absent field keeps its current value.
    struct Changes {
        std::optional<double> raise = {};
        std::optional<double> fold = {};
        std::optional<double> call = {};
        std::optional<double> allin = {};
        std::optional<QList<RangeCardFrequency>> selectedCards = {};
        std::optional<int> dropDownCardActionValueIndex = {};
        std::optional<bool> duringMaking = {};
        std::optional<bool> duringSelectMode = {};
        // Accepted and ignored: both always stay 0.
        std::optional<int> stageDropDownIndex = {};
        std::optional<int> valianPosDropDownIndex = {};
    };

    // Raise 0, fold 100, call 0, all-in 0, building off, no selection, mode 0, multiple selection off.
    static PreflopRangeMakerData zeros();

    double raisePercentage() const { return raisePercentage_; }
    double foldPercentage() const { return foldPercentage_; }
    double callPercentage() const { return callPercentage_; }
    double allinPercentage() const { return allinPercentage_; }
    bool duringMaking() const { return duringMaking_; }
    const QList<RangeCardFrequency>& selectedCards() const { return selectedCards_; }
    int dropDownCardActionValueIndex() const { return dropDownCardActionValueIndex_; }
    int valianPosDropDownIndex() const { return 0; }
    int stageDropDownIndex() const { return 0; }
    bool duringSelectMode() const { return duringSelectMode_; }

    PreflopRangeMakerData copyWith(const Changes& changes) const;

    // This value when duringMaking already equals on, else a copy with duringMaking set.
    PreflopRangeMakerData enableGenerate(bool on) const;

    // Whether some selected record has this class.
    bool isCardPairSelected(const RangeCardPair& pair) const;

    // "PreflopRangeMakerData{raisePercentage: 0.0, foldPercentage: 100.0, callPercentage: 0.0,
    // allinPercentage: 0.0}".
    QString toString() const;

    bool operator==(const PreflopRangeMakerData&) const = default;

  private:
    PreflopRangeMakerData() = default;

    double raisePercentage_ = 0.0;
    double foldPercentage_ = 100.0;
    double callPercentage_ = 0.0;
    double allinPercentage_ = 0.0;
    bool duringMaking_ = false;
    QList<RangeCardFrequency> selectedCards_;
    int dropDownCardActionValueIndex_ = 0;
    bool duringSelectMode_ = false;
};

// The action modes of the mode selector, by index; each shows its own sliders.
enum class RangeActionMode {
    RaiseFold = 0,           // Raise
    RaiseCallFold = 1,       // Raise, Call
    RaiseAllinCallFold = 2,  // Allin, Raise, Call
    RaiseCall = 3,           // Raise
    CallFold = 4,            // Call
};

// The translation key that names a mode in the mode selector ("RaiseFold", ...).
QString rangeActionModeName(int modeIndex);

enum class RangeSlider { Raise, Call, Allin };

class PreflopRangeActionNotify : public ChangeNotifier {
    Q_OBJECT

  public:
    explicit PreflopRangeActionNotify(QObject* parent = nullptr);

    // The family that maps a tab id to its range builder state.
    static NotifierFamily<PreflopRangeActionNotify>& prelfopRangePercentage();

    const PreflopRangeMakerData& value() const { return value_; }

    void enableGenerate(bool on);
    void setSelectMode(bool on);
    // A different mode zeroes the four slider values; the selection and its mixes stay.
    void setCardActionsDropDownIndex(int index);
    // Empty selection; raise, call, fold and all-in 0.
    void clearSelectCards();
    // Raise 0, fold 100, call 0, all-in 0, empty selection, mode 0.
    void resetAll();

    void setRaiseFold(double raise);
    void setRaiseCallFold(double raise, double call, double fold);
    void setAllinRaiseCallFold(std::optional<double> allin, std::optional<double> call,
                               std::optional<double> raise);
    // 100 - all-in - call - raise, missing arguments taken from the state; not clamped.
    double getFoldValueAfterSetAllinRaiseCall(std::optional<double> allin, std::optional<double> call,
                                              std::optional<double> raise) const;

    // Without append the selection becomes exactly `cards`. With append, classes already selected stay as
    // they are (or, with dupSelectToRemove, are removed) and the others are added with the slider mix.
    void selectCard(const QList<RangeCardPair>& cards, bool append, bool dupSelectToRemove = false);

    // Applies a move of one slider to value v by the rules of the current mode and returns the selected
    // records with their new mixes, for the range builder to write into the range. A slider that the
    // current mode does not show raises std::invalid_argument("slider not shown in this action mode").
    QList<RangeCardFrequency> changeSlider(RangeSlider slider, double value);

  private:
    void setValue(const PreflopRangeMakerData& value);

    PreflopRangeMakerData value_;
};
