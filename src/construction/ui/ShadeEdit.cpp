#include "construction/ui/ShadeEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "construction/ShadingTree.h"
#include "construction/ui/ConstructionFields.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/WindowGeometry.h"

TShadeEditForm::TShadeEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShadeEditForm"));
    setWindowTitle(QStringLiteral("Shading Coefficient Selector"));
    resize(420, 460);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("ShadeTree"));
    tree_->setHeaderHidden(true);
    // each line of the file under the last line one level less deep
    std::vector<QTreeWidgetItem *> parents;
    for (const TShadeNode &node : ReadShadingTree()) {
        const auto depth = static_cast<std::size_t>(node.Depth);
        parents.resize(depth);
        auto *item = depth == 0 ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(node.Text));
        parents.push_back(item);
    }

    auto *fields = new QGridLayout;
    edSC = AddUnitsField(fields, 0, new QLabel(QStringLiteral("Shading Coefficient"), this), utNone, "%0.2f", 0.1, 1.0,
                         this);
    edSC->setObjectName(QStringLiteral("edSC"));
    fields->setColumnStretch(3, 1);

    const TDialogFoot foot = AddDialogFoot(this, QStringLiteral("Accept"), QStringLiteral("Cancel"));
    QPushButton *accept = foot.Accept, *cancel = foot.Cancel;
    QHBoxLayout *buttons = foot.Buttons;
    status_ = foot.Status;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { nodeChosen(item); });
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeChosen(item); });
    connect(accept, &QPushButton::clicked, this, [this] {
        if (edSC->isModified())
            edSC->CommitEntry();
        QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    TEntryNavigator::Install(this);
    TrackPlacement(*this);
}

std::optional<double> TShadeEditForm::Execute(double start, QWidget *parent)
{
    TShadeEditForm form(parent);
    form.SetCoefficient(start);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Coefficient();
}

void TShadeEditForm::SetCoefficient(double sc)
{
    edSC->SetValue(sc);
}

double TShadeEditForm::Coefficient() const
{
    return edSC->Value();
}

QString TShadeEditForm::StatusText() const
{
    return status_->text();
}

void TShadeEditForm::nodeChosen(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    status_->setText(text);
    if (const auto sc = ShadingCoefficientOf(text.toStdString()))
        edSC->SetValue(*sc);
}
