#include "loads/ui/SelectSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "loads/ui/SingleWindow.h"
#include "units/ui/WindowGeometry.h"

namespace
{
constexpr const char *PlacementSection = "SelectSectionForm";
}

TSelectSectionForm::TSelectSectionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("SelectSectionForm");
    setWindowTitle(QStringLiteral("Select Item"));
    resize(300, 360);
    list_ = new QListWidget(this);
    list_->setObjectName("SectionList");
    list_->setSortingEnabled(true);
    status_ = new QLabel(this);
    status_->setObjectName("StatusLine");
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    auto *accept = new QPushButton(tr("&Accept"), this);
    accept->setDefault(true);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(list_, &QListWidget::currentRowChanged, this, &TSelectSectionForm::showStatus);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    TrackPlacement(*this, PlacementSection);
}

TSelectSectionForm::~TSelectSectionForm() = default;

void TSelectSectionForm::SetItems(const QStringList &names)
{
    list_->clear();
    list_->addItems(names);
    list_->sortItems();
    list_->setCurrentRow(list_->count() > 0 ? 0 : -1);
    showStatus();
}

bool TSelectSectionForm::SelectName(const QString &name)
{
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int i = 0; i < list_->count(); ++i)
            if (list_->item(i)->text().compare(name, cs) == 0) {
                list_->setCurrentRow(i);
                showStatus();
                return true;
            }
    return false;
}

void TSelectSectionForm::SetStatusProc(std::function<QString(const QString &)> proc)
{
    statusProc_ = std::move(proc);
    showStatus();
}

QString TSelectSectionForm::SelectedName() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->text() : QString();
}

int TSelectSectionForm::SelectedIndex() const
{
    return list_->currentItem() ? list_->currentRow() : -1;
}

QString TSelectSectionForm::StatusText() const
{
    return status_->text();
}

void TSelectSectionForm::showStatus()
{
    const QString name = SelectedName();
    status_->setText(statusProc_ ? statusProc_(name) : name);
}

TSelectSectionForm &SelectSectionForm()
{
    return SingleWindow<TSelectSectionForm>();
}
