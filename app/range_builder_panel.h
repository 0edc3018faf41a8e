#pragma once

// The range builder of an analysis tab: the current decision's grid with the builder's selection, and a
// column of controls that set the selected classes' mix, replace the range (from text, another range file,
// the shipped default or another seat), clear it, save it with a raise size and a tag, and copy every user
// range of the stack depth to another one. Made once; refresh() shows the tab and its builder state.

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "model/RangeFiles.h"
#include "PreflopRangeActionNotify.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QStringListModel;
class QToolButton;
class CircularProgress;
class PokerHandGrid;
class QuintorPageState;
class SeatDropList;
class TabData;
class TableSetupRow;

class RangeBuilderPanel : public QWidget {
    Q_OBJECT

  public:
    RangeBuilderPanel(QuintorPageState& page, std::shared_ptr<TabData> tab, QWidget* parent = nullptr);
    ~RangeBuilderPanel() override;

    void refresh();

    // Reads the range list again (after a save or a copy made or removed files).
    void reloadRangeList();

    PokerHandGrid* grid() const { return grid_; }
    QLabel* title() const { return title_; }
    QCheckBox* builderBox() const { return builderBox_; }
    QCheckBox* multipleBox() const { return multipleBox_; }
    TableSetupRow* setupRow() const { return setupRow_; }
    QPushButton* copyDepthButton() const { return copyDepthButton_; }
    QComboBox* copyDepthBox() const { return copyDepthBox_; }
    QComboBox* modeBox() const { return modeBox_; }
    // The sliders of the current mode, in order, with their action words.
    QList<QSlider*> visibleSliders() const;
    QSlider* slider(RangeSlider which) const;
    // The value shown beside a slider, as "35%".
    QString sliderValueText(RangeSlider which) const;
    QPushButton* clearButton() const { return clearButton_; }
    QPushButton* defaultButton() const { return defaultButton_; }
    QPushButton* resetButton() const { return resetButton_; }
    QPushButton* copyRangeButton() const { return copyRangeButton_; }
    QLineEdit* rangeListField() const { return rangeListField_; }
    QCompleter* completer() const { return completer_; }
    QToolButton* rangeMenuButton() const { return rangeMenuButton_; }
    QPushButton* setRangeButton() const { return setRangeButton_; }
    QLineEdit* rangeTextField() const { return rangeTextField_; }
    QPushButton* copySeatButton() const { return copySeatButton_; }
    SeatDropList* seatDropList() const { return seatDropList_; }
    QLineEdit* betSizeField() const { return betSizeField_; }
    QLineEdit* tagField() const { return tagField_; }
    QToolButton* tagMenuButton() const { return tagMenuButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    bool copyRunning() const { return copyRunning_; }
    const QList<RangeListEntry>& rangeList() const { return rangeList_; }

    // The actions of the panel's buttons, waited for by tests.
    QCoro::Task<> save();
    QCoro::Task<> copyStackDepth();
    QCoro::Task<> copyRangeFrom();
    QCoro::Task<> clearCurrentRanges();
    QCoro::Task<> useDefaultRanges();
    void setRange();
    void copyFromSeat();
    void resetSelection();
    // A range name picked from the suggestions or the menu.
    void chooseRange(const QString& displayName);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::shared_ptr<PreflopRangeActionNotify> maker() const;
    void redraw();
    void message(const QString& text);
    void pressCell(const RangeCardPair& pair);
    void moveSlider(RangeSlider which, int value);
    void updateSuggestions(const QString& text);
    QCoro::Task<> loadRangeList();

    QuintorPageState& page_;
    std::shared_ptr<TabData> tab_;
    QLabel* title_;
    PokerHandGrid* grid_;
    QCheckBox* builderBox_;
    QCheckBox* multipleBox_;
    TableSetupRow* setupRow_;
    QPushButton* copyDepthButton_;
    QComboBox* copyDepthBox_;
    QWidget* modeRow_;
    QComboBox* modeBox_;
    QList<QWidget*> sliderRows_;
    QList<QLabel*> sliderLabels_;
    QList<QLabel*> sliderValues_;
    QList<QSlider*> sliders_;
    QPushButton* clearButton_;
    QPushButton* defaultButton_;
    QPushButton* resetButton_;
    QPushButton* copyRangeButton_;
    QLineEdit* rangeListField_;
    QCompleter* completer_;
    QStringListModel* suggestions_;
    QToolButton* rangeMenuButton_;
    CircularProgress* rangeListProgress_;
    QPushButton* setRangeButton_;
    QLineEdit* rangeTextField_;
    QWidget* copySeatRow_;
    QPushButton* copySeatButton_;
    SeatDropList* seatDropList_;
    QLabel* betSizeLabel_;
    QLineEdit* betSizeField_;
    QLabel* tagLabel_;
    QLineEdit* tagField_;
    QToolButton* tagMenuButton_;
    QPushButton* saveButton_;
    QScrollArea* scroll_ = nullptr;

    QList<RangeListEntry> rangeList_;
    // The tags the tag menu lists.
    QStringList menuTags_;
    bool rangeListLoading_ = false;
    // The stack depth chosen in the copy selector.
    int destinationDepth_ = 0;
    bool copyRunning_ = false;
    bool refreshing_ = false;
};
