#pragma once
// The load summary page ("Loads"): the equipment, people and lighting rates of the room in a
// property grid (a typed rate becomes a custom load, the row's button opens its editor), the
// hourly internal load as a stacked bar chart with its range label, and the "Profile" button
// that shows the room's internal gains. The page owns the three load editors.
//
// The sums themselves are made by the load summary of the document (loads/LoadSummary.h):
// the page only passes entries to it and shows what it gives back. A typed rate is a command
// on the session's undo stack; the page shows the summary again whenever the session reports
// a change of the loads or the room details.
#include <QString>
#include <QWidget>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QStackedBarSeries;
class QValueAxis;
class TEntryGrid;
class TEquipmentEdForm;
class TLightsEdForm;
class TLoadEdForm;
class TPeopleEdForm;
class TRoomDocument;
class TDocumentSession;
struct TDocChange;

class TLoadForm : public QWidget {
    Q_OBJECT
public:
    explicit TLoadForm(TDocumentSession &session, QWidget *parent = nullptr);

    // Shows the tables' rates and writes the internal load into the room again (after New
    // and Open and when the main window is activated); a load that moved marks the room
    // modified.
    void RefreshLoadSummary();
    // The editor of a grid row (lsEquipment, lsPeople, lsLights); nullptr for another row.
    TLoadEdForm *EditorOfRow(int row) const;
    // A row's button: its editor, modally (an accepted edit is one command).
    void ExecuteEditor(int row);
    // "Profile": the room's internal gains in the profile viewer.
    void ShowProfile();

    TEntryGrid *Grid() const { return grid_; }
    QLabel *LoadLabel() const { return label_; }
    QChart *Chart() const { return chart_; }
    QStackedBarSeries *Series() const { return series_; }
    QValueAxis *ValueAxis() const { return valueAxis_; }
    QPushButton *ProfileButton() const { return profileButton_; }
    TPeopleEdForm *PeopleEditor() const { return people_; }
    TLightsEdForm *LightsEditor() const { return lights_; }
    TEquipmentEdForm *EquipmentEditor() const { return equipment_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rateEntered(int row);
    // The grid's values, the label and the chart from the load summary.
    void showSummary();
    // The summary wrote derived loads into the room: modified, not an undoable edit.
    void noteDerivedChange(bool changed);
    void documentChanged(const TDocChange &change);

    TDocumentSession &session_;
    TRoomDocument &doc_;
    TEntryGrid *grid_;
    QLabel *label_;
    QChart *chart_;
    QChartView *chartView_;
    QStackedBarSeries *series_;
    QBarCategoryAxis *hourAxis_;
    QValueAxis *valueAxis_;
    QPushButton *profileButton_;
    TPeopleEdForm *people_;
    TLightsEdForm *lights_;
    TEquipmentEdForm *equipment_;
};
