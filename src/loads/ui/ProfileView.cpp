#include "loads/ui/ProfileView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "loads/ui/ProfileChart.h"
#include "loads/ui/SingleWindow.h"
#include "units/ui/WindowGeometry.h"

TProfileViewForm::TProfileViewForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("ProfileViewForm");
    setWindowTitle(QStringLiteral("Profile Viewer"));
    resize(520, 340);
    TrackPlacement(*this);
    chart_ = new TProfileChart(this);
    auto *copy = new QPushButton(tr("&Copy"), this);
    copy->setObjectName("CopyButton");
    auto *close = new QPushButton(tr("Close"), this);
    connect(copy, &QPushButton::clicked, this, &TProfileViewForm::CopyToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chart_, 1);
    layout->addLayout(buttons);
}

void TProfileViewForm::SetProfile(const TDailyProfile &profile, const QString &caption, bool line)
{
    profile_ = profile;
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Profile") : caption);
    chart_->SetProfile(profile, line);
}

void TProfileViewForm::CopyToClipboard() const
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(FormatProfileValues(profile_, "%0.1f")));
}

TProfileViewForm &ProfileViewer()
{
    return SingleWindow<TProfileViewForm>();
}

void ShowProfileViewer(QWidget *parent, const TDailyProfile &profile, const QString &caption, bool line)
{
    TProfileViewForm &viewer = ProfileViewer();
    viewer.SetProfile(profile, caption, line);
    if (parent)
        viewer.move(parent->window()->geometry().center() - viewer.rect().center());
    viewer.exec();
}
