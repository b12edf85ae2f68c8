#include "loads/ui/LoadForm.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/LoadEdit.h"
#include "loads/ui/ProfileView.h"
#include "units/ui/EntryGrid.h"
#include "units/ui/EntryNotice.h"

namespace {

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TLoadForm::TLoadForm(TDocumentSession &session, QWidget *parent)
    : QWidget(parent), session_(session), doc_(session.Document())
{
    setObjectName(QStringLiteral("LoadForm"));
    setWindowTitle(QStringLiteral("Loads"));

    auto *main = new QVBoxLayout(this);

    grid_ = new TEntryGrid(this);
    QStringList lines;
    for (const std::string &l : doc_.Loads.Summary.Grid.Lines())
        lines << qs(l);
    grid_->SetLines(lines);
    grid_->setColumnWidth(0, 90);
    grid_->setColumnWidth(1, 70);
    grid_->setColumnWidth(2, 50);
    grid_->setFixedSize(214, 4 * 18 + 4);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setToolTip(QStringLiteral("Type a rate, or double-click the row (or press its button) for its editor"));
    grid_->SetDoubleClickRunsEditor(true);
    connect(grid_, &TEntryGrid::dataSet, this, &TLoadForm::rateEntered);
    connect(grid_, &TEntryGrid::propertyEditorClicked, this, &TLoadForm::ExecuteEditor);

    profileButton_ = new QPushButton(QStringLiteral("Profile"), this);
    profileButton_->setToolTip(QStringLiteral("Show the room's internal load"));
    connect(profileButton_, &QPushButton::clicked, this, &TLoadForm::ShowProfile);

    label_ = new QLabel(this);

    auto *top = new QHBoxLayout;
    top->addWidget(grid_);
    auto *side = new QVBoxLayout;
    side->addWidget(label_);
    side->addWidget(profileButton_, 0, Qt::AlignLeft);
    side->addStretch();
    // What the grid kept of a typed rate ("Limited to 0 … 200 W/m²").
    side->addWidget(new TNoticeLine(this));
    top->addLayout(side);
    top->addStretch();
    main->addLayout(top);

    // The hourly loads stacked, one bar per hour.
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    series_ = new QStackedBarSeries;
    for (const char *name : {"Lights", "People", "Equipment"}) {
        auto *set = new QBarSet(QString::fromLatin1(name));
        for (int h = 0; h < TDailyProfile::Hours; ++h)
            set->append(0.0);
        series_->append(set);
    }
    series_->setBarWidth(0.8);
    chart_->addSeries(series_);
    hourAxis_ = new QBarCategoryAxis;
    QStringList hours;
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        hours << QString::number(h);
    hourAxis_->append(hours);
    hourAxis_->setTitleText(QStringLiteral("Hour"));
    QFont small = hourAxis_->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    hourAxis_->setLabelsFont(small);
    valueAxis_ = new QValueAxis;
    valueAxis_->setTitleText(QStringLiteral("Load, kW"));
    valueAxis_->setLabelFormat(QStringLiteral("%g"));
    valueAxis_->setRange(0.0, 1.0);
    chart_->addAxis(hourAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    series_->attachAxis(hourAxis_);
    series_->attachAxis(valueAxis_);
    chartView_ = new QChartView(chart_, this);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(360, 240);
    main->addWidget(chartView_, 1);

    people_ = new TPeopleEdForm(session_, this);
    lights_ = new TLightsEdForm(session_, this);
    equipment_ = new TEquipmentEdForm(session_, this);

    connect(&session_, &TDocumentSession::changed, this, &TLoadForm::documentChanged);
    showSummary();
}

TLoadEdForm *TLoadForm::EditorOfRow(int row) const
{
    switch (row) {
    case lsEquipment:
        return equipment_;
    case lsPeople:
        return people_;
    case lsLights:
        return lights_;
    default:
        return nullptr;
    }
}

void TLoadForm::noteDerivedChange(bool changed)
{
    if (changed)
        session_.MarkModified(TDocChange::Loads); // shows the summary through documentChanged
    else
        showSummary();
}

void TLoadForm::documentChanged(const TDocChange &change)
{
    if (change.Has(TDocChange::Loads) || change.Has(TDocChange::Details))
        showSummary();
}

void TLoadForm::RefreshLoadSummary()
{
    if (!doc_.HasRoom())
        return;
    noteDerivedChange(doc_.Loads.Summary.RefreshLoadSummary(doc_.Room()));
}

void TLoadForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!doc_.HasRoom())
        return;
    noteDerivedChange(doc_.Loads.Summary.Activate(doc_.Room(), doc_.Loads.Details));
}

void TLoadForm::rateEntered(int row)
{
    if (!doc_.HasRoom())
        return;
    TRoomDocument &doc = doc_;
    const std::string text = grid_->CellText(1, row).toStdString();
    // A typed rate becomes one custom row of its table: a structural change.
    if (!ChangeBySnapshot(session_, grid_->CellText(0, row) + QStringLiteral(" Rate"), TDocChange::Loads,
                          midLoadRate + row, [&doc, row, &text] { doc.Loads.Summary.TypeRate(doc.Room(), row, text); }))
        showSummary(); // the rate as the summary keeps it
}

void TLoadForm::ExecuteEditor(int row)
{
    TLoadEdForm *editor = EditorOfRow(row);
    if (!editor || !doc_.HasRoom())
        return;
    // The editor pushes its accepted edits as one command; the change signal shows them.
    editor->Execute();
    showSummary();
}

void TLoadForm::ShowProfile()
{
    if (!doc_.HasRoom())
        return;
    ShowProfileViewer(this, doc_.Room().InternalGains, QStringLiteral("Internal Load, kW"));
}

void TLoadForm::showSummary()
{
    const TLoadSummary &summary = doc_.Loads.Summary;
    for (int r = lsEquipment; r <= lsLights; ++r)
        grid_->SetValue(1, r, TFieldValue(summary.Grid.Cell(1, r)));
    label_->setText(qs(summary.LoadLabel()));

    const TReportChart &data = summary.Chart();
    const QList<QBarSet *> sets = series_->barSets();
    for (const TReportChart::Series &s : data.SeriesList) {
        for (QBarSet *set : sets) {
            if (set->label() != qs(s.Name))
                continue;
            for (int h = 0; h < TDailyProfile::Hours; ++h) {
                const double v = h < static_cast<int>(s.Y.size()) ? s.Y[static_cast<std::size_t>(h)] : 0.0;
                set->replace(h, v);
            }
        }
    }
    // The bars are stacked: the axis reaches above the highest stack, not only the highest
    // single series.
    const double top = std::max(summary.ChartAxisMax(), summary.StackAxisMax());
    valueAxis_->setRange(0.0, top > 0.0 ? top : 1.0);
    valueAxis_->applyNiceNumbers(); // round ticks; the top only moves up
}
