#pragma once
// The profile editor: the one dialog through which every profile of the room is edited.
//
// A 24-row grid of hours and values (a view over the profile being edited; typed values are
// clamped into the limits at once and the user is told), a
// chart of the values, the name box with the room's named profiles, the adjuster (offset,
// multiplier, time shift) and the grid's pop-up menu: "&Copy", "Cut", "&Paste", "Delete",
// "&Read" from the profile library, "&Write" to it, "&Make" with the profile generator,
// "&Accept" and "&Cancel".
//
// Callers fill it with SetupProfileEdit and show it with ExecuteProfileEdit.
#include <QDialog>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/DailyProfile.h"
#include "loads/ProfileLibrary.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;
class TProfileCellDelegate;
class TProfileValuesModel;
class TProfileChart;
class TDocumentSession;
class TRoom;

class TProfileEdForm : public QDialog {
    Q_OBJECT
public:
    explicit TProfileEdForm(QWidget *parent = nullptr);
    ~TProfileEdForm() override;

    // Copies the arguments into the editor and makes it editable (see SetupProfileEdit).
    void Setup(std::string_view format, std::string_view valueCaption, std::string_view profileName, bool line,
               double upper, double lower, int category, const TDailyProfile &profile);
    // The room whose named-profile list the name box shows and Accept stores into; null for
    // none (the name box is then empty and Accept stores nothing).
    void SetRoom(TRoom *room);
    TRoom *Room() const { return room_; }
    // The library file, read and written; unless set, the program's library (the user's copy
    // when there is one, written to the user folder).
    void SetLibraryPath(std::filesystem::path path) { libraryPath_ = std::move(path); }
    std::filesystem::path LibraryPath() const { return libraryPath_.empty() ? ProfileLibraryPath() : libraryPath_; }

    const TProfileEditModel &Model() const { return model_; }

    // ---- commands (the pop-up menu and the buttons) -------------------------------------
    // "&Accept": commits the cell edit, checks the limits (a value outside selects its row
    // and shows the message; the editor stays open), takes the cells as shown, stores a named
    // profile into the room's list and closes with OK.
    void AcceptProfile();
    void CopyValues();
    void CutValues();
    void PasteValues();
    void DeleteValues();
    void ReadFromLibrary();
    void WriteToLibrary();
    void MakeProfile();
    // "Apply": the adjuster's offset, multiplier and time shift.
    void ApplyAdjuster();
    // Takes a cell edit that is still open.
    void CommitCellEdit();

    // ---- parts, for the program's tests -------------------------------------------------
    QTableView *Grid() const { return grid_; }
    TProfileValuesModel *ValuesModel() const { return values_; }
    QComboBox *NameBox() const { return nameBox_; }
    TProfileChart *Chart() const { return chart_; }
    QLineEdit *OffsetEdit() const { return offset_; }
    QLineEdit *MultiplierEdit() const { return multiplier_; }
    QSpinBox *ShiftEdit() const { return shift_; }
    QMenu *PopupMenu() const { return menu_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showValues();
    void showChart();
    void fillNameBox();
    void showName(const QString &name);
    void nameChosen(int index);
    void takeProfile(const QString &name, const TDailyProfile &profile);

    TProfileEditModel model_;
    TRoom *room_ = nullptr;
    TProfileLibrary library() const;

    std::filesystem::path libraryPath_;
    TProfileValuesModel *values_;
    QTableView *grid_;
    TProfileCellDelegate *delegate_;
    TProfileChart *chart_;
    QComboBox *nameBox_;
    QLineEdit *offset_;
    QLineEdit *multiplier_;
    QSpinBox *shift_;
    QMenu *menu_;
};

// The program's one profile editor.
TProfileEdForm &ProfileEdForm();

// Fills the editor: format of the values and limit messages (e.g. "%0.1f"), the heading of
// the value column, the profile's name, line (true) or bars, the upper and lower limit (no
// range when equal), the category index preselected in the library dialogs, the values.
void SetupProfileEdit(std::string_view format, std::string_view valueCaption, std::string_view profileName, bool line,
                      double upper, double lower, int category, const TDailyProfile &profile);

// Shows the editor modally over the named-profile list of `room` (may be null) and returns
// its result. On OK: `profile` gets the edited values, `profileName` the editor's name,
// `cellText` ProfileCaption of the two and `modified` is set; when the room's named-profile
// list was changed the room pushes its named profiles to all nodes and paths. On Cancel
// nothing changes.
int ExecuteProfileEdit(TRoom *room, std::string &cellText, std::string &profileName, TDailyProfile &profile,
                       bool &modified, QWidget *parent = nullptr);

// The same over the session's room: an accepted edit that changed the room's named-profile
// list is one undo command ("Undo Profile " + name) that puts the list back and pushes it to
// the nodes and paths again.
int ExecuteProfileEdit(TDocumentSession &session, std::string &cellText, std::string &profileName,
                       TDailyProfile &profile, bool &modified, QWidget *parent = nullptr);
