/*
 * Shows the strategy report of one folder of solved flops as two sortable tables with a chart
 * under each. openFolder reads the folder in a coroutine, stores the result in report_ and hands
 * it to both models. The views see the models through sorting proxies, and refreshCharts reads the
 * proxies' rows, so the charts follow sorting and filtering. A click on a group filters the flop
 * table, and a double click on a flop emits its path. Row numbers from a view are proxy rows and
 * have to be mapped before they index a model.
 */
#include "report_page.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "bridge_generated.h"
#include "model/FlopStudyGroups.h"
#include "model/PresolvedFlop.h"
#include "model/ReportCsv.h"
#include "model/StrategicFlops.h"
#include "native.h"
#include "report_chart.h"
#include "report_tables.h"
#include "report_texts.h"
#include "utils/log.h"
#include "utils/tr.h"

namespace {

QTableView* reportTableView(QWidget* parent, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSortingEnabled(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}

// Both tables sort by FlopReportModel's kSortRole, so the group model has to answer that same role
// number too.
QSortFilterProxyModel* sortingProxy(QWidget* parent, QAbstractItemModel* source) {
    auto* proxy = new QSortFilterProxyModel(parent);
    proxy->setSourceModel(source);
    proxy->setSortRole(FlopReportModel::kSortRole);
    return proxy;
}

}  // namespace

// Returns a reference to a function kept for the whole run, so a caller can put another picker in
// place of the dialog. An empty string means that nothing was picked.
std::function<QString(QWidget*)>& ReportPage::folderPicker() {
    static std::function<QString(QWidget*)> picker = [](QWidget* parent) {
        return QFileDialog::getExistingDirectory(parent);
    };
    return picker;
}

std::function<QString(QWidget*, const QString&)>& ReportPage::savePathPicker() {
    static std::function<QString(QWidget*, const QString&)> picker = [](QWidget* parent,
                                                                        const QString& name) {
        return QFileDialog::getSaveFileName(parent, QString(), name);
    };
    return picker;
}

ReportPage::ReportPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);

    auto* pickRow = new QHBoxLayout;
    situationHeading_ = new QLabel(this);
    situations_ = new QComboBox(this);
    situations_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    chooseFolder_ = new QPushButton(this);
    pickRow->addWidget(situationHeading_);
    pickRow->addWidget(situations_, 1);
    pickRow->addWidget(chooseFolder_);
    layout->addLayout(pickRow);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    failures_ = new QPlainTextEdit(this);
    failures_->setReadOnly(true);
    failures_->setMaximumHeight(80);
    failures_->hide();
    layout->addWidget(failures_);

    // Two columns: the flops on the left, the texture groups on the right, each a table over its chart.
    auto* columns = new QHBoxLayout;
    auto* flopColumn = new QVBoxLayout;
    auto* groupColumn = new QVBoxLayout;
    columns->addLayout(flopColumn, 1);
    columns->addLayout(groupColumn, 1);
    layout->addLayout(columns, 1);

    auto* flopRow = new QHBoxLayout;
    flopHeading_ = new QLabel(this);
    openHint_ = new QLabel(this);
    openHint_->setForegroundRole(QPalette::PlaceholderText);
    exportFlops_ = new QPushButton(this);
    exportFlopChart_ = new QPushButton(this);
    flopRow->addWidget(flopHeading_);
    flopRow->addWidget(openHint_, 1);
    flopRow->addWidget(exportFlops_);
    flopRow->addWidget(exportFlopChart_);
    flopColumn->addLayout(flopRow);
    flopModel_ = new FlopReportModel(this);
    flopSort_ = sortingProxy(this, flopModel_);
    flopView_ = reportTableView(this, flopSort_);
    flopView_->setItemDelegate(new BoardCellDelegate(flopView_));
    flopColumn->addWidget(flopView_, 3);
    flopChart_ = new ReportFrequencyChart(this);
    flopColumn->addWidget(flopChart_, 2);

    auto* groupRow = new QHBoxLayout;
    groupHeading_ = new QLabel(this);
    dimension_ = new QComboBox(this);
    // The item data keeps the plain dimension name, which the model and the filter key use, while
    // the text is a title that retranslate can replace. The combo box isn't connected yet, because
    // the first item added changes the current index and groupModel_ doesn't exist at this point.
    for (const QString& name : flopGroupDimensions()) {
        dimension_->addItem(reportDimensionTitle(name), name);
    }
    exportGroups_ = new QPushButton(this);
    exportGroupChart_ = new QPushButton(this);
    groupRow->addWidget(groupHeading_);
    groupRow->addWidget(dimension_);
    groupRow->addStretch(1);
    groupRow->addWidget(exportGroups_);
    groupRow->addWidget(exportGroupChart_);
    groupColumn->addLayout(groupRow);
    groupModel_ = new GroupReportModel(this);
    groupModel_->setDimension(dimension_->currentData().toString());
    groupSort_ = sortingProxy(this, groupModel_);
    groupView_ = reportTableView(this, groupSort_);
    groupColumn->addWidget(groupView_, 3);
    groupChart_ = new ReportFrequencyChart(this);
    groupColumn->addWidget(groupChart_, 2);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so refilling
    // the list in refreshSituations doesn't open a folder.
    connect(situations_, &QComboBox::activated, this, [this](int index) {
        const QString folder = situations_->itemData(index).toString();
        if (!folder.isEmpty()) {
            openFolder(folder);
        }
    });
    connect(chooseFolder_, &QPushButton::clicked, this, [this] { chooseFolder(); });
    connect(flopView_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openFlopAt(index.row()); });
    connect(dimension_, &QComboBox::currentIndexChanged, this, [this] {
        // The shown group belongs to the old dimension, so the flop filter is dropped before the
        // new groups come in.
        showFlopsOf(QString());
        groupModel_->setDimension(dimension_->currentData().toString());
    });
    connect(groupView_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { showGroupAt(index.row()); });
    // The filter looks for its string anywhere in the kGroupsRole text of column 0, so a flop
    // passes when that text contains the key of the shown group.
    flopSort_->setFilterRole(FlopReportModel::kGroupsRole);
    flopSort_->setFilterKeyColumn(0);
    connect(exportFlops_, &QPushButton::clicked, this, &ReportPage::exportFlopTable);
    connect(exportGroups_, &QPushButton::clicked, this, &ReportPage::exportGroupTable);
    connect(exportFlopChart_, &QPushButton::clicked, this, &ReportPage::exportFlopChart);
    connect(exportGroupChart_, &QPushButton::clicked, this, &ReportPage::exportGroupChart);
    // The charts follow the tables' rows in their order.
    for (QSortFilterProxyModel* proxy : {flopSort_, groupSort_}) {
        // Sorting ends in layoutChanged and a reset of the source model in modelReset. A changed
        // filter emits neither, just row removals and insertions, so showFlopsOf refreshes the
        // charts itself.
        connect(proxy, &QAbstractItemModel::layoutChanged, this, &ReportPage::refreshCharts);
        connect(proxy, &QAbstractItemModel::modelReset, this, &ReportPage::refreshCharts);
    }

    retranslate();
    showReport();
    refreshSituations();
}

