#include "SolveCommands.h"

#include <QApplication>

#include "DesktopServices.h"
#include "SolveStatus.h"
#include "StatusPanels.h"
#include "document/ResultTexts.h"
#include "engine/CalcSettings.h"
#include "engine/Room.h"
#include "loads/ui/DocumentSession.h"
#include "services/Settings.h"
#include "units/UnitsChoice.h"
#include "units/ui/UnitsEvents.h"

namespace {

bool isRefining(TPlantCommand c)
{
    return c == TPlantCommand::FixedDuty || c == TPlantCommand::Modulate || c == TPlantCommand::Reduce ||
           c == TPlantCommand::Increase;
}

} // namespace

TSolveCommands::TSolveCommands(TDocumentSession &session, TDesktopServices &desktop, TStatusPanels &panels,
                               TSolveStatusForm &log, QObject *parent)
    : QObject(parent), session_(session), desktop_(desktop), panels_(panels), log_(log),
      lastCommand_(static_cast<int>(TPlantCommand::IdealCooling))
{
    connect(&UnitsEvents(), &TUnitsEvents::changed, this, &TSolveCommands::ShowResults);
}

void TSolveCommands::SetPlantMode(int mode)
{
    if (mode < 0 || mode > 4)
        return;
    plantMode_ = mode;
    emit stateChanged();
}

void TSolveCommands::SetSolvedStatus(bool solved, const QString &text)
{
    TRoomDocument &doc = session_.Document();
    doc.SetSolvedStatus(solved, solved ? doc.StatusText() : std::string());
    if (solved && !text.isEmpty() && doc.HasRoom())
        ShowResults();
    else if (!text.isEmpty())
        panels_.ShowStatus(text);
    else if (solved)
        panels_.ShowStatus(QString());
    else
        panels_.ShowNotSolved();
}

void TSolveCommands::ShowResults()
{
    // The load in the chosen units; the design hour with its peak in the tool tip.
    const TRoomDocument &doc = session_.Document();
    if (!doc.IsSolved() || !doc.HasRoom())
        return;
    const TUnitsChoice &units = SystemUnits();
    const TSolveResults &r = doc.Results();
    panels_.ShowStatus(
        QString::fromStdString(LoadStatusText(r, doc.Room().FloorArea, units.Unit(utDutyPrim), units.Unit(utDutyRate))),
        QString::fromStdString(DesignHourText(r, units.Unit(utDutyPrim))));
}

void TSolveCommands::Run(int command)
{
    const auto c = static_cast<TPlantCommand>(command);
    if (solving_ || (isRefining(c) && !CanRefine()))
        return;
    userStop_ = false;
    solving_ = true;
    session_.SetBusy(true); // no edit, undo or other command reaches the room now
    emit stateChanged();
    if (c != TPlantCommand::Reduce && c != TPlantCommand::Increase)
        lastCommand_ = command;

    TSolveHooks hooks;
    hooks.OnLogClear = [this] { log_.Clear(); };
    hooks.OnLog = [this](const std::string &line) { log_.AddLine(QString::fromStdString(line)); };
    // The modulated solve asks between its iterations: the window handles pending input
    // there, so Escape reaches the window and sets the stop flag.
    hooks.ShouldStop = [this] {
        desktop_.ProcessPendingInput();
        return userStop_;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TCalcSettings settings = TCalcSettings::Load(TSettingsStore::Program());
    lastResult_ = session_.Document().Solve(c, settings, hooks);
    QApplication::restoreOverrideCursor();
    solving_ = false;
    session_.SetBusy(false);
    afterSolve();
    emit stateChanged();
    emit solveFinished();
}

void TSolveCommands::afterSolve()
{
    const TCommandResult &r = lastResult_;
    if (!r.IncompletePath.empty())
        return; // nothing was solved; the document has shown which path lacks a node
    TRoomDocument &doc = session_.Document();
    plantMode_ = doc.PlantMode();
    if (doc.IsSolved())
        SetSolvedStatus(true, QString::fromStdString(doc.StatusText()));
    else
        SetSolvedStatus(false, QString::fromStdString(r.StatusText));
    session_.Notify(TDocChange::Results);
}
