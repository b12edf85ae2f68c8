#pragma once
// "Kelvorin Project": the project of rooms in a window. A name field, a grid of the lines
// (description and count editable), the selected room's cooling load with its temperature,
// the project's total cooling load, and a status bar with "* Changed" or "Saved" and the
// project's peak duty. The window keeps its project for the whole run of the program.
//
// Settings, section "Project Form": "ColWidth0".."ColWidth6" (0 keeps the default),
// "GridHeight" and "RoomChartWidth".
#include <QMainWindow>
#include <QString>
#include <functional>

#include "document/Project.h"
#include "reports/ui/ReportPages.h"

class QAction;
class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableView;
class TProjectGridModel;
class TRoomDocument;

class TkvProjectForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TkvProjectForm(QWidget *parent = nullptr);
    ~TkvProjectForm() override;

    // ---- hooks (the main window fills them; tests replace them) ------------------------------
    // Asks for a project file name (save dialog when `save`); empty is a cancel.
    std::function<QString(bool save, const QString &start)> PromptFileName;
    // Asks the main window to open a room data file (double click on a file name).
    std::function<void(const QString &file)> OpenRoom;
    // The name of a new project: the project properties' name.
    std::function<QString()> DefaultName;

    TkvProject &Project() { return project_; }
    QAction *Action(const QString &id) const;

    // "Add to project": the room's profiles into the project (see AddRoomToProject); a
    // refusal shows its message and changes nothing. The window is shown.
    bool AddRoom(const TRoomDocument &room);
    // Redraws everything from the project, keeping the selected row when it still exists.
    void Refresh();
    // When the project is changed: "Project File: <file> not saved.\nSave now?" (Yes, No,
    // Cancel). False when the user cancels or a save fails.
    bool CheckSaved();

    // Commands.
    void New();
    void Open();
    bool Open(const QString &file);
    bool Save();
    bool SaveAs(const QString &file);
    void DeleteRow();
    // "&Report": "Kelvorin Project Report" with the project name as subtitle, the letterhead
    // and logo, the grid, the peak and the total chart, in the report preview.
    void Report();
    TReportJob ReportJob() const;

    int SelectedRow() const;
    void SelectRow(int row);
    QString PanelText(int panel) const;
    QChart *RoomChart() const { return roomChart_; }
    QChart *TotalChart() const { return totalChart_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void projectEdited();
    void showStatus();
    void drawRoomChart();
    void drawTotalChart();
    void setCaption();
    void restoreLayout();
    void storeLayout() const;

    TkvProject project_;
    TProjectGridModel *model_;
    QLineEdit *edReportHeader_;
    QTableView *grid_;
    QChart *roomChart_;
    QChart *totalChart_;
    QChartView *roomView_;
    QChartView *totalView_;
    QSplitter *vertical_;
    QSplitter *charts_;
    QLabel *panelSaved_;
    QLabel *panelPeak_;
    bool layoutRestored_ = false;
};
