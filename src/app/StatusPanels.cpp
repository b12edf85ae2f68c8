#include "StatusPanels.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace {
constexpr int Panel0Width = 180;
constexpr int Panel1Width = 400;
constexpr int Panel2Width = 50;
const QChar CurrencySign(0x00A4);
const char *const SolveTip = QT_TRANSLATE_NOOP("TStatusPanels", "Click to solve for the ideal plant duty");
constexpr int MessageTime = 5000; // ms
} // namespace

QString FileNamePanelText(const QString &shortenedName, bool saved)
{
    return (saved ? QStringLiteral("  ") : QString(CurrencySign) + QLatin1Char(' ')) + shortenedName;
}

TStatusPanels::TStatusPanels(QStatusBar &bar) : QObject(&bar), bar_(bar)
{
    const int widths[3] = {Panel0Width, Panel1Width, Panel2Width};
    const char *names[3] = {"Status", "Filename", "Panel2"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(&bar);
        label->setObjectName(names[i]);
        label->setFixedWidth(widths[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->installEventFilter(this);
        bar.addPermanentWidget(label);
        panels_[i] = label;
    }
    panels_[0]->setToolTip(SolveTip);
    panels_[1]->setToolTip(tr("Click to save"));
}

QString TStatusPanels::Text(int panel) const
{
    return panels_[std::clamp(panel, 0, 2)]->text();
}

void TStatusPanels::ShowStatus(const QString &text, const QString &tip)
{
    panels_[0]->setText(text);
    panels_[0]->setToolTip(tip.isEmpty() ? tr(SolveTip) : tip + QLatin1Char('\n') + tr(SolveTip));
}

void TStatusPanels::ShowNotSolved()
{
    ShowStatus(QStringLiteral("not solved..."));
}

void TStatusPanels::ShowMessage(const QString &text)
{
    bar_.showMessage(text, MessageTime);
}

void TStatusPanels::ShowFileName(const QString &name, bool saved)
{
    QLabel *panel = panels_[1];
    const QString prefix = FileNamePanelText(QString(), saved);
    const QFontMetrics fm(panel->font());
    const int room = panel->width() - 2 * panel->frameWidth() - 8 - fm.horizontalAdvance(prefix);
    panel->setText(prefix + fm.elidedText(name, Qt::ElideMiddle, std::max(room, 20)));
    panel->setToolTip(name);
}

bool TStatusPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == panels_[0]) {
            emit solveClicked();
            return true;
        }
        if (watched == panels_[1]) {
            emit saveClicked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