// Coroutines that are still waiting hold their own share of this flag and check it before they
// touch the page again.
ReportPage::~ReportPage() {
    *alive_ = false;
}

void ReportPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ReportPage::retranslate() {
    situationHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Situation")));
    chooseFolder_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Choose folder…")));
    showFlopHeading();
    groupHeading_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Texture groups")));
    exportFlops_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Export CSV")));
    exportGroups_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Export CSV")));
    exportFlopChart_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Export PNG")));
    exportGroupChart_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Export PNG")));
    const QString openHint = trText(QT_TRANSLATE_NOOP("Quintor", "Double-click a flop to open it on the analysis page"));
    groupView_->setToolTip(
        trText(QT_TRANSLATE_NOOP("Quintor", "Click a group to list only its flops; click it again to list all")));
    openHint_->setText(openHint);
    flopView_->setToolTip(openHint);
    for (int i = 0; i < dimension_->count(); ++i) {
        dimension_->setItemText(i, reportDimensionTitle(dimension_->itemData(i).toString()));
    }
    flopModel_->retranslate();
    groupModel_->retranslate();
    // Legend titles and group labels are translated when the bars are built, so a new language
    // means building them again.
    refreshCharts();
    showReport();
}

QCoro::Task<> ReportPage::refreshSituations() {
    const std::shared_ptr<bool> alive = alive_;
    const QString root = co_await PresolvedFlop::getFlopCacheRootDir();
    if (!*alive) {
        co_return;
    }
    // Read after the wait and before the clear, so a choice the user made in the meantime survives
    // the refill.
    const QString current = situations_->currentData().toString();
    situations_->clear();
    for (const char* tree : {PresolvedFlop::kSubsetsDirName, PresolvedFlop::kAllDirName}) {
        const QDir treeDir(QDir(root).filePath(QLatin1String(tree)));
        for (const QString& name : treeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // The tree name in the label tells apart situations of the same name in both trees;
            // the path in the item data is what openFolder gets.
            situations_->addItem(QLatin1String(tree) + u'/' + name, treeDir.filePath(name));
        }
    }
    // If the former folder is gone, the combo box stays on its first entry without opening it.
    if (const int index = situations_->findData(current); index >= 0) {
        situations_->setCurrentIndex(index);
    }
    emit situationsListed();
}

