#pragma once
// A main view of the program: a page of the main window that can float as a window of its
// own and dock again. The page brings its own actions (the main window adds them, so their
// shortcuts work on every page) and keeps its own state between runs.
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class TSettingsStore;

class TMainPage {
public:
    virtual ~TMainPage() = default;
    virtual QWidget *PageWidget() = 0;
    // The tab caption.
    virtual QString PageTitle() { return PageWidget()->windowTitle(); }
    virtual QList<QAction *> PageActions() { return {}; }
    // Written when the main window closes, read when it first shows.
    virtual void SaveState(TSettingsStore &) {}
    virtual void RestoreState(const TSettingsStore &) {}
};

// A page over any widget that needs nothing more (its title is the widget's).
class TWidgetPage : public TMainPage {
public:
    explicit TWidgetPage(QWidget *widget) : widget_(widget) {}
    QWidget *PageWidget() override { return widget_; }

private:
    QWidget *widget_;
};
