#pragma once
// The actions of the main window, made once and found by id. The menus and the tool bar are
// laid out from one table of ids (TMenuLayout); a page adds its own actions by id. The
// action's object name is its id, so tests and pages find it by name.
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// One menu of the menu bar: its caption and its entries by action id; "-" is a separator
// and an id starting with ">" places the submenu of that name (made empty, see Submenu).
struct TMenuLayout {
    const char *Caption;
    std::vector<const char *> Ids;
};

class TActionRegistry : public QObject {
    Q_OBJECT
public:
    explicit TActionRegistry(QWidget *owner);

    // Makes the action `id` (once; a second call returns the first action unchanged).
    QAction *Add(const char *id, const QString &text, const char *category, const QKeySequence &key = {});
    // The action of that id, or nullptr.
    QAction *Action(const QString &id) const { return actions_.value(id); }
    QList<QAction *> Actions() const { return actions_.values(); }

    // Lays out the menu bar from the table; the menus are kept by their captions.
    void BuildMenus(QMenuBar &bar, std::initializer_list<TMenuLayout> menus);
    // Lays out a tool bar from ids ("-" a separator).
    void BuildToolBar(QToolBar &bar, std::initializer_list<const char *> ids) const;
    QMenu *Menu(const QString &caption) const { return menus_.value(caption); }
    QMenu *Submenu(const QString &name) const { return submenus_.value(name); }

private:
    QWidget *owner_;
    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
    QHash<QString, QMenu *> submenus_;
};
