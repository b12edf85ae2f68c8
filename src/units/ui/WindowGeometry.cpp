#include "units/ui/WindowGeometry.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "services/Settings.h"

void RestoreWindowGeometry(QWidget &window, std::string_view section, bool withSize)
{
    // Never placed before: the window system places it (a dialog over its parent).
    if (!TSettingsStore::Program().SectionExists(section))
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    TWindowPlacement p;
    p.Left = window.x();
    p.Top = window.y();
    p.Width = window.width();
    p.Height = window.height();
    LoadWindowPlacement(TSettingsStore::Program(), section, p, false, withSize, area.width(), area.height());
    window.move(p.Left, p.Top);
    if (withSize)
        window.resize(std::max(p.Width, 120), std::max(p.Height, 80));
    if (p.WinState == 2)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void StoreWindowGeometry(const QWidget &window, std::string_view section)
{
    const QRect g = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    TWindowPlacement p;
    p.Left = g.left();
    p.Top = g.top();
    p.Width = g.width();
    p.Height = g.height();
    p.Visible = window.isVisible();
    p.WinState = window.isMaximized() ? 2 : 0;
    SaveWindowPlacement(TSettingsStore::Program(), section, p);
}

namespace {

class TPlacementTracker : public QObject {
public:
    TPlacementTracker(QWidget &window, std::string section)
        : QObject(&window), window_(window), section_(std::move(section))
    {
        window.installEventFilter(this);
        if (auto *dialog = qobject_cast<QDialog *>(&window))
            connect(dialog, &QDialog::finished, this, [this] { StoreWindowGeometry(window_, section_); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
            StoreWindowGeometry(window_, section_);
        return false;
    }

private:
    QWidget &window_;
    std::string section_;
};

} // namespace

void TrackPlacement(QWidget &window, std::string_view section)
{
    const std::string name = section.empty() ? window.objectName().toStdString() : std::string(section);
    RestoreWindowGeometry(window, name);
    new TPlacementTracker(window, name);
}
