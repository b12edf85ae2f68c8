#include "DesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "loads/ui/DataFileEditor.h"

namespace {

TMailResult sendMail(const QString &to, const QString &subject, const QString &body, const QString &attachment)
{
    // xdg-email hands the message to the user's mail program; the arguments go to it as a
    // list, never through a shell.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << attachment;
    if (!to.isEmpty())
        args << to;
    QProcess mail;
    mail.start(QStringLiteral("xdg-email"), args);
    if (!mail.waitForStarted(5000))
        return {TMailResult::Failed, QStringLiteral("xdg-email could not be started (%1)").arg(mail.errorString())};
    if (!mail.waitForFinished(60000) || mail.exitStatus() != QProcess::NormalExit)
        return {TMailResult::Failed, QStringLiteral("the mail program did not finish")};
    switch (mail.exitCode()) {
    case 0:
        return TMailResult::Sent;
    case 3:
    case 4: // xdg-email: a required tool is missing, or the action failed
        return {TMailResult::Failed, QStringLiteral("no mail program is set up for this desktop")};
    default:
        return {TMailResult::Failed, QStringLiteral("the mail program ended with code %1").arg(mail.exitCode())};
    }
}

} // namespace

TDesktopServices DefaultDesktopServices(QWidget *owner)
{
    TDesktopServices d;
    d.PromptFileName = [owner](TFileKind kind, bool save, const QString &start) {
        const bool text = kind == TFileKind::TextExport;
        const QString filter = text ? QCoreApplication::translate("TMainForm", "Text export (*.ini)")
                                    : QCoreApplication::translate("TMainForm", "Kelvorin data file (*.kvd)");
        const QString suffix = text ? QStringLiteral(".ini") : QStringLiteral(".kvd");
        const QString title = text   ? QCoreApplication::translate("TMainForm", "Export to Text File")
                              : save ? QStringLiteral("Save As")
                                     : QStringLiteral("Open");
        QString name = save ? QFileDialog::getSaveFileName(owner, title, start, filter)
                            : QFileDialog::getOpenFileName(owner, title, start, filter);
        if (save && !name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += suffix;
        return name;
    };
    d.SendMail = sendMail;
    // A page that is not there is not handed on (the viewer would fail out of sight).
    d.OpenUrl = [](const QUrl &url) {
        return (!url.isLocalFile() || QFileInfo::exists(url.toLocalFile())) && QDesktopServices::openUrl(url);
    };
    d.ProcessPendingInput = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    d.EditDataFile = [owner](const QString &path) { return ::EditDataFile(owner, path); };
    return d;
}
