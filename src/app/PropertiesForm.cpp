#include "PropertiesForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "services/Settings.h"
#include "units/ui/WindowGeometry.h"

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

QDate toQDate(TDateTime value)
{
    const TDateParts d = DecodeDateTime(value);
    return QDate(d.Year, d.Month, d.Day);
}

TDateTime fromQDate(const QDate &date, TDateTime old)
{
    TDateParts d = DecodeDateTime(old);
    d.Year = date.year();
    d.Month = date.month();
    d.Day = date.day();
    return EncodeDateTime(d);
}

} // namespace

QString FileSizeText(qint64 bytes)
{
    return QString::asprintf("%0.2f KB (%lld bytes)", static_cast<double>(bytes) / 1024.0,
                             static_cast<long long>(bytes));
}

TPropertiesForm::TPropertiesForm(const TProjectProperties &properties, const QString &file, QWidget *parent)
    : QDialog(parent), original_(properties)
{
    setObjectName(QStringLiteral("PropertiesForm"));
    setWindowTitle(tr("Properties"));
    auto *layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages_);

    auto *project = new QWidget;
    project->setObjectName(QStringLiteral("ProjectPage"));
    auto *form = new QFormLayout(project);
    auto line = [project](const char *name, const std::string &text) {
        auto *e = new QLineEdit(q(text), project);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edProjectName_ = line("edProjectName", properties.Name);
    edProjectNumber_ = line("edProjectNumber", properties.Number);
    edDescription_ = new QPlainTextEdit(project);
    edDescription_->setObjectName(QStringLiteral("edDescription"));
    QStringList lines;
    for (const std::string &l : properties.Description)
        lines << q(l);
    edDescription_->setPlainText(lines.join('\n'));
    edAuthor_ = line("edAuthor", properties.Author);
    edCompany_ = line("edCompany", properties.Company);
    edDate_ = new QDateEdit(toQDate(properties.Date), project);
    edDate_->setObjectName(QStringLiteral("edDate"));
    edDate_->setCalendarPopup(true);
    edDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(tr("Project name"), edProjectName_);
    form->addRow(tr("Project number"), edProjectNumber_);
    form->addRow(tr("Description"), edDescription_);
    form->addRow(tr("Author"), edAuthor_);
    form->addRow(tr("Company"), edCompany_);
    form->addRow(tr("Date"), edDate_);
    pages_->addTab(project, tr("Project"));
    addGeneralPage(file);

    keepDefault_ = new QCheckBox(tr("Keep as default"), this);
    keepDefault_->setObjectName(QStringLiteral("cbKeepDefault"));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *accept = buttons->addButton(tr("Accept"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("AcceptButton"));
    accept->setDefault(true);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(keepDefault_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    TrackPlacement(*this, "PropertiesForm");
}

void TPropertiesForm::addGeneralPage(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return; // no page without a file
    auto *general = new QWidget;
    general->setObjectName(QStringLiteral("GeneralPage"));
    auto *form = new QFormLayout(general);
    auto fact = [general, form](const QString &caption, const char *name, const QString &text) {
        auto *l = new QLabel(text, general);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, l);
    };
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    fact(tr("File name"), "lbFileName", info.fileName());
    fact(tr("Folder"), "lbFolder", info.absolutePath());
    fact(QString(), "lbType",
         tr("Type: ") + (type.isDefault() ? info.suffix().toUpper() + tr(" file") : type.comment()));
    const QString stamp = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    fact(tr("Created"), "lbCreated", info.birthTime().isValid() ? info.birthTime().toString(stamp) : tr("unknown"));
    fact(tr("Modified"), "lbModified", info.lastModified().toString(stamp));
    fact(tr("Size"), "lbSize", FileSizeText(info.size()));
    auto flag = [general, form](const QString &caption, const char *name, bool on) {
        auto *box = new QCheckBox(caption, general);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        box->setEnabled(false);
        form->addRow(QString(), box);
    };
    flag(tr("Read Only"), "cbReadOnly", !info.isWritable());
    flag(tr("Hidden"), "cbHidden", info.isHidden());
    // Archive and System are attributes this file system does not have.
    flag(tr("Archive"), "cbArchive", false);
    flag(tr("System"), "cbSystem", false);
    pages_->addTab(general, tr("General"));
}

TProjectProperties TPropertiesForm::Properties() const
{
    TProjectProperties p = original_;
    p.Name = edProjectName_->text().toStdString();
    p.Number = edProjectNumber_->text().toStdString();
    p.Description = TProjectProperties::SplitLines(edDescription_->toPlainText().toStdString());
    p.Author = edAuthor_->text().toStdString();
    p.Company = edCompany_->text().toStdString();
    p.Date = fromQDate(edDate_->date(), original_.Date);
    return p;
}

bool TPropertiesForm::KeepAsDefault() const
{
    return keepDefault_->isChecked();
}

std::optional<TProjectProperties> TPropertiesForm::Edit(const TProjectProperties &properties, const QString &file,
                                                        QWidget *parent, TSettingsStore &store)
{
    TPropertiesForm dialog(properties, file, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TProjectProperties result = dialog.Properties();
    if (dialog.KeepAsDefault())
        result.SaveDefaults(store);
    return result;
}
