#include "ActionRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

TActionRegistry::TActionRegistry(QWidget *owner) : QObject(owner), owner_(owner) {}

QAction *TActionRegistry::Add(const char *id, const QString &text, const char *category, const QKeySequence &key)
{
    const QString name = QString::fromLatin1(id);
    if (QAction *existing = actions_.value(name))
        return existing;
    auto *a = new QAction(text, owner_);
    a->setObjectName(name);
    a->setProperty("category", QString::fromLatin1(category));
    if (!key.isEmpty())
        a->setShortcut(key);
    actions_.insert(name, a);
    return a;
}

void TActionRegistry::BuildMenus(QMenuBar &bar, std::initializer_list<TMenuLayout> menus)
{
    for (const TMenuLayout &layout : menus) {
        QMenu *menu = bar.addMenu(QString::fromUtf8(layout.Caption));
        menus_.insert(QString::fromUtf8(layout.Caption), menu);
        for (const char *id : layout.Ids) {
            const QString entry = QString::fromUtf8(id);
            if (entry == QLatin1String("-"))
                menu->addSeparator();
            else if (entry.startsWith(QLatin1Char('>')))
                submenus_.insert(entry.mid(1), menu->addMenu(entry.mid(1)));
            else if (QAction *a = Action(entry))
                menu->addAction(a);
        }
    }
}

void TActionRegistry::BuildToolBar(QToolBar &bar, std::initializer_list<const char *> ids) const
{
    for (const char *id : ids) {
        const QString entry = QString::fromUtf8(id);
        if (entry == QLatin1String("-"))
            bar.addSeparator();
        else if (QAction *a = Action(entry))
            bar.addAction(a);
    }
}
