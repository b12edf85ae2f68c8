#pragma once
// The composite (wall) designer ("Composite Designer"): a composition designed layer by
// layer from the outside face to the inside face. The layer grid (`WallGrid`, seven
// columns: #, Description, L, R, K, ro, Cp, each unit-bearing column in its unit), the
// current material with its picker and the thickness field, "Add" (also the Insert key),
// "&Delete Row" (also the Delete key), row moves, "C&lear", "&Read", "&Write", "&Accept",
// "&Cancel", "Re&fresh" (every composition with the current materials), "&Material" and
// "Ma&nage" (the data files in the program's text editor), "&Units" metric or imperial,
// the figures Uo, Cw, e and Lo, and a status bar with the selected layer's material.
//
// Its settings are kept in the common settings area, section "CompositeEd".
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "construction/CompositeEditor.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class TFmtEdit;
class TxEditGrid;

class TCompositeEdForm : public QDialog {
    Q_OBJECT
public:
    explicit TCompositeEdForm(QWidget *parent = nullptr);
    ~TCompositeEdForm() override;

    // Shows the designer modally on the composition `name` (read when it opens). True when
    // it closed with "&Accept": the composition was written and `name` is its name.
    // `editDataFile` opens "&Material" and "Ma&nage" (the program's text editor when empty).
    static bool Execute(std::string &name, QWidget *parent = nullptr,
                        std::function<bool(const QString &path)> editDataFile = {});

    // Opens a data file in the program's text editor; true when it was saved. Tests replace it.
    std::function<bool(const QString &path)> EditDataFileProc;

    // What happens each time the designer opens: the materials are read, the remembered
    // material is selected (the first when the remembered one is outside the list), the
    // composition named in the name field is read and the changed mark is cleared.
    void Open();

    const TCompositeEditor &Editor() const { return editor_; }

    // ---- commands, as the menus and buttons run them ------------------------------------------
    void ChooseMaterial(const std::string &name);
    void AddLayer();
    // Asks "Delete row?" first.
    void DeleteRow();
    void MoveRow(int delta);
    void ClearGrid();
    // "&Read" of a composition from the list (asks to save unsaved changes first).
    void ReadComposite(const std::string &name);
    // "&Write": false when the name was refused or the file could not be written.
    bool WriteComposite();
    void AcceptComposite();
    void RefreshAll();
    void EditMaterials();
    void ManageCompositions();
    // "&Metric" (true) or "&Imperial".
    void SetUnits(bool metric);

    TxEditGrid *Grid() const { return grid_; }
    QString StatusText() const;

public slots:
    // "&Cancel" and closing: with unsaved changes asks "Last change was not saved, Save
    // now?"; Yes writes as "&Write" does (a refused write keeps the designer open).
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void showLayers();
    void showFigures();
    void showMaterial();
    void showStatus();
    void showMissing(const std::vector<std::string> &missing);
    void pickMaterial();
    void pickComposite();
    void readSettings();
    void writeSettings();
    QAction *addAction(QMenu *menu, const QString &text, const QString &name, void (TCompositeEdForm::*run)());

    TCompositeEditor editor_;
    std::vector<std::string> materials_; // names of materials.dat, sorted
    QLineEdit *NameEd, *edLayer;
    TFmtEdit *edThickness, *UoEd, *CpEd, *rFractEd, *LoEd;
    QLabel *layerR_;
    TxEditGrid *grid_;
    QMenu *gridMenu_;
    QStatusBar *statusBar_;
    bool showing_ = false;
};

class TDocumentSession;

// After the designer closed with OK from the main menu or a path editor: every wall and
// glass path of the room re-reads its composition or glass type, and the room is marked
// changed (one undo step when a figure changed).
void RefreshRoomConstructions(TDocumentSession &session);

// The list window "Materials Database Error": the heading "The following materials are
// missing, use the Materials Editor to correct" and the missing names. Modal.
void ShowMissingMaterials(const std::vector<std::string> &missing, QWidget *parent = nullptr);
