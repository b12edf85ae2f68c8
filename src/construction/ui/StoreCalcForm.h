#pragma once
// The contents storage calculator ("Calculate C and K values"): six unit-bearing fields
// (density, volume, mass, specific heat, heat-transfer coefficient, exposed surface area),
// the results in the status bar, the share of the room volume beside the volume, the
// presets "Low", "Average" and "High", and material pickers on the density and specific-heat
// captions. Each field runs its rule of TStoreCalc when it is left.
#include <QDialog>
#include <string>

#include "construction/StoreCalc.h"

class QLabel;
class QPushButton;
class QToolButton;
class TDocumentSession;
class TFmtEdit;

class TStoreCalcForm : public QDialog {
    Q_OBJECT
public:
    explicit TStoreCalcForm(QWidget *parent = nullptr);

    // Shows the calculator modally over `calc` (filled by LoadStorageCalc, or primed with a
    // room volume and a preset): true on "&Accept", with calc taking the calculator's
    // values; on "&Cancel" calc is left as it was. The caller then writes it back to its
    // path with StoreStorageCalc.
    static bool Execute(TStoreCalc &calc, QWidget *parent = nullptr);
    // The calculator on the room's storage path of that name (the path editor's way): loaded
    // from the path with the room volume (floor area × floor-to-ceiling height); on
    // "&Accept" the figures are written back to the path as one undo step. True when
    // accepted; false without such a path.
    static bool EditStoragePath(TDocumentSession &session, const std::string &pathName, QWidget *parent = nullptr);

    void SetCalc(const TStoreCalc &calc);
    const TStoreCalc &Calc() const { return calc_; }
    // Runs a preset as its tool button does.
    void ApplyPreset(TStorePreset preset);
    // Takes a material as the density and specific-heat captions do after the picker.
    void TakeMaterial(const std::string &name);
    // Takes the entry in progress in any field.
    void CommitEntries();

    QString StatusText() const;

private:
    void showFields();
    void showResults();
    void pickMaterial();

    TStoreCalc calc_;
    TFmtEdit *edro, *edV, *edM, *edCp, *edh, *edA;
    QLabel *shareLabel_;
    QLabel *status_;
};
