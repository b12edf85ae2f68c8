#include "DesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "loads/ui/DataFileEditor.h"

namespace {

int sendMail(const QString &to, const QString &subject, const QString &body, const QString &attachment)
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
        return 1;
    if (!mail.waitForFinished(60000) || mail.exitStatus() != QProcess::NormalExit)
        return 1;
    return mail.exitCode() == 0 ? 0 : 1;
}

} // namespace

TDesktopServices DefaultDesktopServices(QWidget *owner)
{
    TDesktopServices d;
    d.PromptFileName = [owner](bool save, const QString &start) {
        const QString filter = QCoreApplication::translate("TMainForm", "Kelvorin data file (*.kvd)");
        QString name = save ? QFileDialog::getSaveFileName(owner, QStringLiteral("Save As"), start, filter)
                            : QFileDialog::getOpenFileName(owner, QStringLiteral("Open"), start, filter);
        if (save && !name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".kvd");
        return name;
    };
    d.SendMail = sendMail;
    d.OpenUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    d.ProcessPendingInput = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    d.EditDataFile = [owner](const QString &path) { return ::EditDataFile(owner, path); };
    return d;
}
