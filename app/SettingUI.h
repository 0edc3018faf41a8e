#pragma once

// The settings page: every persisted setting as a field or a switch, each change written the moment it is
// typed, "Reset to Default" for the solver's values, and the size of the solved-flop cache folder with a
// button that empties it.

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "NotifierScope.h"
#include "SettingField.h"
#include "StateNotifys.h"

class CoalescedRefresh;
class QCheckBox;
class QLabel;
class QLineEdit;
class RoundedLabel;

class SettingUI : public QWidget {
    Q_OBJECT

  public:
    explicit SettingUI(QWidget* parent = nullptr);
    ~SettingUI() override;

    // The field of a value by its title key ("IP Flop Bet Size", "Rake Cap", ...), for tests and screenshots.
    QLineEdit* field(const QString& titleKey) const;
    QCheckBox* lightThemeSwitch() const { return lightTheme_; }
    QCheckBox* callingRangeSwitch() const { return callingRange_; }
    // "Pot and stack from the action line": while on, the start pot field does not apply and is disabled.
    QCheckBox* lineChipsSwitch() const { return lineChips_; }
    RoundedLabel* resetButton() const { return reset_; }
    RoundedLabel* clearCacheButton() const { return clearCache_; }
    QString cacheSizeText() const;

    // The stored values have been read and shown.
    bool isLoaded() const { return loaded_; }
    bool isResetting() const { return resetting_; }

    // Puts the solver's values back to their defaults; a press while a reset runs is ignored.
    QCoro::Task<> resetToDefault();
    // Deletes the cache folder with everything in it and creates it again empty.
    QCoro::Task<> clearCache();

  signals:
    // A value was taken and written, or the page was filled anew.
    void changed();
    // A reset has written every default and filled the page again.
    void resetDone();

  protected:
    void changeEvent(QEvent* event) override;
    // The application's palette changes with the theme in force.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One value field: its rule, where it is written and what it holds.
    struct ValueField {
        const char* titleKey;
        SettingFieldRule rule;
        std::function<QCoro::Task<>(double)> store;
        double value;
        QLineEdit* edit = nullptr;
        QLabel* title = nullptr;
        bool resettable = true;
    };

    QCoro::Task<> load();
    void fillFields();
    void onTextChanged(ValueField& field, const QString& text);
    // Measures the cache folder; showMeasuring shows "Cache Size" until the size is known.
    QCoro::Task<> refreshCacheSize(bool showMeasuring = true);
    // A build of presolved flops wrote to the cache: measures it again (once more after a measure that runs).
    QCoro::Task<> followCacheChange();
    // The title bar's toggle changed the theme: the switch shows the flag in force.
    void showThemeInForce();
    void retranslate();
    QWidget* buildCommonSection();
    QWidget* buildSolverSection();
    QWidget* editTile(ValueField& field);
    // The start pot field applies only while the line's chips are off.
    void enableStartPot();

    QList<ValueField> fields_;
    QCheckBox* lightTheme_ = nullptr;
    QCheckBox* callingRange_ = nullptr;
    QCheckBox* lineChips_ = nullptr;
    QLabel* lightThemeTitle_ = nullptr;
    QLabel* callingRangeTitle_ = nullptr;
    QLabel* lineChipsTitle_ = nullptr;
    QLabel* commonHeader_ = nullptr;
    QLabel* solverHeader_ = nullptr;
    QLabel* cacheSize_ = nullptr;
    RoundedLabel* clearCache_ = nullptr;
    RoundedLabel* reset_ = nullptr;
    std::optional<qint64> cacheBytes_;
    QString cacheRoot_;
    bool loaded_ = false;
    bool resetting_ = false;
    bool filling_ = false;
    bool measuring_ = false;
    bool measureAgain_ = false;
    CoalescedRefresh* cacheRefresh_ = nullptr;
    Watch<CommonChangeNotify> buildWatch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
