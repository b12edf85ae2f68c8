#pragma once
// The AC specification's three small dialogs (the "Air Flow Calculator", the duty dialog
// and the "Water" dialog) and the refrigerant dialog. Each works on a copy of its figures
// and gives them back when accepted; the rules are the core's (plant/ACSpec.h).
#include <QDialog>
#include <optional>

#include "plant/ACSpec.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class TFmtEdit;
class TFmtEditLabel;
class TRefrigLib;

// Units of the dialogs' fields are kept in the program's settings ("AirflowDlgUnits",
// "DutyDlgUnits", "WaterDlgUnits"), read when a dialog is made and written when it closes.

class TAirFlowCalcForm : public QDialog {
    Q_OBJECT
public:
    TAirFlowCalcForm(const TAirFlowCalc &calc, QWidget *parent = nullptr);
    const TAirFlowCalc &Calc() const { return calc_; }
    static std::optional<TAirFlowCalc> Execute(QWidget *parent, const TAirFlowCalc &calc);

protected:
    void done(int result) override;

private:
    void entered(int field);
    void show();
    TAirFlowCalc calc_;
    TFmtEdit *edits_[5];
    QLabel *status_;
};

class TDutyForm : public QDialog {
    Q_OBJECT
public:
    TDutyForm(const TDutyDlg &duty, QWidget *parent = nullptr);
    const TDutyDlg &Duty() const { return duty_; }
    static std::optional<TDutyDlg> Execute(QWidget *parent, const TDutyDlg &duty);

protected:
    void done(int result) override;

private:
    void show();
    TDutyDlg duty_;
    TFmtEdit *qs_, *qt_, *shr_;
    QRadioButton *qsLast_, *qtLast_;
};

class TWaterForm : public QDialog {
    Q_OBJECT
public:
    TWaterForm(const TWaterDlg &water, QWidget *parent = nullptr);
    const TWaterDlg &Water() const { return water_; }
    // "Auto size pipe...": the pipe for the water flow, none when no pipe fits.
    void AutoSizePipe();
    static std::optional<TWaterDlg> Execute(QWidget *parent, const TWaterDlg &water);

protected:
    void done(int result) override;

private:
    void show();
    TWaterDlg water_;
    std::vector<TPipe> pipes_;
    TFmtEdit *tin_, *tout_, *flow_;
    QListWidget *pipeList_;
    QCheckBox *modifyDuty_;
    QLabel *duty_;
};

// "Refrigerant": the refrigerants of the library, the saturated-vapour temperature and the
// absolute pressure kept in step, and the refrigerant's key data.
class TRefrigTypeForm : public QDialog {
    Q_OBJECT
public:
    TRefrigTypeForm(TRefrigLib &lib, double temperature, QWidget *parent = nullptr);
    double Temperature() const { return temperature_; }
    double PressureKPa() const { return pressure_; }
    // The descriptive text of the refrigerant selected at the dialog's figures.
    QString InfoText() const;
    // The suction temperature when accepted (the library keeps the refrigerant chosen).
    static std::optional<double> Execute(QWidget *parent, TRefrigLib &lib, double temperature);

private:
    void refrigerantChosen();
    void temperatureEntered();
    void pressureEntered();
    void show();
    TRefrigLib &lib_;
    double temperature_;
    double pressure_;
    QListWidget *list_;
    TFmtEdit *tEdit_, *pEdit_;
    QPlainTextEdit *info_;
};
