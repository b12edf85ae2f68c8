#include "units/ui/EntryNotice.h"

#include <QStatusBar>
#include <QTimer>

void TEntryNotices::Tell(QWidget *field, const QString &text)
{
    if (text.isEmpty())
        return;
    last_ = text;
    emit noticed(field, text);
}

TEntryNotices &EntryNotices()
{
    static TEntryNotices notices;
    return notices;
}

namespace {
// A field belongs to a window when the window is the field's own top-level widget.
bool inWindow(const QWidget *field, const QWidget *any)
{
    return field && any && field->window() == any->window();
}
} // namespace

void ShowEntryNotices(QStatusBar &bar)
{
    QObject::connect(&EntryNotices(), &TEntryNotices::noticed, &bar, [&bar](QWidget *field, const QString &text) {
        if (inWindow(field, &bar))
            bar.showMessage(text, EntryNoticeMs);
    });
}

TNoticeLine::TNoticeLine(QWidget *parent) : QLabel(parent), clear_(new QTimer(this))
{
    setObjectName(QStringLiteral("NoticeLine"));
    setTextFormat(Qt::PlainText);
    setMinimumHeight(fontMetrics().height());
    clear_->setSingleShot(true);
    connect(clear_, &QTimer::timeout, this, &QLabel::clear);
    connect(&EntryNotices(), &TEntryNotices::noticed, this, &TNoticeLine::noticed);
}

void TNoticeLine::noticed(QWidget *field, const QString &text)
{
    if (!inWindow(field, this))
        return;
    setText(text);
    clear_->start(EntryNoticeMs);
}
