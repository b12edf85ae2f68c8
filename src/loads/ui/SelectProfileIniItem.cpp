#include "loads/ui/SelectProfileIniItem.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "loads/ui/ProfileChart.h"
#include "loads/ui/SingleWindow.h"
#include "services/Settings.h"
#include "units/ui/Setting.h"
#include "units/ui/WindowGeometry.h"

namespace {
// The browser's chart height and list width (pixels), kept between runs.
const TSetting<int> ChartHeight{"Select Profile Form", "ChartHeight", 200};
const TSetting<int> ListBoxWidth{"Select Profile Form", "ListBoxWidth", 160};
} // namespace

TSelectProfileIniItemForm::TSelectProfileIniItemForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("SelectProfileIniItemForm");
    setWindowTitle(QStringLiteral("Select Item"));
    resize(520, 480);

    sections_ = new QListWidget(this);
    sections_->setObjectName("SectionList");
    keys_ = new QListWidget(this);
    keys_->setObjectName("KeyList");
    chart_ = new TProfileChart(this);
    chart_->setObjectName("ProfileChart");

    lists_ = new QSplitter(Qt::Horizontal, this);
    lists_->addWidget(sections_);
    lists_->addWidget(keys_);
    lists_->setObjectName("ListSplitter");
    lists_->setStretchFactor(1, 1);
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName("ChartSplitter");
    split_->addWidget(lists_);
    split_->addWidget(chart_);

    auto *accept = new QPushButton(tr("Accept"), this);
    accept->setObjectName("AcceptButton");
    accept->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("CancelButton");
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(keys_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(sections_, &QListWidget::currentRowChanged, this, &TSelectProfileIniItemForm::sectionChanged);
    connect(keys_, &QListWidget::currentRowChanged, this, &TSelectProfileIniItemForm::keyChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split_, 1);
    layout->addLayout(buttons);

    TrackPlacement(*this);
    const int chartHeight = ChartHeight.Read();
    const int listWidth = ListBoxWidth.Read();
    lists_->setSizes({std::max(listWidth, 40), std::max(width() - listWidth, 40)});
    split_->setSizes({std::max(height() - chartHeight, 60), std::max(chartHeight, 60)});
}

TSelectProfileIniItemForm::~TSelectProfileIniItemForm() = default;

void TSelectProfileIniItemForm::Open(const std::filesystem::path &library, const QString &section, bool line)
{
    line_ = line;
    library_ = std::make_unique<TProfileLibrary>(library);
    const QSignalBlocker block(sections_);
    sections_->clear();
    int preselect = 0;
    for (const std::string &s : library_->Sections()) {
        if (QString::fromStdString(s).compare(section, Qt::CaseInsensitive) == 0)
            preselect = sections_->count();
        sections_->addItem(QString::fromStdString(s));
    }
    sections_->setCurrentRow(sections_->count() > 0 ? preselect : -1);
    sectionChanged();
}

QString TSelectProfileIniItemForm::SelectedSection() const
{
    const QListWidgetItem *item = sections_->currentItem();
    return item ? item->text() : QString();
}

QString TSelectProfileIniItemForm::SelectedKey() const
{
    const QListWidgetItem *item = keys_->currentItem();
    return item ? item->text() : QString();
}

void TSelectProfileIniItemForm::sectionChanged()
{
    const QSignalBlocker block(keys_);
    keys_->clear();
    if (library_)
        for (const std::string &key : library_->Names(SelectedSection().toStdString()))
            keys_->addItem(QString::fromStdString(key));
    keys_->setCurrentRow(keys_->count() > 0 ? 0 : -1);
    keyChanged();
}

void TSelectProfileIniItemForm::keyChanged()
{
    TDailyProfile profile{};
    if (library_ && keys_->currentItem())
        profile =
            library_->Read(SelectedSection().toStdString(), SelectedKey().toStdString()).value_or(TDailyProfile{});
    chart_->SetProfile(profile, line_);
}

void TSelectProfileIniItemForm::done(int result)
{
    {
        TSettingsStore &store = TSettingsStore::Program();
        TSettingsBatch batch(store);
        const QList<int> listSizes = lists_->sizes();
        const QList<int> splitSizes = split_->sizes();
        if (!listSizes.isEmpty())
            ListBoxWidth.Write(listSizes.front(), store);
        if (splitSizes.size() > 1)
            ChartHeight.Write(splitSizes.back(), store);
    }
    library_.reset();
    QDialog::done(result);
}

TSelectProfileIniItemForm &SelectProfileIniItemForm()
{
    return SingleWindow<TSelectProfileIniItemForm>();
}
