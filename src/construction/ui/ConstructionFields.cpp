#include "construction/ui/ConstructionFields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "construction/CompositeModel.h"
#include "construction/DataFiles.h"
#include "loads/ui/SelectSection.h"
#include "services/IniFile.h"
#include "units/UnitsChoice.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/FmtEditLabel.h"

TFmtEdit *AddUnitsField(QGridLayout *grid, int row, QWidget *caption, TUnitsType kind, const char *format, double lo,
                        double hi, QWidget *parent)
{
    auto *edit = new TFmtEdit(parent);
    auto *label = new TFmtEditLabel(parent);
    edit->SetUnitsType(kind);
    edit->SetUnitsValue(SystemUnits().Unit(kind));
    edit->SetFormatStr(QString::fromLatin1(format));
    edit->SetRange(lo, hi);
    edit->SetUnitsLabel(label);
    edit->setMaximumWidth(120);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(label, row, 2);
    return edit;
}

QStringList ToQStringList(const std::vector<std::string> &names)
{
    QStringList list;
    for (const std::string &n : names)
        list << QString::fromStdString(n);
    return list;
}

std::optional<QString> PickName(const QString &title, const QStringList &names, const QString &current,
                                std::function<QString(const QString &)> status)
{
    TSelectSectionForm &picker = SelectSectionForm();
    // the program's one picker: its title and status line are put back for whoever asks next
    const QString oldTitle = picker.windowTitle();
    picker.setWindowTitle(title);
    picker.SetStatusProc({});
    picker.SetItems(names);
    if (!current.isEmpty())
        picker.SelectName(current);
    picker.SetStatusProc(std::move(status));
    const bool accepted = picker.exec() == QDialog::Accepted;
    picker.SetStatusProc({});
    picker.setWindowTitle(oldTitle);
    if (!accepted || picker.SelectedName().isEmpty())
        return std::nullopt;
    return picker.SelectedName();
}

std::optional<std::string> PickMaterial(const std::string &current)
{
    const TIniFile materials(SharedDataFile(MaterialsFileName));
    std::vector<std::string> names = materials.ReadSections();
    SortNames(names);
    const auto chosen = PickName(QStringLiteral("Materials"), ToQStringList(names), QString::fromStdString(current),
                                 [&materials](const QString &name) {
                                     const auto m = FindMaterial(materials, name.toStdString());
                                     return m ? QString::fromStdString(MaterialStatusText(*m)) : QString();
                                 });
    if (!chosen)
        return std::nullopt;
    return chosen->toStdString();
}

TDialogFoot AddDialogFoot(QWidget *dialog, const QString &acceptText, const QString &cancelText)
{
    TDialogFoot foot{new QPushButton(acceptText, dialog), new QPushButton(cancelText, dialog), new QHBoxLayout,
                     new QLabel(dialog)};
    foot.Accept->setObjectName(QStringLiteral("AcceptButton"));
    foot.Cancel->setObjectName(QStringLiteral("CancelButton"));
    foot.Buttons->addStretch();
    foot.Buttons->addWidget(foot.Accept);
    foot.Buttons->addWidget(foot.Cancel);
    foot.Status->setObjectName(QStringLiteral("StatusBar"));
    foot.Status->setFrameShape(QFrame::Panel);
    foot.Status->setFrameShadow(QFrame::Sunken);
    return foot;
}
