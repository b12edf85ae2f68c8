#include "loads/InternalLoads.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Room.h"
#include "psychro/AirStateText.h"
#include "services/DataFolders.h"
#include "services/Messages.h"

void TInternalLoads::Start(const TSettingsStore &store, const std::string &sharedFolder,
                           const std::string &programFolder)
{
    Details.ReadSettings(store);
    Details.ReadDataFiles(sharedFolder);
    for (TLoadTable *t : {&People, &Lights, &Equipment}) {
        t->ReadSettings(store);
        // the user's own defaults, saved by "Default", before the shipped ones
        const std::string user = UserCopyPath(t->DefaultFileName());
        if (UserFolder() == programFolder || !t->LoadDefaultSummary(user))
            t->LoadDefaultSummary(programFolder + t->DefaultFileName());
    }
}

void TInternalLoads::Finish(TSettingsStore &store) const
{
    Details.WriteSettings(store);
    for (const TLoadTable *t : {&People, &Lights, &Equipment})
        t->WriteSettings(store);
}

bool TInternalLoads::NewRoom(TRoom &room)
{
    Details.NewRoomTimeClock();
    Details.RefreshRoomDetails(room);
    for (TLoadTable *t : {&People, &Lights, &Equipment})
        t->RefreshFromRoom(room, Details);
    return Summary.SetDefaultLoads(room);
}

bool TInternalLoads::RoomRead(TRoom &room)
{
    Details.RefreshRoomDetails(room);
    for (TLoadTable *t : {&People, &Lights, &Equipment})
        t->RefreshFromRoom(room, Details);
    return Summary.RefreshLoadSummary(room);
}

void TInternalLoads::ReleaseRoom()
{
    for (TLoadTable *t : {&People, &Lights, &Equipment})
        t->BindRoom(nullptr);
}

bool TInternalLoads::ChangeFloorArea(TRoom &room, double area, bool fieldChanged)
{
    if (!std::isfinite(area))
        return false;
    area = std::clamp(area, 1.0, 999999.0);
    const double old = room.FloorArea;
    room.FloorArea = area;
    for (TLoadTable *t : {&People, &Lights, &Equipment})
        t->RefreshFromRoom(room, Details);
    const bool loadsChanged = Summary.RefreshLoadSummary(room);
    Details.RecalcInfiltration(room);
    if (fieldChanged && old > 0.0 && std::fabs(old - area) / old > 0.25)
        ShowMessage(FloorAreaWarning, TMsgKind::Warning);
    return fieldChanged || loadsChanged;
}

void TInternalLoads::ChangeFloorToCeil(TRoom &room, double height)
{
    if (!std::isfinite(height))
        return;
    room.FloorToCeil = std::clamp(height, 1.0, 50.0);
    Details.RecalcInfiltration(room);
}

void TInternalLoads::ChangeOutsideVel(TRoom &room, double velocity)
{
    if (!std::isfinite(velocity))
        return;
    room.OutsideVel = std::clamp(velocity, 0.0, 20.0);
    Details.RecalcInfiltration(room);
}

namespace {

// The state with the same dry and wet bulb at another pressure. A pair the library cannot
// solve there is taken as a typed text would be (the wet bulb held to what the dry bulb
// allows).
void resolveAtPressure(TMoistAirState &s, double pressure)
{
    const double weight = s.FlowWeight;
    TMoistAirState solved{};
    SetState(&solved, pressure, s.DryBulb, s.WetBulb, HYGRO_DB_WB);
    if (PsyStatus() != HYGRO_OK || !IsValidState(solved)) {
        try {
            solved = StateFromText(PairToText("%0.3f", s.DryBulb, s.WetBulb), 0.5, pressure);
        } catch (const std::exception &) {
            return; // not a number: the state stays as it was
        }
    }
    s = solved;
    s.FlowWeight = weight;
}

} // namespace

bool TInternalLoads::ChangePressure(TRoom &room, double pressure)
{
    if (!std::isfinite(pressure))
        return false;
    pressure = std::clamp(pressure, 70.0, 120.0);
    const bool changed = pressure != room.Pressure;
    room.Pressure = pressure;
    if (room.RoomNode)
        resolveAtPressure(room.RoomNode->SetPoint, pressure);
    for (TMoistAirState *s : {&room.OnCoil, &room.OffCoil, &room.SupplyAir})
        resolveAtPressure(*s, pressure);
    return changed;
}

void TInternalLoads::WriteLoadBlocks(TValueWriter &writer) const
{
    Lights.WriteLoadBlock(writer);
    People.WriteLoadBlock(writer);
    Equipment.WriteLoadBlock(writer);
}

bool TInternalLoads::ReadLoadBlocks(TValueReader &reader)
{
    return Lights.ReadLoadBlock(reader) && People.ReadLoadBlock(reader) && Equipment.ReadLoadBlock(reader);
}

void TInternalLoads::ReportDetailed(TReportWriter &report, const TRoom &room, const std::string &projectNumber,
                                    const std::vector<std::string> &description) const
{
    Details.Report(report, room, true, projectNumber, description);
    Summary.ReportDetailed(report);
}

void TInternalLoads::ReportSummary(TReportWriter &report, const TRoom &room, const std::string &projectNumber,
                                   const std::vector<std::string> &description) const
{
    Details.Report(report, room, false, projectNumber, description);
    Summary.ReportSummary(report);
}
