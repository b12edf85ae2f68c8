#include "units/ui/SetUnitsForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/Settings.h"
#include "units/ui/EditGrid.h"
#include "units/ui/EntryGrid.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/Setting.h"
#include "units/ui/WindowGeometry.h"

namespace {
// The grid's column widths, kept with the unit choices.
const TSetting<int> ColWidth0{SetUnitsSection, "ColWidth 0", 200};
const TSetting<int> ColWidth1{SetUnitsSection, "ColWidth 1", 100};
} // namespace
#include "units/ui/UnitsForm.h"

TSetUnitsForm::TSetUnitsForm(QWidget *parent)
    : QDialog(parent), grid_(new TEntryGrid(this)), status_(new QLabel(this)),
      metric_(new QPushButton("&Metric", this)), imperial_(new QPushButton("&Imperial", this)),
      accept_(new QPushButton("&Accept", this)), cancel_(new QPushButton("&Cancel", this))
{
    setObjectName(SetUnitsSection);
    setWindowTitle("Customise Units");

    QStringList lines{"Property; Units"};
    for (int k = 1; k < UnitsTypeCount; ++k)
        lines << QString::fromStdString(UnitsCaption(static_cast<TUnitsType>(k))) + "; enum;;";
    grid_->SetLines(lines);
    for (int k = 1; k < UnitsTypeCount; ++k)
        grid_->SetEnumStrings(k, UnitNameList(static_cast<TUnitsType>(k)));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {metric_, imperial_})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {accept_, cancel_})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    connect(metric_, &QPushButton::clicked, this, &TSetUnitsForm::SetMetric);
    connect(imperial_, &QPushButton::clicked, this, &TSetUnitsForm::SetImperial);
    connect(accept_, &QPushButton::clicked, this, &TSetUnitsForm::AcceptChoices);
    connect(cancel_, &QPushButton::clicked, this, &TSetUnitsForm::CancelChoices);
    connect(grid_, &TEntryGrid::cellSelected, this, [this](int, int row) { showConversion(row); });
    connect(grid_, &TEntryGrid::dataSet, this, &TSetUnitsForm::showConversion);

    // Every kind at its SI default, then the saved choices.
    const TSettingsStore &store = TSettingsStore::Common();
    SystemUnits() = TUnitsChoice();
    SystemUnits().Load(store);
    copy_ = SystemUnits();
    showChoice(SystemUnits());
    grid_->setColumnWidth(0, ColWidth0.Read(store));
    grid_->setColumnWidth(1, ColWidth1.Read(store));
    resize(360, 480);
    TrackPlacement(*this);
}

TSetUnitsForm::~TSetUnitsForm()
{
    TSettingsStore &store = TSettingsStore::Common();
    SystemUnits().Save(store);
    ColWidth0.Write(grid_->columnWidth(0), store);
    ColWidth1.Write(grid_->columnWidth(1), store);
}

TUnitsChoice TSetUnitsForm::GridChoice() const
{
    TUnitsChoice choice = SystemUnits();
    for (int k = 1; k < UnitsTypeCount; ++k) {
        const long long u = grid_->GetValue(1, k).AsInteger();
        if (u >= 0)
            choice.SetUnit(static_cast<TUnitsType>(k), static_cast<int>(u));
    }
    return choice;
}

void TSetUnitsForm::showChoice(const TUnitsChoice &choice)
{
    for (int k = 1; k < UnitsTypeCount; ++k)
        grid_->SetValue(1, k, choice.Unit(static_cast<TUnitsType>(k)));
    showConversion(grid_->CurrentRow());
}

void TSetUnitsForm::showConversion(int row)
{
    if (row < 1 || row >= UnitsTypeCount) {
        status_->clear();
        return;
    }
    const auto kind = static_cast<TUnitsType>(row);
    const long long u = grid_->GetValue(1, row).AsInteger();
    status_->setText(QString::fromStdString(UnitsConversionText(kind, u < 0 ? 0 : static_cast<int>(u))));
}

void TSetUnitsForm::SetMetric()
{
    TUnitsChoice choice = GridChoice();
    choice.SetMetric();
    showChoice(choice);
}

void TSetUnitsForm::SetImperial()
{
    TUnitsChoice choice = GridChoice();
    choice.SetImperial();
    showChoice(choice);
}

void TSetUnitsForm::AcceptChoices()
{
    grid_->CommitEdit();
    SystemUnits() = GridChoice();
    copy_ = SystemUnits();
    emit unitsChanged();
    accept();
}

void TSetUnitsForm::CancelChoices()
{
    SystemUnits() = copy_;
    showChoice(copy_);
    reject();
}

void TSetUnitsForm::ApplyMetric()
{
    SetMetric();
    SystemUnits() = GridChoice();
    copy_ = SystemUnits();
    emit unitsChanged();
}

void TSetUnitsForm::ApplyImperial()
{
    SetImperial();
    SystemUnits() = GridChoice();
    copy_ = SystemUnits();
    emit unitsChanged();
}

void TSetUnitsForm::showEvent(QShowEvent *event)
{
    copy_ = SystemUnits();
    showChoice(copy_);
    QDialog::showEvent(event);
}

void ApplySystemUnits(QWidget *window)
{
    if (!window)
        return;
    const TUnitsChoice &units = SystemUnits();
    for (TFmtEdit *edit : window->findChildren<TFmtEdit *>())
        if (edit->UnitsType() != utNone)
            edit->SetUnitsValue(units.Unit(edit->UnitsType()));
    for (TEntryGrid *grid : window->findChildren<TEntryGrid *>())
        for (int r = 1; r < grid->RowCount(); ++r)
            if (const TNumField *f = grid->Rows().NumField(r); f && f->UnitsType != utNone)
                grid->SetUnitsValue(r, units.Unit(f->UnitsType));
    for (TxEditGrid *grid : window->findChildren<TxEditGrid *>())
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (const auto *f = dynamic_cast<const TNumField *>(grid->Field(c)); f && f->UnitsType != utNone)
                grid->SetUnitsValue(c, units.Unit(f->UnitsType));
}