QCoro::Task<> ReportPage::chooseFolder() {
    const QString chosen = folderPicker()(this);
    if (chosen.isEmpty()) {
        co_return;
    }
    co_await openFolder(chosen);
}

// The folder is taken by value because the coroutine still reads it after the caller may have gone
// on. Each call takes a new generation number: if folder A starts as 1 and B as 2, A finds 2 on
// its return and its result is dropped, whichever finishes first. A failed read keeps the former
// report and its tables and puts the error in the status line.
QCoro::Task<> ReportPage::openFolder(QString folder) {
    const std::shared_ptr<bool> alive = alive_;
    const int generation = ++readGeneration_;
    reading_ = true;
    showReport();
    std::optional<SituationReport> report;
    QString error;
    try {
        Natives& natives = apis();
        co_await natives.initBackend();
        report = co_await buildSituationReport(QDir(folder).absolutePath(), natives);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
        logError("Cannot make the situation report", std::string(failure.what()));
    }
    // The alive flag is tested first, since readGeneration_ can't be read once the page is
    // destroyed. A superseded read leaves reading_ alone, because that now belongs to the newer
    // one.
    if (!*alive || generation != readGeneration_) {
        co_return;
    }
    reading_ = false;
    readError_ = error;
    if (report) {
        // A group filter of the former report doesn't carry over. report_ is replaced before the
        // models are filled, because a model reset runs refreshCharts, which takes its actions
        // from report_.
        showFlopsOf(QString());
        report_ = std::move(report);
        flopModel_->setReport(*report_);
        groupModel_->setReport(*report_);
    }
    showReport();
    emit reportShown();
}

// The first state that applies decides the status text: a read under way, then an error, then a
// report, then the prompt. An error therefore hides the figures of a report that is still held.
void ReportPage::showReport() {
    if (reading_) {
        status_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Reading the report…")));
    } else if (!readError_.isEmpty()) {
        status_->setText(
            trFormat(QT_TRANSLATE_NOOP("Quintor", "The report cannot be made: {}"), {readError_}));
    } else if (report_) {
        status_->setText(trFormat(
            QT_TRANSLATE_NOOP("Quintor",
                              "{}: {} solved flops, standing for {} of {} flops; {} files left out"),
            {report_->folder, QString::number(report_->flops.size()), QString::number(report_->totalWeight()),
             QString::number(kFlopCount), QString::number(report_->failures.size())}));
    } else {
        status_->setText(trText(QT_TRANSLATE_NOOP("Quintor", "Pick a situation folder to see its report.")));
    }
    QStringList failures;
    if (report_ && !reading_) {
        for (const ReportFailure& failure : report_->failures) {
            failures.append(failure.path + QStringLiteral(": ") + failure.error);
        }
    }
    failures_->setPlainText(failures.join(u'\n'));
    failures_->setVisible(!failures.isEmpty());
    // reading_ isn't part of the test, so the former report can still be exported while another
    // folder is read.
    const bool hasFlops = report_ && !report_->flops.isEmpty();
    exportFlops_->setEnabled(hasFlops);
    exportGroups_->setEnabled(hasFlops);
    exportFlopChart_->setEnabled(hasFlops);
    exportGroupChart_->setEnabled(hasFlops);
}

void ReportPage::openFlopAt(int row) {
    if (row < 0 || row >= flopSort_->rowCount()) {
        return;
    }
    const QString path = flopSort_->index(row, 0).data(FlopReportModel::kPathRole).toString();
    if (!path.isEmpty()) {
        emit flopOpenRequested(path);
    }
}

// The view's row goes through the proxy to the model's row, since sorting moves them apart: the
// top row after a sort may be row 7 of the model. Pressing the shown group again, or passing a row
// out of range, clears the filter.
void ReportPage::showGroupAt(int row) {
    QString group;
    if (row >= 0 && row < groupSort_->rowCount()) {
        group = groupModel_->shownRows()[groupSort_->mapToSource(groupSort_->index(row, 0)).row()].group;
    }
    showFlopsOf(group == shownGroup_ ? QString() : group);
    if (shownGroup_.isEmpty()) {
        groupView_->clearSelection();
    }
}

