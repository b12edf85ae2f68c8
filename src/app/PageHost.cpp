#include "PageHost.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "services/Settings.h"

TPageHost::TPageHost(QWidget &window, QTabWidget &pages, QMenu &viewMenu, QAction *viewSeparator)
    : QObject(&window), window_(window), pages_(pages), viewMenu_(viewMenu), viewSeparator_(viewSeparator),
      slots_(static_cast<std::size_t>(TMainView::NetworkGraphic) + 1)
{
    connect(pages_.tabBar(), &QTabBar::tabBarDoubleClicked, this, &TPageHost::FloatPage);
}

TPageHost::~TPageHost() = default;

void TPageHost::Add(TMainView which, std::unique_ptr<TMainPage> page, const QString &menuCaption, QAction *viewAction)
{
    const auto index = static_cast<std::size_t>(which);
    if (!page || !page->PageWidget() || slots_[index].page)
        return;
    QWidget *view = page->PageWidget();
    view->setParent(&window_);
    view->hide();
    window_.addActions(page->PageActions());
    if (!viewAction && !menuCaption.isEmpty()) {
        viewAction = new QAction(menuCaption, &window_);
        viewAction->setProperty("category", QStringLiteral("View"));
        // The View entries follow the page order (among the entries before the separator; a
        // page whose entry is a menu action placed elsewhere does not count).
        QAction *before = viewSeparator_;
        const QList<QAction *> entries = viewMenu_.actions();
        const qsizetype end = entries.indexOf(viewSeparator_);
        for (std::size_t i = slots_.size() - 1; i > index; --i) {
            const qsizetype at = entries.indexOf(slots_[i].viewAction);
            if (slots_[i].viewAction && at >= 0 && at < end)
                before = slots_[i].viewAction;
        }
        viewMenu_.insertAction(before, viewAction);
        connect(viewAction, &QAction::triggered, this, [this, view] { ShowView(view); });
    }
    slots_[index] = Slot{std::move(page), viewAction};
    if (docked_) {
        // Past the first activation: take the page's place among the others.
        int at = 0;
        for (std::size_t i = 0; i < index; ++i)
            if (slots_[i].page && pages_.indexOf(slots_[i].page->PageWidget()) >= 0)
                ++at;
        pages_.insertTab(at, view, slots_[index].page->PageTitle());
    }
}

QWidget *TPageHost::View(TMainView which) const
{
    const Slot &s = slots_[static_cast<std::size_t>(which)];
    return s.page ? s.page->PageWidget() : nullptr;
}

TMainPage *TPageHost::Page(TMainView which) const
{
    return slots_[static_cast<std::size_t>(which)].page.get();
}

void TPageHost::Dock(int current)
{
    docked_ = true;
    for (const Slot &s : slots_)
        if (s.page)
            s.page->RestoreState(TSettingsStore::Program());
    for (const Slot &s : slots_)
        if (s.page)
            pages_.addTab(s.page->PageWidget(), s.page->PageTitle()); // the tab shows and hides its pages
    pages_.setCurrentIndex(std::clamp(current, 0, std::max(0, pages_.count() - 1)));
}

void TPageHost::ShowView(QWidget *view)
{
    if (pages_.indexOf(view) >= 0) {
        pages_.setCurrentWidget(view);
    } else {
        view->show();
        view->raise();
        view->activateWindow();
    }
}

void TPageHost::FloatPage(int index)
{
    // A page may leave only while another stays.
    if (index < 0 || pages_.count() <= 1)
        return;
    QWidget *view = pages_.widget(index);
    pages_.removeTab(index);
    view->setParent(&window_, Qt::Window);
    view->show();
    floating_ = true;
    emit floatingChanged();
}

void TPageHost::DockAll()
{
    while (pages_.count() > 0)
        pages_.removeTab(0);
    for (const Slot &s : slots_) {
        if (!s.page)
            continue;
        QWidget *view = s.page->PageWidget();
        view->setParent(&pages_, Qt::Widget);
        pages_.addTab(view, s.page->PageTitle());
    }
    floating_ = false;
    emit floatingChanged();
}

void TPageHost::HideFloating()
{
    for (const Slot &s : slots_)
        if (s.page && s.page->PageWidget()->isWindow())
            s.page->PageWidget()->hide();
}

void TPageHost::SaveState(TSettingsStore &store)
{
    for (const Slot &s : slots_)
        if (s.page)
            s.page->SaveState(store);
}
