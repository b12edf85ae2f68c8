#pragma once
// The room details page ("Room"): the room's size, outside air velocity and barometric
// pressure, its classification and construction quality with their data files, the smoking
// allowance, the time clock (plant running hours, normal office hours), the status line of
// people density, fresh air per person and infiltration, and the project name.
//
// The page is a view over the session's room and its room details (Loads.Details); it keeps
// no pointer to the room between calls, since New, Open and undo replace it. Every edit is a
// command on the session's undo stack; the page shows the document again when the session
// reports a change of the room details, the loads or the project properties, and again in
// the program's units when they change.
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TFmtEdit;
class TTimeClockModel;
class TInternalLoads;
class TRoom;
class TRoomDocument;
class TDocumentSession;
struct TDocChange;

class TProjectStatsForm : public QWidget {
    Q_OBJECT
public:
    explicit TProjectStatsForm(TDocumentSession &session, QWidget *parent = nullptr);

    // Shows the room's floor area, height, outside velocity and pressure, the selections,
    // the smoking allowance and the time clock of the room details, re-reads the fresh air
    // per person, recomputes the infiltration and shows the status line and the project
    // name. Run on activation, after a room data file was read and after New.
    void RefreshRoomDetails();
    // Recomputes the infiltration and the status line (after a node's data changed).
    void RecalcInfiltration();

    // The folder whose roomclass.dat and roomconstruction.dat the edit buttons open and
    // read again (the shared data folder unless set; ends with "/").
    QString DataFolder() const { return dataFolder_; }
    void SetDataFolder(const QString &folder);
    // The editor the edit buttons open a data file in (EditDataFile unless replaced);
    // it returns whether the file was saved.
    std::function<bool(QWidget *parent, const QString &path)> EditDataFileProc;
    // The project properties dialog the project-name link opens (none: the link only shows
    // the name again).
    std::function<void()> EditPropertiesProc;

    // ---- controls -------------------------------------------------------------------------
    TFmtEdit *edFloorArea;
    TFmtEdit *edFloorToCeil;
    TFmtEdit *edOutsideVel;
    TFmtEdit *edPa;
    QPushButton *BarometerButton;
    QComboBox *RoomClassCombo;
    QPushButton *RoomClassButton;
    QComboBox *ConstrQualityCombo;
    QPushButton *ConstrQualityButton;
    QCheckBox *CBSmoking;
    QTableView *TimeClockGrid; // a view over TimeClockModel
    TTimeClockModel *TimeClockModel;
    QLabel *StatLabel;
    QLabel *edProjectName;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void RoomClassComboChange(int index);
    void ConstrQualityComboChange(int index);
    void CBSmokingClick(bool checked);
    void edFloorAreaExit();
    void edFloorToCeilExit();
    void edOutsideVelExit();
    // Leaving the height or velocity box: the room takes the value through `change`, the
    // box shows what the room kept, the infiltration follows.
    void takeSizeField(TFmtEdit &edit, const QString &caption, int mergeId, double TRoom::*field,
                       void (TInternalLoads::*change)(TRoom &, double));
    void documentChanged(const TDocChange &change);
    void edPaExit();
    // The "Barometer" button: the pressure calculator on the room's pressure; an accepted
    // pressure is taken as the pressure box takes one.
    void BarometerButtonClick();
    // The room's air states are solved again at the new pressure (one undo step).
    void takePressure(double pressure);
    void RoomClassButtonClick();
    void ConstrQualityButtonClick();
    void ProjectNameClick();

    void fillCombos();
    void showSelections();
    void showTimeClock();
    void showStatus();
    void showProjectName();
    // Every box takes the program's unit of its kind (after a change of the units).
    void showUnits();

    TDocumentSession &session_;
    TRoomDocument &doc_;
    QString dataFolder_;
};
