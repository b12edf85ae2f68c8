#pragma once
// The formatted edit box: a line edit that holds a stored value (number, pair or text) in
// its base unit, shows it in the displayed unit and format, filters typed characters by
// the format class and validates the entry against its range.
//
// Escape restores the text the box had when it was entered; Enter and leaving the box
// validate a changed text. When the range check corrects the entry the box beeps and
// keeps the focus.
#include <QLineEdit>
#include <QPointer>

#include "units/FmtValue.h"

#include "units/ui/FmtEditLabel.h"

class TFmtEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit TFmtEdit(QWidget *parent = nullptr);
    ~TFmtEdit() override;

    // --- format ------------------------------------------------------------------------
    QString FormatStr() const;
    void SetFormatStr(const QString &fmt);
    TFormatType FormatType() const { return value_.FormatType(); }
    void SetFormatType(TFormatType type);
    int SigDigs() const { return value_.SigDigs(); }
    void SetSigDigs(int digits);

    // --- units ---------------------------------------------------------------------------
    TUnitsType UnitsType() const { return value_.UnitsType(); }
    void SetUnitsType(TUnitsType kind);
    int UnitsBase() const { return value_.UnitsBase(); }
    void SetUnitsBase(int base);
    int UnitsValue() const { return value_.UnitsValue(); }
    // Re-shows the value in the unit; the label (if any) shows the unit's name.
    void SetUnitsValue(int unit);
    double Factor() const { return value_.Factor(); }
    double Offset() const { return value_.Offset(); }
    TFmtEditLabel *UnitsLabel() const { return label_; }
    // The label that shows this box's unit; the label learns it serves this box.
    void SetUnitsLabel(TFmtEditLabel *label);

    // --- range, in the base unit ----------------------------------------------------------
    double RangeLo() const { return value_.RangeLo(); }
    double RangeHi() const { return value_.RangeHi(); }
    void SetRange(double lo, double hi);
    // The unit the tool tip and the notes name for a box without a kind ("W/person").
    void SetUnitsText(const QString &units);

    // --- tool tip --------------------------------------------------------------------------
    // The box's tool tip is this hint followed by its range and unit ("Range 0 … 10000
    // m²"), kept up to date when the range or the unit changes.
    void SetHint(const QString &hint);

    // --- value ---------------------------------------------------------------------------
    double Value() const { return value_.Value(); }
    void SetValue(double v);
    double Value2() const { return value_.Value2(); }
    void SetPair(double first, double second);
    // "a/b" for a pair, the shortest number text, or the text of a text box.
    QString StoredText() const;
    void SetStoredText(const QString &text);
    const TFmtValue &Model() const { return value_; }

    // Takes the text typed so far (what Enter and leaving the box do). False when the
    // entry was corrected, empty or refused; the box then tells the user what it kept
    // (EntryNotices). A decimal comma is read as the user's locale has it.
    bool CommitEntry();

  signals:
    // The user changed the displayed unit (through the label).
    void unitsEdited();
    // A typed value was taken.
    void valueEntered();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void showValue();
    void updateLabel();
    void updateToolTip();

    TFmtValue value_;
    QPointer<TFmtEditLabel> label_;
    QString entryText_; // the text when the box was entered
    QString hint_;
    bool committing_ = false;
};
