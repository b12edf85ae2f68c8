#pragma once
// The page control of the main window: the main views in their order, each with an entry in
// the View menu that brings it to the front. A page floats as a window of its own (double
// click on its tab) while another stays; "Dock All Windows" takes every floating page back in
// page order.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "units/ui/MainPage.h"

class QAction;
class QMenu;
class QTabWidget;
class QWidget;

// The main views, in their page order.
enum class TMainView { RoomDetails, NetworkEditor, LoadEditor, RoomChart, PlantDesigner, NetworkGraphic };

class TPageHost : public QObject {
    Q_OBJECT
public:
    // The pages live in `pages`; their View entries go into `viewMenu` before `viewSeparator`.
    TPageHost(QWidget &window, QTabWidget &pages, QMenu &viewMenu, QAction *viewSeparator);
    ~TPageHost() override;

    // Places a page in its slot (once). Before Dock() it waits hidden; after, it takes its
    // place among the docked pages at once. `viewAction` is the page's View entry: nullptr
    // makes one with `menuCaption` (none when empty).
    void Add(TMainView slot, std::unique_ptr<TMainPage> page, const QString &menuCaption,
             QAction *viewAction = nullptr);
    QWidget *View(TMainView slot) const;
    TMainPage *Page(TMainView slot) const;

    // First activation: every page becomes a tab, in order; `current` is selected.
    void Dock(int current);
    bool Docked() const { return docked_; }
    void ShowView(QWidget *view);
    // Floats page `index` as a window of its own (not the last page).
    void FloatPage(int index);
    void DockAll();
    bool Floating() const { return floating_; }
    // Hides the floating pages (the main window closes).
    void HideFloating();
    void SaveState(TSettingsStore &store);

signals:
    // A page floated or all docked again.
    void floatingChanged();

private:
    struct Slot {
        std::unique_ptr<TMainPage> page;
        QAction *viewAction = nullptr;
    };
    QWidget &window_;
    QTabWidget &pages_;
    QMenu &viewMenu_;
    QAction *viewSeparator_;
    std::vector<Slot> slots_;
    bool docked_ = false;
    bool floating_ = false;
};
