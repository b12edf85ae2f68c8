#include "construction/ui/StoreCalcForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "construction/CompositeModel.h"
#include "construction/DataFiles.h"
#include "construction/StoragePathCalc.h"
#include "construction/ui/ConstructionFields.h"
#include "engine/Path.h"
#include "engine/Room.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/DocumentSession.h"
#include "services/IniFile.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/WindowGeometry.h"

namespace {

// A caption that opens the material picker when clicked.
QPushButton *materialCaption(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left; text-decoration: underline;"));
    button->setToolTip(QStringLiteral("Choose a material"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TStoreCalcForm::TStoreCalcForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StoreCalcForm"));
    setWindowTitle(QStringLiteral("Calculate C and K values"));

    auto *presets = new QToolBar(this);
    presets->setObjectName(QStringLiteral("PresetBar"));
    for (const auto &[text, preset] : {std::pair{"Low", TStorePreset::Low}, std::pair{"Average", TStorePreset::Average},
                                       std::pair{"High", TStorePreset::High}}) {
        QAction *a = presets->addAction(QString::fromLatin1(text));
        a->setObjectName(QStringLiteral("Preset") + QString::fromLatin1(text));
        a->setToolTip(QStringLiteral("%1 room contents").arg(QString::fromLatin1(text)));
        connect(a, &QAction::triggered, this, [this, p = preset] { ApplyPreset(p); });
    }

    auto *grid = new QGridLayout;
    auto *roCaption = materialCaption(QStringLiteral("Average Density"), QStringLiteral("DensityCaption"), this);
    auto *cpCaption = materialCaption(QStringLiteral("Specific Heat"), QStringLiteral("SpecificHeatCaption"), this);
    edro = AddUnitsField(grid, 0, roCaption, utDensity, "%0.4g", StoreDensityRange.Lo, StoreDensityRange.Hi, this);
    edV = AddUnitsField(grid, 1, new QLabel(QStringLiteral("Volume of room contents"), this), utVolume, "%0.4f",
                        StoreVolumeRange.Lo, StoreVolumeRange.Hi, this);
    edM = AddUnitsField(grid, 2, new QLabel(QStringLiteral("Mass of room contents"), this), utMass, "%0.0f",
                        StoreMassRange.Lo, StoreMassRange.Hi, this);
    edCp = AddUnitsField(grid, 3, cpCaption, utSpecificHeat, "%0.4g", StoreSpecificHeatRange.Lo,
                         StoreSpecificHeatRange.Hi, this);
    edh = AddUnitsField(grid, 4, new QLabel(QStringLiteral("Heat transfer coeff"), this), utHeatTransCoeff, "%0.5g",
                        StoreHeatTransferRange.Lo, StoreHeatTransferRange.Hi, this);
    edA = AddUnitsField(grid, 5, new QLabel(QStringLiteral("Exposed Surface Area"), this), utArea, "%0.1f",
                        StoreAreaRange.Lo, StoreAreaRange.Hi, this);
    edro->setObjectName(QStringLiteral("edro"));
    edV->setObjectName(QStringLiteral("edV"));
    edM->setObjectName(QStringLiteral("edM"));
    edCp->setObjectName(QStringLiteral("edCp"));
    edh->setObjectName(QStringLiteral("edh"));
    edA->setObjectName(QStringLiteral("edA"));
    shareLabel_ = new QLabel(this);
    shareLabel_->setObjectName(QStringLiteral("VolumeShareLabel"));
    grid->addWidget(shareLabel_, 1, 3);
    grid->setColumnStretch(3, 1);

    const TDialogFoot foot = AddDialogFoot(this, QStringLiteral("&Accept"), QStringLiteral("&Cancel"));
    QPushButton *accept = foot.Accept, *cancel = foot.Cancel;
    QHBoxLayout *buttons = foot.Buttons;
    status_ = foot.Status;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(presets);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    // the field rules, each when its field is left with a new value
    auto rule = [this](TFmtEdit *edit, void (TStoreCalc::*set)(double)) {
        connect(edit, &TFmtEdit::valueEntered, this, [this, edit, set] {
            (calc_.*set)(edit->Value());
            showFields();
        });
    };
    rule(edro, &TStoreCalc::SetDensity);
    rule(edV, &TStoreCalc::SetVolume);
    rule(edM, &TStoreCalc::SetMass);
    rule(edCp, &TStoreCalc::SetSpecificHeat);
    rule(edh, &TStoreCalc::SetHeatTransferCoeff);
    rule(edA, &TStoreCalc::SetSurfaceArea);
    connect(roCaption, &QPushButton::clicked, this, &TStoreCalcForm::pickMaterial);
    connect(cpCaption, &QPushButton::clicked, this, &TStoreCalcForm::pickMaterial);
    connect(accept, &QPushButton::clicked, this, [this] {
        CommitEntries();
        QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    TEntryNavigator::Install(this);
    TrackPlacement(*this);
}

bool TStoreCalcForm::Execute(TStoreCalc &calc, QWidget *parent)
{
    TStoreCalcForm form(parent);
    form.SetCalc(calc);
    if (form.exec() != QDialog::Accepted)
        return false;
    calc = form.Calc();
    return true;
}

bool TStoreCalcForm::EditStoragePath(TDocumentSession &session, const std::string &pathName, QWidget *parent)
{
    TRoomDocument &doc = session.Document();
    if (!doc.HasRoom())
        return false;
    auto storage = [&doc, &pathName]() -> TStoragePath * {
        TRoom &room = doc.Room();
        for (int i = 0; i < room.PathCount(); ++i)
            if (room.Path(i)->Name == pathName)
                return dynamic_cast<TStoragePath *>(room.Path(i));
        return nullptr;
    };
    const TStoragePath *path = storage();
    if (!path)
        return false;
    TStoreCalc calc = LoadStorageCalc(*path, doc.Room().FloorArea * doc.Room().FloorToCeil);
    if (!Execute(calc, parent))
        return false;
    // the path is looked up again: the room is the session's, whatever happened meanwhile
    ChangeBySnapshot(session, QStringLiteral("Storage ") + QString::fromStdString(pathName), TDocChange::Network,
                     midNone, [&storage, &calc] {
                         if (TStoragePath *p = storage())
                             StoreStorageCalc(calc, *p);
                     });
    return true;
}

void TStoreCalcForm::SetCalc(const TStoreCalc &calc)
{
    calc_ = calc;
    showFields();
}

void TStoreCalcForm::ApplyPreset(TStorePreset preset)
{
    calc_.ApplyPreset(preset);
    showFields();
}

void TStoreCalcForm::TakeMaterial(const std::string &name)
{
    const TIniFile materials(SharedDataFile(MaterialsFileName));
    if (const auto material = FindMaterial(materials, name)) {
        calc_.TakeMaterial(*material);
        showFields();
    }
}

void TStoreCalcForm::CommitEntries()
{
    // only typed text: committing a shown value would round it to its format
    for (TFmtEdit *edit : {edro, edV, edM, edCp, edh, edA})
        if (edit->isModified())
            edit->CommitEntry();
}

QString TStoreCalcForm::StatusText() const
{
    return status_->text();
}

void TStoreCalcForm::showFields()
{
    edro->SetValue(calc_.ro);
    edV->SetValue(calc_.V);
    edM->SetValue(calc_.M);
    edCp->SetValue(calc_.Cp);
    edh->SetValue(calc_.h);
    edA->SetValue(calc_.A);
    showResults();
}

void TStoreCalcForm::showResults()
{
    shareLabel_->setText(QString::fromStdString(calc_.ShareText()));
    status_->setText(QString::fromStdString(calc_.TimeText() + "    " + calc_.CText() + "    " + calc_.KText()));
}

void TStoreCalcForm::pickMaterial()
{
    CommitEntries();
    if (const auto name = PickMaterial({}))
        TakeMaterial(*name);
}
