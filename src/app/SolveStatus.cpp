#include "SolveStatus.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "units/ui/WindowGeometry.h"
TSolveStatusForm::TSolveStatusForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("SolveStatusForm");
    setWindowTitle(tr("Solve Status"));
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    log_->setFont(QFont("Monospace"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(log_);
    resize(360, 300);
    TrackPlacement(*this);
}

void TSolveStatusForm::Clear()
{
    log_->clear();
}

void TSolveStatusForm::AddLine(const QString &line)
{
    log_->appendPlainText(line);
}

QStringList TSolveStatusForm::Lines() const
{
    const QString text = log_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}
