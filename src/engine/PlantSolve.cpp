#include "engine/PlantSolve.h"

#include <algorithm>
#include <cmath>

#include "engine/Room.h"
#include "services/Format.h"
#include "services/Messages.h"

namespace {

constexpr int Hours = TDailyProfile::Hours;

bool inHours(int h, const TOperatingHours &hours) { return hours.Start <= h && h <= hours.Stop; }

double rootSumSquares(const TDailyProfile &p)
{
    double sum = 0;
    for (double v : p)
        sum += v * v;
    return std::sqrt(sum);
}

} // namespace

int PlantModeOf(TPlantCommand command)
{
    switch (command) {
    case TPlantCommand::NoCooling:
        return 1;
    case TPlantCommand::ManualCooling:
    case TPlantCommand::IdealCooling:
        return 2;
    case TPlantCommand::FixedDuty:
        return 3;
    case TPlantCommand::Modulate:
    case TPlantCommand::Reduce:
    case TPlantCommand::Increase:
        return 4;
    }
    return 0;
}

const char *CommandLogLine(TPlantCommand command)
{
    switch (command) {
    case TPlantCommand::NoCooling:
        return "Solve with no mechanical cooling";
    case TPlantCommand::ManualCooling:
        return "Solve with manual cooling";
    case TPlantCommand::IdealCooling:
        return "Solve ideal cooling";
    case TPlantCommand::FixedDuty:
        return "Solve fixed cooling";
    case TPlantCommand::Modulate:
        return "Solve ideal modulated cooling";
    case TPlantCommand::Reduce:
        return "Solve with reduced cooling";
    case TPlantCommand::Increase:
        return "Solve with increased cooling";
    }
    return "";
}

std::string IncompletePathMessage(const std::string &pathName)
{
    return "Cannot solve : " + pathName + " heat flow path is missing a temperature node";
}

TPlantSolver::TPlantSolver(TRoom &room, const TCalcSettings &settings, TOperatingHours hours, double floorArea)
    : room_(room), settings_(settings), hours_(hours), floorArea_(floorArea)
{
}

void TPlantSolver::log(const std::string &line)
{
    if (OnLog)
        OnLog(line);
}

TCommandResult TPlantSolver::Run(TPlantCommand command)
{
    result_ = TCommandResult{};
    prepared_ = true;
    if (OnLogClear)
        OnLogClear();
    log(CommandLogLine(command));
    room_.Scheme = settings_.Scheme;
    log(std::string("Scheme: ") + SchemeName(settings_.Scheme));

    // PreSolve: every path needs both its nodes.
    log("PreSolve");
    if (const TPath *incomplete = room_.FindIncompletePath()) {
        result_.IncompletePath = incomplete->Name;
        result_.Status = 5;
        ShowError(IncompletePathMessage(incomplete->Name));
        return result_;
    }
    TRoomNode *node = room_.RoomNode;
    if (!node) {
        refuse(std::string(InvalidRoomPrefix) + "no node in the role Room");
        return result_;
    }

    switch (command) {
    case TPlantCommand::NoCooling:
        ResetCooling();
        PreCalc();
        if (prepared_) {
            room_.WatchedProfile = &node->Load;
            EnergyBalance();
        }
        break;
    case TPlantCommand::ManualCooling:
        PreCalc();
        if (prepared_) {
            room_.WatchedProfile = &node->Load;
            EnergyBalance();
        }
        break;
    case TPlantCommand::IdealCooling:
        IdealCooling();
        break;
    case TPlantCommand::FixedDuty:
        FixedDuty();
        break;
    case TPlantCommand::Modulate:
        PreCalc();
        if (prepared_)
            result_.Status = ModulateCooling();
        break;
    case TPlantCommand::Reduce:
    case TPlantCommand::Increase:
        PreCalc();
        if (prepared_) {
            for (double &c : node->Cooling)
                c = command == TPlantCommand::Reduce ? c * 0.9 : c / 0.9;
            EnergyBalance();
        }
        break;
    }
    if (!prepared_)
        return result_;
    result_.PlantMode = PlantModeOf(command);
    log("PostSolve");
    result_.Results = SolveResults();
    return result_;
}

void TPlantSolver::ResetCooling()
{
    TRoomNode &node = *room_.RoomNode;
    const double setPoint = node.SetPoint.DryBulb;
    for (int h = 0; h < Hours; ++h) {
        node.Cooling[h] = 0;
        node.Temperature[h] = setPoint;
    }
}

void TPlantSolver::EnergyBalance()
{
    int days = 0;
    const TSolveStatus status = room_.SolveEnergyBalance(settings_.MaxIts, settings_.Tolerance, days);
    log(Format("EnergyBalance: %d", days));
    result_.Days = days;
    result_.Status = status.Code;
    result_.StatusText = status.Text;
    result_.Solved = status.Code == 0;
}

void TPlantSolver::refuse(const std::string &text)
{
    result_.Status = 5;
    result_.StatusText = text;
    result_.Solved = false;
    prepared_ = false;
    ShowError(text);
}

void TPlantSolver::PreCalc()
{
    log("Start PreCalc");
    const TSolveStatus status = room_.PrepareSolve();
    if (status.Code == 0) {
        room_.WatchedProfile = &room_.RoomNode->Temperature;
        EnergyBalance();
    } else if (status.InvalidRoom) {
        refuse(status.Text);
    } else {
        result_.Status = status.Code;
        result_.StatusText = status.Text;
        result_.Solved = false;
        prepared_ = false;
    }
    log("End PreCalc");
}

