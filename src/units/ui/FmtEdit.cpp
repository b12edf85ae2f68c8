#include "units/ui/FmtEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "units/ui/EntryNotice.h"
#include "units/ui/FmtEditLabel.h"
#include "units/ui/FormatCellEdit.h"

TFmtEdit::TFmtEdit(QWidget *parent) : QLineEdit(parent)
{
    showValue();
}

void TFmtEdit::SetRange(double lo, double hi)
{
    value_.SetRange(lo, hi);
    updateToolTip();
}

void TFmtEdit::SetUnitsText(const QString &units)
{
    value_.SetUnitsText(units.toStdString());
    updateToolTip();
}

void TFmtEdit::SetHint(const QString &hint)
{
    hint_ = hint;
    updateToolTip();
}

void TFmtEdit::updateToolTip()
{
    const QString range = QString::fromStdString(value_.RangeText());
    QString tip = hint_;
    if (!range.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Range ") + range;
    else if (!value_.UnitsText().empty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Unit ") +
               QString::fromStdString(value_.UnitsText());
    setToolTip(tip);
}

TFmtEdit::~TFmtEdit()
{
    if (label_)
        label_->RemoveEdit(this);
}

QString TFmtEdit::FormatStr() const
{
    return QString::fromStdString(value_.FormatStr());
}

void TFmtEdit::SetFormatStr(const QString &fmt)
{
    value_.SetFormatStr(fmt.toStdString());
    showValue();
    updateToolTip();
}

void TFmtEdit::SetFormatType(TFormatType type)
{
    value_.SetFormatType(type);
    showValue();
}

void TFmtEdit::SetSigDigs(int digits)
{
    value_.SetSigDigs(digits);
    showValue();
}

void TFmtEdit::SetUnitsType(TUnitsType kind)
{
    if (isModified())
        value_.Commit(text().toStdString());
    value_.SetUnitsType(kind);
    showValue();
    updateLabel();
    updateToolTip();
}

void TFmtEdit::SetUnitsBase(int base)
{
    if (isModified())
        value_.Commit(text().toStdString());
    value_.SetUnitsBase(base);
    showValue();
}

void TFmtEdit::SetUnitsValue(int unit)
{
    // A value typed but not yet taken is read in the old unit first.
    if (isModified())
        value_.Commit(text().toStdString());
    value_.SetUnitsValue(unit);
    showValue();
    updateLabel();
    updateToolTip();
}

void TFmtEdit::SetUnitsLabel(TFmtEditLabel *label)
{
    if (label_ == label)
        return;
    if (label_)
        label_->RemoveEdit(this);
    label_ = label;
    if (label_)
        label_->AddEdit(this);
    updateLabel();
}

void TFmtEdit::SetValue(double v)
{
    value_.SetValue(v);
    showValue();
}

void TFmtEdit::SetPair(double first, double second)
{
    value_.SetPair(first, second);
    showValue();
}

QString TFmtEdit::StoredText() const
{
    return QString::fromStdString(value_.StoredText());
}

void TFmtEdit::SetStoredText(const QString &text)
{
    value_.SetStoredText(text.toStdString());
    showValue();
}

void TFmtEdit::showValue()
{
    setText(QString::fromStdString(value_.Text()));
    if (hasFocus())
        entryText_ = text();
}

void TFmtEdit::updateLabel()
{
    if (label_ && value_.UnitsType() != utNone)
        label_->setText(QString::fromStdString(value_.UnitsName()));
}

bool TFmtEdit::CommitEntry()
{
    if (committing_)
        return true;
    committing_ = true;
    const bool ok = value_.Commit(LocalNumberEntry(text()));
    setText(QString::fromStdString(value_.Text()));
    entryText_ = text();
    committing_ = false;
    EntryNotices().Tell(this, QString::fromStdString(value_.Note()));
    emit valueEntered();
    return ok;
}

void TFmtEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        setText(entryText_);
        setModified(false);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (text() != entryText_ && !CommitEntry())
            QApplication::beep();
        event->accept();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !typed.isEmpty() && typed.at(0).isPrint()) {
        for (const QChar ch : typed) {
            // The locale's decimal comma stands for the point.
            const bool comma = ch == QLatin1Char(',') && LocalDecimalPoint() == ',' && value_.AcceptsChar(U'.');
            if (!comma && !value_.AcceptsChar(ch.unicode())) {
                QApplication::beep();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TFmtEdit::focusInEvent(QFocusEvent *event)
{
    entryText_ = text();
    QLineEdit::focusInEvent(event);
}

void TFmtEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (text() == entryText_)
        return;
    if (!CommitEntry()) {
        QApplication::beep();
        // Keep the focus on a corrected entry, unless another window or a popup took it.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}
