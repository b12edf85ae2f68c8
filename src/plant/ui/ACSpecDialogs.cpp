#include "plant/ui/ACSpecDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "plant/RefrigLib.h"
#include "services/DataFolders.h"
#include "services/Format.h"
#include "services/IniFile.h"
#include "services/Settings.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/FmtEditLabel.h"
#include "units/ui/WindowGeometry.h"

namespace {

// A number box with its unit label in row `row` of the grid; its unit read from `section`.
TFmtEdit *addBox(QDialog *dlg, QGridLayout *grid, int row, const char *caption, const char *name, TUnitsType kind,
                 const char *format, const char *section, const char *key)
{
    auto *edit = new TFmtEdit(dlg);
    auto *label = new TFmtEditLabel(dlg);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetUnitsType(kind);
    edit->SetUnitsValue(static_cast<int>(TSettingsStore::Program().ReadInteger(section, key, 0)));
    edit->SetFormatStr(QString::fromLatin1(format));
    edit->SetUnitsLabel(label);
    edit->setProperty("unitsKey", QString::fromLatin1(key));
    grid->addWidget(new QLabel(QString::fromUtf8(caption), dlg), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(label, row, 2);
    return edit;
}

void saveUnits(const char *section, std::initializer_list<TFmtEdit *> edits)
{
    TSettingsBatch batch(TSettingsStore::Program());
    for (TFmtEdit *e : edits)
        TSettingsStore::Program().WriteInteger(section, e->property("unitsKey").toString().toStdString(),
                                               e->UnitsValue());
}

QDialogButtonBox *okCancel(QDialog *dlg, const char *okText = "OK", const char *cancelText = "Cancel")
{
    auto *box = new QDialogButtonBox(dlg);
    QPushButton *ok = box->addButton(QString::fromLatin1(okText), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = box->addButton(QString::fromLatin1(cancelText), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

constexpr const char *kAirflowUnits = "AirflowDlgUnits";
constexpr const char *kDutyUnits = "DutyDlgUnits";
constexpr const char *kWaterUnits = "WaterDlgUnits";

} // namespace

// ---- Air Flow Calculator ---------------------------------------------------------------------

TAirFlowCalcForm::TAirFlowCalcForm(const TAirFlowCalc &calc, QWidget *parent)
    : QDialog(parent), calc_(calc), status_(new QLabel(this))
{
    setObjectName(QStringLiteral("AirFlowCalcForm"));
    setWindowTitle(QStringLiteral("Air Flow Calculator"));
    auto *grid = new QGridLayout;
    edits_[0] = addBox(this, grid, 0, "Inlet Airflow", "edQai", utAirFlowPrim, "%0.3f", kAirflowUnits, "Qai");
    edits_[1] = addBox(this, grid, 1, "Outlet Airflow", "edQao", utAirFlowPrim, "%0.3f", kAirflowUnits, "Qao");
    edits_[2] = addBox(this, grid, 2, "Mass Flow", "edMass", utMassFlow, "%0.3f", kAirflowUnits, "ma");
    edits_[3] = addBox(this, grid, 3, "Face Velocity", "edFaceVelocity", utVelocity, "%0.2f", kAirflowUnits, "Vx");
    edits_[4] = addBox(this, grid, 4, "Mass Flux", "edMassFlux", utMassFlux, "%0.3f", kAirflowUnits, "Ga");
    status_->setObjectName(QStringLiteral("StatusLine"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(status_);
    layout->addWidget(okCancel(this));
    for (int i = 0; i < 5; ++i)
        connect(edits_[i], &TFmtEdit::valueEntered, this, [this, i] { entered(i); });
    show();
    TrackPlacement(*this);
}

void TAirFlowCalcForm::entered(int field)
{
    bool (*const rules[])(TAirFlowCalc &, double) = {AirFlowEditQai, AirFlowEditQao, AirFlowEditMass,
                                                     AirFlowEditFaceVelocity, AirFlowEditMassFlux};
    const bool ok = rules[field](calc_, edits_[field]->Value());
    status_->setText(ok ? QString() : QStringLiteral("The value must be above zero..."));
    show();
}

void TAirFlowCalcForm::show()
{
    const double v[] = {calc_.Qai, calc_.Qao, calc_.Mass, calc_.FaceVelocity, calc_.MassFlux};
    for (int i = 0; i < 5; ++i)
        edits_[i]->SetValue(v[i]);
}

void TAirFlowCalcForm::done(int result)
{
    saveUnits(kAirflowUnits, {edits_[0], edits_[1], edits_[2], edits_[3], edits_[4]});
    QDialog::done(result);
}

std::optional<TAirFlowCalc> TAirFlowCalcForm::Execute(QWidget *parent, const TAirFlowCalc &calc)
{
    TAirFlowCalcForm dlg(calc, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Calc();
}

// ---- duty dialog -------------------------------------------------------------------------------

TDutyForm::TDutyForm(const TDutyDlg &duty, QWidget *parent) : QDialog(parent), duty_(duty)
{
    setObjectName(QStringLiteral("DutyForm"));
    setWindowTitle(QStringLiteral("Coil Duty"));
    auto *grid = new QGridLayout;
    qs_ = addBox(this, grid, 0, "Sensible Duty", "edQs", utDutyPrim, "%0.3f", kDutyUnits, "Qs");
    qt_ = addBox(this, grid, 1, "Total Duty", "edQt", utDutyPrim, "%0.3f", kDutyUnits, "Qt");
    shr_ = addBox(this, grid, 2, "SHR", "edSHR", utNone, "%0.3f", kDutyUnits, "SHR");
    shr_->setReadOnly(true);
    qsLast_ = new QRadioButton(this);
    qtLast_ = new QRadioButton(this);
    qsLast_->setObjectName(QStringLiteral("QsEditedLast"));
    qtLast_->setObjectName(QStringLiteral("QtEditedLast"));
    for (QRadioButton *r : {qsLast_, qtLast_})
        r->setEnabled(false);
    grid->addWidget(qsLast_, 0, 3);
    grid->addWidget(qtLast_, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(okCancel(this));
    connect(qs_, &TFmtEdit::valueEntered, this, [this] {
        duty_.Qs = qs_->Value();
        duty_.TotalEditedLast = false;
        show();
    });
    connect(qt_, &TFmtEdit::valueEntered, this, [this] {
        duty_.Qt = qt_->Value();
        duty_.TotalEditedLast = true;
        show();
    });
    show();
    TrackPlacement(*this);
}

void TDutyForm::show()
{
    qs_->SetValue(duty_.Qs);
    qt_->SetValue(duty_.Qt);
    const double shr = duty_.SHR();
    if (shr == kACSpecNoValue)
        shr_->setText(QStringLiteral("-"));
    else
        shr_->SetValue(shr);
    qsLast_->setChecked(!duty_.TotalEditedLast);
    qtLast_->setChecked(duty_.TotalEditedLast);
}

void TDutyForm::done(int result)
{
    saveUnits(kDutyUnits, {qs_, qt_, shr_});
    QDialog::done(result);
}

std::optional<TDutyDlg> TDutyForm::Execute(QWidget *parent, const TDutyDlg &duty)
{
    TDutyForm dlg(duty, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Duty();
}

// ---- water dialog ------------------------------------------------------------------------------

TWaterForm::TWaterForm(const TWaterDlg &water, QWidget *parent)
    : QDialog(parent), water_(water), pipeList_(new QListWidget(this)),
      modifyDuty_(new QCheckBox(QStringLiteral("Modify Duty on edit"), this)), duty_(new QLabel(this))
{
    setObjectName(QStringLiteral("WaterForm"));
    setWindowTitle(QStringLiteral("Water"));
    auto *grid = new QGridLayout;
    tin_ = addBox(this, grid, 0, "Water Inlet", "edWaterIn", utTemperature, "%0.2f", kWaterUnits, "twi");
    tout_ = addBox(this, grid, 1, "Water Outlet", "edWaterOut", utTemperature, "%0.2f", kWaterUnits, "two");
    flow_ = addBox(this, grid, 2, "Water Flow", "edWaterFlow", utWaterFlow, "%0.3f", kWaterUnits, "mw");
    pipes_ = ReadPipes(TIniFile(std::filesystem::path(SharedDataFolder()) / "SteelPipe.ini"));
    pipeList_->setObjectName(QStringLiteral("PipeList"));
    for (const TPipe &p : pipes_)
        pipeList_->addItem(QString::fromStdString(p.Name));
    if (pipeList_->count() > 0)
        pipeList_->setCurrentRow(0);
    modifyDuty_->setObjectName(QStringLiteral("ModifyDutyBox"));
    modifyDuty_->setChecked(water_.ModifyDuty);
    duty_->setObjectName(QStringLiteral("DutyLabel"));
    auto *autoSize = new QPushButton(QStringLiteral("Auto size pipe..."), this);
    autoSize->setObjectName(QStringLiteral("AutoSizeButton"));
    autoSize->setAutoDefault(false);

    auto *pipes = new QVBoxLayout;
    pipes->addWidget(new QLabel(QStringLiteral("Pipe Size, mm"), this));
    pipes->addWidget(pipeList_);
    pipes->addWidget(autoSize);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(modifyDuty_);
    left->addWidget(duty_);
    left->addStretch(1);
    top->addLayout(left);
    top->addLayout(pipes);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(okCancel(this, "&Accept", "&Cancel"));

    connect(tin_, &TFmtEdit::valueEntered, this, [this] { WaterEditInlet(water_, tin_->Value()), show(); });
    connect(tout_, &TFmtEdit::valueEntered, this, [this] { WaterEditOutlet(water_, tout_->Value()), show(); });
    connect(flow_, &TFmtEdit::valueEntered, this, [this] { WaterEditFlow(water_, flow_->Value()), show(); });
    connect(modifyDuty_, &QCheckBox::toggled, this, [this](bool on) { water_.ModifyDuty = on; });
    connect(autoSize, &QPushButton::clicked, this, &TWaterForm::AutoSizePipe);
    show();
    AutoSizePipe();
    TrackPlacement(*this);
}

void TWaterForm::AutoSizePipe()
{
    const int i = SelectPipe(pipes_, water_.Flow);
    if (i < 0)
        pipeList_->clearSelection(), pipeList_->setCurrentRow(-1);
    else
        pipeList_->setCurrentRow(i);
}

void TWaterForm::show()
{
    tin_->SetValue(water_.Tin);
    tout_->SetValue(water_.Tout);
    flow_->SetValue(water_.Flow);
    duty_->setText(QString::fromStdString(WaterDutyText(water_)));
}

void TWaterForm::done(int result)
{
    saveUnits(kWaterUnits, {tin_, tout_, flow_});
    QDialog::done(result);
}

std::optional<TWaterDlg> TWaterForm::Execute(QWidget *parent, const TWaterDlg &water)
{
    TWaterForm dlg(water, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Water();
}

// ---- refrigerant dialog ------------------------------------------------------------------------

TRefrigTypeForm::TRefrigTypeForm(TRefrigLib &lib, double temperature, QWidget *parent)
    : QDialog(parent), lib_(lib), temperature_(temperature), pressure_(RefrigerantPressureKPa(lib, temperature)),
      list_(new QListWidget(this)), info_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("RefrigTypeForm"));
    setWindowTitle(QStringLiteral("Refrigerant"));
    list_->setObjectName(QStringLiteral("RefrigerantList"));
    for (const std::string &name : lib.SectionNames())
        list_->addItem(QString::fromStdString(name));
    if (lib.ListIndex() >= 0)
        list_->setCurrentRow(lib.ListIndex());
    auto *grid = new QGridLayout;
    auto box = [this, grid](int row, const char *caption, const char *name, const char *units) {
        auto *e = new TFmtEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetFormatStr(QStringLiteral("%0.2f"));
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(units), this), row, 2);
        return e;
    };
    tEdit_ = box(0, "Saturated Vapour Temperature", "edTemperature", "°C");
    pEdit_ = box(1, "Absolute Pressure", "edPressure", "kPa");
    info_->setObjectName(QStringLiteral("InfoText"));
    info_->setReadOnly(true);
    auto *status = new QLabel(QStringLiteral("Select refrigerant and press OK"), this);
    status->setObjectName(QStringLiteral("StatusLine"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto *right = new QVBoxLayout;
    right->addLayout(grid);
    right->addWidget(info_, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(list_);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    bottom->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    connect(list_, &QListWidget::currentRowChanged, this, &TRefrigTypeForm::refrigerantChosen);
    connect(tEdit_, &TFmtEdit::valueEntered, this, &TRefrigTypeForm::temperatureEntered);
    connect(pEdit_, &TFmtEdit::valueEntered, this, &TRefrigTypeForm::pressureEntered);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    show();
    TrackPlacement(*this);
}

QString TRefrigTypeForm::InfoText() const
{
    QString text;
    for (const std::string &line : RefrigerantInfoLines(lib_, temperature_, pressure_))
        text += QString::fromStdString(line) + QLatin1Char('\n');
    return text;
}

void TRefrigTypeForm::refrigerantChosen()
{
    if (QListWidgetItem *item = list_->currentItem())
        lib_.Select(item->text().toStdString());
    pressure_ = RefrigerantPressureKPa(lib_, temperature_);
    show();
}

void TRefrigTypeForm::temperatureEntered()
{
    temperature_ = tEdit_->Value();
    pressure_ = RefrigerantPressureKPa(lib_, temperature_);
    show();
}

void TRefrigTypeForm::pressureEntered()
{
    pressure_ = pEdit_->Value();
    temperature_ = RefrigerantTemperature(lib_, pressure_);
    show();
}

void TRefrigTypeForm::show()
{
    tEdit_->SetValue(temperature_);
    pEdit_->SetValue(pressure_);
    info_->setPlainText(InfoText());
}

std::optional<double> TRefrigTypeForm::Execute(QWidget *parent, TRefrigLib &lib, double temperature)
{
    TRefrigTypeForm dlg(lib, temperature, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Temperature();
}
