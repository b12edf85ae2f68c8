#include "loads/ui/AutoProfile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "loads/ProfileLibrary.h"
#include "loads/ui/SingleWindow.h"
#include "services/FloatToStr.h"
#include "services/Format.h"
#include "services/Messages.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/WindowGeometry.h"

TAutoProfileForm::TAutoProfileForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("AutoProfileForm");
    setWindowTitle(QStringLiteral("Profile Generator"));
    resize(360, 340);
    TrackPlacement(*this);

    shapes_ = new QListWidget(this);
    shapes_->setObjectName("ShapeList");
    for (const TProfileShape &shape : ProfileShapes())
        shapes_->addItem(QString::fromUtf8(shape.Name.data(), static_cast<qsizetype>(shape.Name.size())));

    auto *params = new QFormLayout;
    for (int i = 0; i < ParamFields; ++i) {
        labels_[i] = new QLabel(this);
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(QStringLiteral("ParamEdit%1").arg(i + 1));
        labels_[i]->setBuddy(edits_[i]);
        params->addRow(labels_[i], edits_[i]);
    }
    status_ = new QLabel(this);
    status_->setObjectName("StatusLine");
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);

    auto *accept = new QPushButton(tr("Accept"), this);
    accept->setObjectName("AcceptButton");
    accept->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("CancelButton");
    connect(accept, &QPushButton::clicked, this, &TAutoProfileForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(shapes_, &QListWidget::itemDoubleClicked, this, &TAutoProfileForm::accept);
    connect(shapes_, &QListWidget::currentRowChanged, this, &TAutoProfileForm::shapeChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(shapes_, 1);
    layout->addLayout(params);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    SelectShape(0);
    TEntryNavigator::Install(this);
}

void TAutoProfileForm::SelectShape(int shape)
{
    if (shape < 0 || shape >= ProfileShapeCount)
        shape = 0;
    if (shapes_->currentRow() == shape)
        shapeChanged(); // the defaults come back on every selection
    else
        shapes_->setCurrentRow(shape);
}

int TAutoProfileForm::SelectedShape() const
{
    return shapes_->currentRow();
}

QString TAutoProfileForm::ShapeName() const
{
    const int shape = SelectedShape();
    if (shape < 0)
        return {};
    const std::string_view name = ProfileShapes()[static_cast<std::size_t>(shape)].Name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString TAutoProfileForm::StatusText() const
{
    return status_->text();
}

void TAutoProfileForm::shapeChanged()
{
    const int shape = SelectedShape();
    if (shape < 0)
        return;
    const TProfileShape &s = ProfileShapes()[static_cast<std::size_t>(shape)];
    status_->setText(ShapeName());
    for (int i = 0; i < ParamFields; ++i) {
        const bool used = i < s.ParamCount;
        const std::string_view caption = s.Captions[static_cast<std::size_t>(i)];
        labels_[i]->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
        edits_[i]->setText(QString::fromStdString(FloatToStr(s.Defaults[static_cast<std::size_t>(i)])));
        labels_[i]->setVisible(used);
        edits_[i]->setVisible(used);
    }
}

void TAutoProfileForm::accept()
{
    const int shape = SelectedShape();
    if (shape < 0)
        return;
    const TProfileShape &s = ProfileShapes()[static_cast<std::size_t>(shape)];
    double params[ParamFields] = {0.0, 0.0};
    for (int i = 0; i < s.ParamCount; ++i) {
        const std::string text = edits_[i]->text().toStdString();
        const std::optional<double> value = TryStrToFloat(text);
        if (!value) {
            edits_[i]->setFocus();
            ShowMessage("'" + text + "' is not a valid floating point value");
            return;
        }
        params[i] = *value;
    }
    generated_ = MakeShapeProfile(shape, params[0], params[1]);
    lastShape_ = ShapeName();
    QDialog::accept();
}

void TAutoProfileForm::showEvent(QShowEvent *event)
{
    int shape = 0;
    if (!lastShape_.isEmpty())
        shape = std::max(0, ProfileShapeIndex(lastShape_.toStdString()));
    SelectShape(shape);
    QDialog::showEvent(event);
}

TAutoProfileForm &AutoProfileForm()
{
    return SingleWindow<TAutoProfileForm>();
}
