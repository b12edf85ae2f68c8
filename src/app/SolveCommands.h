#pragma once
// The solve commands of the main window: the seven plant commands, "Redo last solve" of the
// room chart, the plant mode that decides which of them may run, the user-stop flag set by
// Escape during a modulated solve, and the status panel and "Solve Status" log they write.
// A solve is no edit: it changes no undo history; while it runs the session is busy.
#include <QObject>
#include <QString>

#include "engine/PlantSolve.h"

class TDocumentSession;
class TSolveStatusForm;
class TStatusPanels;
struct TDesktopServices;

class TSolveCommands : public QObject {
    Q_OBJECT
public:
    TSolveCommands(TDocumentSession &session, TDesktopServices &desktop, TStatusPanels &panels, TSolveStatusForm &log,
                   QObject *parent = nullptr);

    // Runs a TPlantCommand; the refining ones only in plant modes 2 to 4, nothing while a
    // solve runs. The five plant-mode commands become the last solve.
    void Run(int command);
    void RedoLastSolve() { Run(lastCommand_); }

    bool IsSolving() const { return solving_; }
    bool UserStop() const { return userStop_; }
    void RequestStop() { userStop_ = true; }
    const TCommandResult &LastResult() const { return lastResult_; }

    // 0 none, 1 no cooling, 2 ideal or specified, 3 fixed, 4 modulated or scaled; another
    // value changes nothing.
    int PlantMode() const { return plantMode_; }
    void SetPlantMode(int mode);
    bool CanRefine() const { return plantMode_ >= 2 && plantMode_ <= 4; }
    // Records the solved flag; panel 0 shows `text` (a solved room: its load in the chosen
    // units, see ShowResults), else "not solved..." or nothing.
    void SetSolvedStatus(bool solved, const QString &text = {});
    // A solved room's load in panel 0 in the chosen units, its design hour in the tool tip
    // (again after a change of units).
    void ShowResults();

signals:
    // A solve started or ended, or the plant mode changed: the actions are worked out again.
    void stateChanged();
    // A solve command ended (solved or not).
    void solveFinished();

private:
    void afterSolve();

    TDocumentSession &session_;
    TDesktopServices &desktop_;
    TStatusPanels &panels_;
    TSolveStatusForm &log_;
    TCommandResult lastResult_;
    int lastCommand_;
    int plantMode_ = 0;
    bool userStop_ = false;
    bool solving_ = false;
};
