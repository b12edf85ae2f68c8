#include "units/ui/FormatCellEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include "units/Fields.h"

char LocalDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0) == QLatin1Char(',') ? ',' : '.';
}

std::string LocalNumberEntry(const QString &typed)
{
    return DecimalPointText(typed.toStdString(), LocalDecimalPoint());
}

bool AcceptsTypedChar(const std::string &format, QChar ch)
{
    if (ch == QLatin1Char(',') && LocalDecimalPoint() == ',')
        return AcceptsFormatChar(format, U'.');
    return AcceptsFormatChar(format, ch.unicode());
}

void TFormatCellEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !typed.isEmpty() && typed.at(0).isPrint())
        for (const QChar ch : typed)
            if (!AcceptsTypedChar(format_, ch)) {
                QApplication::beep();
                event->accept();
                return;
            }
    QLineEdit::keyPressEvent(event);
}