void ReportPage::showFlopsOf(const QString& group) {
    shownGroup_ = group;
    // An empty pattern lets all flops through. Otherwise the key is made from the dimension and
    // the group together, so it is tied to the dimension now chosen.
    flopSort_->setFilterFixedString(
        group.isEmpty() ? QString() : FlopReportModel::groupKey(dimension_->currentData().toString(), group));
    refreshCharts();
    showFlopHeading();
}

void ReportPage::showFlopHeading() {
    flopHeading_->setText(shownGroup_.isEmpty()
                              ? trText(QT_TRANSLATE_NOOP("Quintor", "Flops"))
                              : trFormat(QT_TRANSLATE_NOOP("Quintor", "Flops of {}"),
                                         {reportDimensionTitle(dimension_->currentData().toString()) +
                                          QStringLiteral(": ") + reportGroupTitle(shownGroup_)}));
}

void ReportPage::refreshCharts() {
    const QStringList actions = report_ ? report_->rootActions : QStringList();
    QStringList actionTitles;
    for (const QString& action : actions) {
        actionTitles.append(reportActionTitle(action));
    }
    QList<ReportFrequencyChart::Bar> flopBars;
    for (int row = 0; row < flopSort_->rowCount(); ++row) {
        const FlopReportRow& flop =
            flopModel_->flopRow(flopSort_->mapToSource(flopSort_->index(row, 0)).row());
        ReportFrequencyChart::Bar bar{flop.flop, {}};
        for (const QString& action : actions) {
            bar.shares.append(flop.root.frequencyOf(action));
        }
        flopBars.append(bar);
    }
    flopChart_->setBars(actionTitles, flopBars);

    // The root's frequency columns come first among the report's columns, one per root action.
    QList<ReportFrequencyChart::Bar> groupBars;
    for (int row = 0; row < groupSort_->rowCount(); ++row) {
        const ReportGroupRow& group =
            groupModel_->shownRows()[groupSort_->mapToSource(groupSort_->index(row, 0)).row()];
        ReportFrequencyChart::Bar bar{reportGroupTitle(group.group), {}};
        for (int a = 0; a < actions.size(); ++a) {
            // A missing average counts as 0, so the later shares keep their place and with it
            // their action's colour.
            bar.shares.append(group.averages.value(a).value_or(0.0));
        }
        groupBars.append(bar);
    }
    groupChart_->setBars(actionTitles, groupBars);
}

// The CSV is made from the whole report, so the sort order and the group filter don't affect it,
// unlike the chart export.
void ReportPage::exportFlopTable() {
    if (report_) {
        exportTable(QStringLiteral("flops.csv"), flopTableCsv(*report_));
    }
}

void ReportPage::exportGroupTable() {
    if (report_) {
        exportTable(QStringLiteral("groups.csv"), groupTableCsv(*report_));
    }
}

void ReportPage::exportTable(const QString& suggestedName, const QString& text) {
    const QString path = savePathPicker()(this, suggestedName);
    if (path.isEmpty()) {
        return;
    }
    try {
        writeCsvFile(path, text);
        status_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Saved to {}"), {path}));
    } catch (const std::exception& failure) {
        status_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Cannot save to {}: {}"),
                                  {path, QString::fromUtf8(failure.what())}));
    }
}

void ReportPage::exportFlopChart() {
    exportChart(QStringLiteral("flops.png"), flopChart_);
}

void ReportPage::exportGroupChart() {
    exportChart(QStringLiteral("groups.png"), groupChart_);
}

// Grabs the chart widget as it is on the page, so the picture has its current size and follows the
// shown sorting and group.
void ReportPage::exportChart(const QString& suggestedName, QWidget* chart) {
    const QString path = savePathPicker()(this, suggestedName);
    if (path.isEmpty()) {
        return;
    }
    // Through a file that takes the target's place only once whole.
    QSaveFile file(path);
    // The steps stop at the first failure; without a commit the QSaveFile is dropped and a file
    // already at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || !chart->grab().save(&file, "PNG") || !file.commit()) {
        status_->setText(
            trFormat(QT_TRANSLATE_NOOP("Quintor", "Cannot save to {}: {}"), {path, file.errorString()}));
        return;
    }
    status_->setText(trFormat(QT_TRANSLATE_NOOP("Quintor", "Saved to {}"), {path}));
}
