#pragma once

// The reports page: pick a situation folder of the flop cache (or any folder), read the report over its
// solved flops in the background, and study it as a sortable table of flops and a table of texture groups in
// a chosen dimension, each with a stacked bar chart of the root's action frequencies in the table's order;
// the tables export as CSV and the charts as PNG.

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "KeepAlivePage.h"
#include "model/SituationReport.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class FlopReportModel;
class GroupReportModel;
class ReportFrequencyChart;

class ReportPage : public QWidget, public KeepAlivePage {
    Q_OBJECT

  public:
    explicit ReportPage(QWidget* parent = nullptr);
    ~ReportPage() override;

    bool wantKeepAlive() const override { return true; }

    // Asks the user for a situation folder; empty when none was chosen. Tests put their own answer here.
    static std::function<QString(QWidget* parent)>& folderPicker();
    // Asks the user where to save a file, offering the suggested name; empty when none was chosen.
    static std::function<QString(QWidget* parent, const QString& suggestedName)>& savePathPicker();

    // Fills the situation chooser with the situation folders below the cache root.
    QCoro::Task<> refreshSituations();
    // Reads the report of the folder and shows it; the last one asked for wins.
    QCoro::Task<> openFolder(QString folder);
    // The "Choose folder…" button.
    QCoro::Task<> chooseFolder();
    // The export buttons: the table through savePathPicker, as CSV.
    void exportFlopTable();
    void exportGroupTable();
    // The export buttons of the charts: the chart as drawn, as PNG through savePathPicker.
    void exportFlopChart();
    void exportGroupChart();

    // The report shown (none before the first one is read).
    const std::optional<SituationReport>& report() const { return report_; }
    bool isReading() const { return reading_; }
    QComboBox* situationBox() const { return situations_; }
    QComboBox* dimensionBox() const { return dimension_; }
    QTableView* flopTable() const { return flopView_; }
    QTableView* groupTable() const { return groupView_; }
    FlopReportModel* flopModel() const { return flopModel_; }
    GroupReportModel* groupModel() const { return groupModel_; }
    QLabel* statusLabel() const { return status_; }
    QPlainTextEdit* failureList() const { return failures_; }
    ReportFrequencyChart* flopChart() const { return flopChart_; }
    ReportFrequencyChart* groupChart() const { return groupChart_; }

    // Asks for the flop of the flop table's row (in the table's order) to be opened on the analysis page;
    // a double click on the row does the same.
    void openFlopAt(int row);
    // Shows only the flops of the group table's row (in the table's order); the row of the group shown,
    // or a row below the table, shows every flop again. A click on a group row does the same.
    void showGroupAt(int row);
    // The group whose flops the flop table shows; empty while it shows every flop.
    const QString& shownGroup() const { return shownGroup_; }

  signals:
    // The user asked to open this solution file of the report's folder on the analysis page.
    void flopOpenRequested(const QString& path);
    // A report has been read and shown, or its reading failed (the status line says why).
    void reportShown();
    // The situation chooser has been filled.
    void situationsListed();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void showReport();
    void exportTable(const QString& suggestedName, const QString& text);
    void exportChart(const QString& suggestedName, QWidget* chart);
    void refreshCharts();

    void showFlopsOf(const QString& group);
    void showFlopHeading();

    std::optional<SituationReport> report_;
    QString shownGroup_;
    QString readError_;
    bool reading_ = false;
    int readGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    QLabel* situationHeading_;
    QComboBox* situations_;
    QPushButton* chooseFolder_;
    QLabel* status_;
    QPlainTextEdit* failures_;
    QLabel* flopHeading_;
    QLabel* openHint_;
    QTableView* flopView_;
    FlopReportModel* flopModel_;
    QSortFilterProxyModel* flopSort_;
    QPushButton* exportFlops_;
    QLabel* groupHeading_;
    QComboBox* dimension_;
    QTableView* groupView_;
    GroupReportModel* groupModel_;
    QSortFilterProxyModel* groupSort_;
    QPushButton* exportGroups_;
    ReportFrequencyChart* flopChart_;
    ReportFrequencyChart* groupChart_;
    QPushButton* exportFlopChart_;
    QPushButton* exportGroupChart_;
};
