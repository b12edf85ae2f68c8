#include "plant/ui/Companion.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QtEndian>

const std::vector<TCompanionProgram> &CompanionPrograms()
{
    static const std::vector<TCompanionProgram> programs = {
        {"Psychrometric &Chart", "hygrovue"},
        {"Chilled Water &Coil Selector", "cwcoilsel"},
        {"&DX Coil Selector", "dxcoilsel"},
        {"Heating Coil Selector", "hwcoilsel"},
        {"Air Cooled C&ondenser Selector", "accondsel"},
        {"Water Cooled Condenser Selector", "wccondsel"},
        {"D&uct Calculator", "ductcalc"},
        {"&Water Flow Calculator", "waterflow"},
    };
    return programs;
}

QString CompanionServerName(const QString &program)
{
    return QStringLiteral("velquire-") + QFileInfo(program).completeBaseName().toLower();
}

QString RunCompanion(const QString &program, const QString &request)
{
    const QFileInfo info(program);
    if (!info.exists())
        return program + QStringLiteral("\nnot found...");
    if (!info.isFile() || !info.isExecutable())
        return program + QStringLiteral("\nProgram not executable...");

    QLocalSocket socket;
    socket.connectToServer(CompanionServerName(program));
    if (socket.waitForConnected(200)) {
        const QByteArray text = request.toUtf8();
        quint32 length = qToLittleEndian(static_cast<quint32>(text.size()));
        socket.write(reinterpret_cast<const char *>(&length), sizeof length);
        socket.write(text);
        socket.flush();
        if (socket.waitForBytesWritten(1000) || socket.bytesToWrite() == 0) {
            socket.disconnectFromServer();
            return {};
        }
    }
    QStringList arguments;
    if (!request.isEmpty())
        arguments << request;
    if (!QProcess::startDetached(info.absoluteFilePath(), arguments, info.absolutePath()))
        return program + QStringLiteral("\nProgram not executable...");
    return {};
}

int AddCompanionEntries(QMenu &menu, const QString &folder, QWidget *owner)
{
    int n = 0;
    for (const TCompanionProgram &p : CompanionPrograms()) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(p.FileName));
        if (!QFileInfo::exists(path))
            continue;
        QAction *a = menu.addAction(QString::fromLatin1(p.Caption));
        a->setObjectName(QStringLiteral("ActionTool_") + QString::fromLatin1(p.FileName));
        QObject::connect(a, &QAction::triggered, owner, [path, owner] {
            const QString message = RunCompanion(path);
            if (!message.isEmpty())
                QMessageBox::warning(owner, QStringLiteral("AC Specification"), message);
        });
        ++n;
    }
    return n;
}
