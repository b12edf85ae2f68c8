#pragma once
// The plant modes: the solve commands of the program, run on a room.
//
//   NoCooling      "&No Cooling Temperature Profile"             plant mode 1
//   ManualCooling  "Temperature (specified cooling)"             plant mode 2
//   IdealCooling   "&Ideal Plant Duty"                           plant mode 2
//   FixedDuty      "&Fixed Duty Plant (During Operating Hours)"  plant mode 3
//   Modulate       "&Modulated Capacity Plant"                   plant mode 4
//   Reduce         "Reduce Capacity by 10%"                      plant mode 4
//   Increase       "Increase Capacity by 10%"                    plant mode 4
//
// The plant cooling always acts on the room node's Cooling profile. FixedDuty, Modulate,
// Reduce and Increase work on the cooling profile an earlier command left, so they are
// offered only in plant modes 2 to 4. The desktop program and the command-line tool run
// the same commands; the caller puts the internal gains into the room first.
#include <functional>
#include <string>
#include <vector>

#include "engine/CalcSettings.h"

class TRoom;

enum class TPlantCommand { NoCooling, ManualCooling, IdealCooling, FixedDuty, Modulate, Reduce, Increase };

// The plant mode a command leaves: 1 no cooling, 2 a cooling profile the plant meets,
// 3 fixed duty, 4 modulated or scaled capacity.
int PlantModeOf(TPlantCommand command);
// The line the command writes first to the solve log ("Solve ideal cooling", ...).
const char *CommandLogLine(TPlantCommand command);

// The plant's running hours of the time clock, both included.
struct TOperatingHours {
    int Start = 8;
    int Stop = 17;
};

// What a solve gives the status bar and the plant designer.
struct TSolveResults {
    int DesignHour = 0;       // the hour of the peak within the operating hours
    double Peak = 0;          // kW, largest cooling within the operating hours
    double SpecificPeak = 0;  // W/m² of floor, of Peak
    double DayPeak = 0;       // kW, largest cooling of the whole day
    double MaxTemperature = 0; // °C, room, within the operating hours
    double MinTemperature = 0; // °C
    std::string LoadText;     // " %0.1f kW (%0.0f W/m²)" of DayPeak
};

struct TCommandResult {
    // The outcome of the command's last stage: SolveEnergyBalance (0 solved, 2 time-out),
    // BalanceCooling (0, 2, 5 diverged), ModulateCooling (0, 2, 3 stopped by the user,
    // 5 no solution found: a failed step or a room driven outside -20..100 °C), or 5 when
    // the solve could not be prepared (among them a room that fails its check, with the
    // status text "Invalid room: " + what and where).
    int Status = 0;
    std::string StatusText; // the main status text: "Solved..", "TimeOut..", "Failed stability criterion..."
    bool Solved = false;    // the last energy balance settled
    int PlantMode = 0;
    int Days = 0;       // simulated days of the last energy balance
    int Iterations = 0; // of BalanceCooling or ModulateCooling
    // Set when a path lacks a node: nothing was solved and the message was shown.
    std::string IncompletePath;
    TSolveResults Results;
};

// Runs the commands on one room. The log receives the "Solve Status" lines; each command
// clears it first. ShouldStop is asked between the iterations of the modulated-capacity
// solve (the desktop program lets the window handle pending input there and reports
// Escape; the command-line tool reports an interrupt signal).
class TPlantSolver {
public:
    TPlantSolver(TRoom &room, const TCalcSettings &settings, TOperatingHours hours, double floorArea);

    std::function<void()> OnLogClear;
    std::function<void(const std::string &)> OnLog;
    std::function<bool()> ShouldStop;

    TCommandResult Run(TPlantCommand command);

    // The stages the commands are made of.
    void ResetCooling();
    void PreCalc();
    void EnergyBalance();
    void IdealCooling();
    int BalanceCooling(double x);
    void FixedDuty();
    int ModulateCooling();
    TSolveResults SolveResults();

private:
    void log(const std::string &line);
    // Stops the command: status 5 with `text` as the status text, also shown as a message.
    void refuse(const std::string &text);

    TRoom &room_;
    TCalcSettings settings_;
    TOperatingHours hours_;
    double floorArea_;
    TCommandResult result_;
    bool prepared_ = true; // false after a failed preparation: the command stops
};

// The text of ModulateCooling's failure.
inline constexpr const char *NoModulationSolutionMessage = "Can not find a solution\nTry an Ideal Cooling then Modulate...";
// The message of a path missing a node.
std::string IncompletePathMessage(const std::string &pathName);