void TPlantSolver::IdealCooling()
{
    TRoomNode &node = *room_.RoomNode;
    ResetCooling();
    node.CalcType = ctSpecified; // the set point is held
    PreCalc();
    if (prepared_) {
        room_.WatchedProfile = &node.Load;
        node.Cooling = node.Load;
        result_.Status = BalanceCooling(rootSumSquares(node.Load));
    }
    node.CalcType = ctSteady;
}

int TPlantSolver::BalanceCooling(double x)
{
    TRoomNode &node = *room_.RoomNode;
    log("Start BalanceCooling");
    int count = 0;
    int status = -1;
    while (status < 0) {
        const double previous = x;
        ResetCooling();
        EnergyBalance();
        node.Cooling = node.Load;
        x = rootSumSquares(node.Cooling);
        EnergyBalance();
        const TProfileMaxMin range = ProfileMaxMin(node.Temperature);
        if (std::fabs(x - previous) <= settings_.Tolerance)
            status = 0;
        if (range.Max > 100 || range.Min < -20 || !std::isfinite(x))
            status = 5;
        ++count;
        if (count > settings_.MaxIts)
            status = 2;
    }
    log(Format("End BalanceCooling: %d", count));
    result_.Iterations = count;
    return status;
}

void TPlantSolver::FixedDuty()
{
    // This command runs on the room as the last one left it, without a preparation: the
    // room is checked here instead.
    if (std::string why = room_.FindInvalidValue(); !why.empty()) {
        refuse(InvalidRoomPrefix + why);
        return;
    }
    TRoomNode &node = *room_.RoomNode;
    double peak = 0;
    for (double c : node.Cooling)
        if (c > peak)
            peak = c;
    const double duty = peak * settings_.FixedPlantFactor;
    for (int h = 0; h < Hours; ++h)
        node.Cooling[h] = inHours(h, hours_) ? duty : 0;
    EnergyBalance();
}

int TPlantSolver::ModulateCooling()
{
    TRoomNode &node = *room_.RoomNode;
    log("Start ModulateCooling");
    const double setPoint = node.SetPoint.DryBulb;
    for (int h = 0; h < Hours; ++h)
        if (!inHours(h, hours_))
            node.Cooling[h] = 0;
    EnergyBalance();

    TDailyProfile deviation;
    for (int h = 0; h < Hours; ++h)
        deviation[h] = inHours(h, hours_) ? node.Temperature[h] - setPoint : 0;
    int worst = ProfileAbsMaxHour(deviation);
    double previous = deviation[worst];

    double k = -0.8;
    int count = 0;
    int status = -1;
    while (status < 0) {
        const double d = -k * previous;
        node.Cooling[worst] += 0.618 * d;
        EnergyBalance();
        // The deviation now counts the other way round: set point less room temperature.
        for (int h = 0; h < Hours; ++h)
            deviation[h] = inHours(h, hours_) ? setPoint - node.Temperature[h] : 0;
        worst = ProfileAbsMaxHour(deviation);
        const double current = deviation[worst];

        // A secant update of the change in cooling per change in deviation, held to three
        // times its size per step.
        const double change = current - previous;
        const double p = d * k * change;
        double dk = p != 0 ? (p - d * d) * (-k) / p : NAN;
        // A room driven outside -20..100 °C (the range BalanceCooling accepts) has no
        // solution on this road either.
        const TProfileMaxMin range = ProfileMaxMin(node.Temperature);
        if (k == 0 || !std::isfinite(dk) || !(range.Max <= 100 && range.Min >= -20)) {
            ResetCooling();
            ShowError(NoModulationSolutionMessage);
            status = 5;
            break;
        }
        if (std::fabs(dk / k) > 3)
            dk = std::copysign(3 * std::fabs(k), dk);
        k += dk;

        if (std::fabs(d) < settings_.Tolerance)
            status = 0;
        if (count > settings_.MaxIts)
            status = 2;
        if (ShouldStop && ShouldStop())
            status = 3;
        ++count;
        previous = current;
    }
    log(Format("End ModulateCooling: %d", count));
    result_.Iterations = count;
    return status;
}

TSolveResults TPlantSolver::SolveResults()
{
    const TRoomNode &node = *room_.RoomNode;
    TSolveResults r;
    const int start = std::clamp(hours_.Start, 0, Hours - 1);
    r.MaxTemperature = r.MinTemperature = node.Temperature[start];
    r.Peak = node.Cooling[start];
    r.DesignHour = start;
    r.DayPeak = node.Cooling[0];
    for (int h = 0; h < Hours; ++h) {
        if (inHours(h, hours_)) {
            if (node.Temperature[h] > r.MaxTemperature)
                r.MaxTemperature = node.Temperature[h];
            if (node.Temperature[h] < r.MinTemperature)
                r.MinTemperature = node.Temperature[h];
            if (node.Cooling[h] > r.Peak) {
                r.Peak = node.Cooling[h];
                r.DesignHour = h;
            }
        }
        if (node.Cooling[h] > r.DayPeak)
            r.DayPeak = node.Cooling[h];
    }
    room_.DesignHour = r.DesignHour;
    room_.TotalACLoad = r.Peak;
    // Per floor area; a room without floor area has no specific load.
    auto perArea = [this](double kW) { return floorArea_ > 0 ? kW * 1000 / floorArea_ : 0.0; };
    r.SpecificPeak = perArea(r.Peak);
    r.LoadText = Format(" %0.1f kW (%0.0f W/m²)", r.DayPeak, perArea(r.DayPeak));
    return r;
}
