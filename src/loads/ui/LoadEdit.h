#pragma once
// The three load editors, "People", "Lighting" and "Equipment": modal windows over one load
// table each (loads/LoadTable.h). The table grid, the type box read from the rating file,
// the entry fields with Add (Insert), the row commands (Delete, move up and down), the rate
// typed as a custom load, the floor area, the default summary and the profile viewer.
// Every change goes through the table; the window only shows it.
//
// Opening (Execute or Activate) takes the room details and the room into the table and
// remembers the state that Cancel restores, the room's floor area included. The grid is a
// view over the table itself (TLoadTableModel); every change of the table while the window
// is open is a command on the window's own undo stack (Ctrl+Z, Ctrl+Y). "Accept" hands
// everything the window changed to the session as one undo command; Cancel leaves nothing
// behind; Escape and closing the window ask first when something changed.
#include <QDialog>
#include <QString>
#include <QUndoStack>
#include <string>
#include <vector>

#include "loads/LoadTable.h"

class QAction;
class QComboBox;
class QFormLayout;
class QLabel;
class QToolButton;
class QTableView;
class TFmtEdit;
class TLoadTableModel;
class TRoomDocument;
class TDocumentSession;

class TLoadEdForm : public QDialog {
    Q_OBJECT
public:
    TLoadEdForm(TDocumentSession &session, TLoadTable &table, QWidget *parent = nullptr);

    TLoadTable &Table() const { return table_; }

    // Opening: the table is activated with the room and its details (equipment: with the
    // people count), the window shows it and the state for Cancel is remembered.
    void Activate();
    // Activate, then shown modally. QDialog::Accepted after "Accept".
    int Execute();

    // ---- commands ----------------------------------------------------------------------
    // "Add" and the Insert key: the entry fields (a blank one is refused by the table).
    bool AddItem();
    // "Delete row" and the Delete key (while no cell is being edited).
    void DeleteSelectedRow();
    // "Move row up" (-1) and "Move row down" (+1), Ctrl+Up and Ctrl+Down; a row dragged by
    // its number moves by the rows it crossed.
    void MoveSelectedRow(int delta);
    // "Default": the table becomes the default summary of the program folder.
    bool SaveDefault();
    // "Reset": the default summary is read back (nothing changes when there is none).
    bool ResetToDefault();
    // "Profile": the hourly load in the profile viewer.
    void ShowProfile();
    // The button beside the type box: the rating file in the data-file editor, read again
    // when it was saved.
    void EditRatingFile();
    // "Accept": the field being edited is committed; a floor area changed here reaches every
    // table and the infiltration; the changes become one command ("Undo People"); the
    // window closes with Accepted.
    void AcceptEdits();
    // "Cancel": everything restored, the window closes with Rejected.
    void CancelEdits();
    // Escape and closing the window: when something changed since the opening, the user is
    // asked DiscardQuestion() first (No keeps the window open with its edits).
    void reject() override;
    // Whether the table, the room or a field differs from the opening.
    bool HasChanges() const;
    // "Discard the changes to the people table?"
    QString DiscardQuestion() const;

    // ---- the window's parts (for the load page and tests) -------------------------------
    QTableView *Grid() const { return grid_; }
    TLoadTableModel *Model() const { return model_; }
    QUndoStack &UndoStack() { return undo_; }
    QComboBox *TypeBox() const { return typeBox_; }
    QToolButton *RatingFileButton() const { return ratingButton_; }
    // The entry field of a member of TLoadEntry (nullptr when the kind has none).
    TFmtEdit *EntryField(std::string TLoadEntry::*member) const;
    TFmtEdit *RateEdit() const { return rateEdit_; }
    TFmtEdit *FloorAreaEdit() const { return areaEdit_; }
    // People: sensible rate; others nullptr.
    QLabel *SensibleRateLabel() const { return sensibleLabel_; }
    // People: fresh airflow; others nullptr.
    QLabel *FreshAirLabel() const { return freshAirLabel_; }
    // Lighting: the light level and the selected fitting's rating; others nullptr.
    QLabel *LightLevelLabel() const { return lightLevelLabel_; }
    QLabel *FittingLabel() const { return fittingLabel_; }
    QAction *AddAction() const { return addAction_; }
    QAction *AcceptAction() const { return acceptAction_; }
    QAction *CancelAction() const { return cancelAction_; }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct EntryBox {
        std::string TLoadEntry::*member;
        TFmtEdit *edit;
    };
    void buildWindow();
    TFmtEdit *addEntryField(QFormLayout *form, const QString &caption, const QString &units,
                            std::string TLoadEntry::*member, double hi);
    void showTable();
    void showEntry();
    void showResults();
    void showTypes();
    // Takes the text of every entry field into the table's entry (an empty box gives "").
    void readEntry();
    void commitEditing();
    void typeChosen(int index);
    void rateEntered();
    void floorAreaEntered();
    void gridMenu(const QPoint &pos);
    std::string ratingFilePath() const;

    TDocumentSession &session_;
    TRoomDocument &doc_;
    TLoadTable &table_;
    std::string opening_; // the document's byte form when the window was opened
    double openingArea_ = 0.0;
    QUndoStack undo_;
    TLoadTableModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QComboBox *typeBox_ = nullptr;
    QToolButton *ratingButton_ = nullptr;
    std::vector<EntryBox> entry_;
    TFmtEdit *rateEdit_ = nullptr;
    TFmtEdit *areaEdit_ = nullptr;
    QLabel *sensibleLabel_ = nullptr;
    QLabel *freshAirLabel_ = nullptr;
    QLabel *lightLevelLabel_ = nullptr;
    QLabel *fittingLabel_ = nullptr;
    QAction *addAction_ = nullptr;
    QAction *acceptAction_ = nullptr;
    QAction *cancelAction_ = nullptr;
    int dragRow_ = -1; // grid row pressed in the "#" column
};

// "People": the people table of the document.
class TPeopleEdForm : public TLoadEdForm {
    Q_OBJECT
public:
    explicit TPeopleEdForm(TDocumentSession &session, QWidget *parent = nullptr);
};

// "Lighting": the lighting table of the document.
class TLightsEdForm : public TLoadEdForm {
    Q_OBJECT
public:
    explicit TLightsEdForm(TDocumentSession &session, QWidget *parent = nullptr);
};

// "Equipment": the equipment table of the document.
class TEquipmentEdForm : public TLoadEdForm {
    Q_OBJECT
public:
    explicit TEquipmentEdForm(TDocumentSession &session, QWidget *parent = nullptr);
};
