// Companion programs: the messages for programs that cannot be run, the hand-over to a
// running instance and the start of a program with its request as one argument.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QTemporaryDir>
#include <QtEndian>

#include "WidgetTestApp.h"
#include "plant/ui/Companion.h"

namespace {

QString WriteScript(const QDir &dir, const QString &name, const QByteArray &body, bool executable)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(Companion, ProgramsThatCannotRunAreReported)
{
    TestApp();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString missing = dir.filePath("ductcalc");
    EXPECT_EQ(RunCompanion(missing, "x"), missing + "\nnot found...");
    const QString plain = WriteScript(dir, "waterflow", "#!/bin/sh\n", false);
    EXPECT_EQ(RunCompanion(plain), plain + "\nProgram not executable...");
    EXPECT_EQ(RunCompanion(tmp.path()), tmp.path() + "\nProgram not executable..."); // a folder
}

TEST(Companion, StartsTheProgramWithTheRequestAsOneArgument)
{
    TestApp();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString out = dir.filePath("got.txt");
    // a request with shell characters stays one argument and is never run
    const QString program =
        WriteScript(dir, "hygrovue", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.toUtf8() + "'\n", true);
    const QString request = "PlantPsy.psy; touch '" + dir.filePath("hacked") + "'";
    EXPECT_EQ(RunCompanion(program, request), "");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out) && QFile(out).size() > 0, 5000);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "1|" + request);
    EXPECT_FALSE(QFile::exists(dir.filePath("hacked")));
}

TEST(Companion, ARunningInstanceReceivesTheRequest)
{
    TestApp();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString program = WriteScript(dir, "dxcoilsel", "#!/bin/sh\nexit 0\n", true);
    QLocalServer server;
    QLocalServer::removeServer(CompanionServerName(program));
    ASSERT_TRUE(server.listen(CompanionServerName(program)));
    QByteArray got;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [s, &got] { got += s->readAll(); });
    });
    EXPECT_EQ(RunCompanion(program, "chart.psy"), "");
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), 4 + 9, 5000);
    EXPECT_EQ(qFromLittleEndian<quint32>(got.constData()), 9u);
    EXPECT_EQ(got.mid(4), "chart.psy");

    QMenu menu;
    EXPECT_EQ(AddCompanionEntries(menu, tmp.path(), nullptr), 1);
    EXPECT_EQ(menu.actions().front()->text(), "&DX Coil Selector");
}
