#pragma once
// The shape of the window tests: a session over a started document with a new room, the
// session's change signal counted by part, and modal dialogs answered through WhenModal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "WidgetTestApp.h"
#include "loads/ui/DocumentSession.h"
#include "services/Messages.h"
#include "services/Settings.h"

// How many of the session's change signals named `part`.
inline int ChangesOf(const QSignalSpy &spy, TDocChange::Part part)
{
    int n = 0;
    for (const QList<QVariant> &args : spy)
        n += args.at(0).value<TDocChange>().Has(part) ? 1 : 0;
    return n;
}

// Runs `answer` on the next modal dialog once it is the active modal widget (the caller then
// opens the dialog). The wait is the event loop's, no sleep: the dialog's own exec() runs it.
inline void WhenModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

// A session over a started document with a new default room; the test process has its own
// settings folder (TestMain).
struct TSessionTest : ::testing::Test {
    bool app_ = (TestApp(), true);
    TCapturingSink sink;
    TDocumentSession session;
    TRoomDocument &doc = session.Document();

    TSessionTest()
    {
        doc.Start(TSettingsStore::Program(), KV_COMMON_DATA_DIR "/", KV_PROGRAM_DATA_DIR "/");
        doc.NewDocument(TSettingsStore::Program());
        session.MarkClean();
    }
};
