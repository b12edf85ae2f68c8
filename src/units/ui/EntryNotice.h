#pragma once
// What a field or grid tells the user after an entry it did not take as typed: "Limited to
// 0 … 10000 m²", "Empty entry: 12.0 m² kept", "'abc' is not a number: 12.0 m² kept".
//
// Fields and grids tell the program's one announcer; a window shows the notices of its own
// fields, either on its status bar (ShowEntryNotices) or on a notice line of its own
// (TNoticeLine) when it has no status bar.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

class QStatusBar;
class QTimer;

class TEntryNotices : public QObject {
    Q_OBJECT
public:
    // Tells the listeners; `field` is the box or grid the entry was made in.
    void Tell(QWidget *field, const QString &text);
    // The last notice told (empty before the first), for the windows that show it late.
    QString Last() const { return last_; }

signals:
    void noticed(QWidget *field, const QString &text);

private:
    QString last_;
};

// The program's one announcer.
TEntryNotices &EntryNotices();

// How long a notice stays shown.
inline constexpr int EntryNoticeMs = 8000;

// Shows the notices of the fields inside the status bar's window on that status bar.
void ShowEntryNotices(QStatusBar &bar);

// A line at the foot of a window without a status bar: shows the notices of the fields
// inside its window for a while, then clears.
class TNoticeLine : public QLabel {
    Q_OBJECT
public:
    explicit TNoticeLine(QWidget *parent = nullptr);

private:
    void noticed(QWidget *field, const QString &text);
    QTimer *clear_;
};
