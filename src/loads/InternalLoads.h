#pragma once
// The internal loads of the program as one object: the three load tables, the load summary
// and the room details, created once at program start and re-bound to each current room,
// with the operations that involve more than one of them.
#include <string>
#include <vector>

#include "loads/LoadSummary.h"
#include "loads/LoadTable.h"
#include "loads/RoomDetails.h"

class TIniFile;
class TReportWriter;
class TRoom;
class TSettingsStore;
class TValueReader;
class TValueWriter;

class TInternalLoads {
public:
    TInternalLoads() = default;
    TInternalLoads(const TInternalLoads &) = delete;
    TInternalLoads &operator=(const TInternalLoads &) = delete;

    TLoadTable People{TLoadKind::People};
    TLoadTable Lights{TLoadKind::Lights};
    TLoadTable Equipment{TLoadKind::Equipment};
    TRoomDetails Details;
    TLoadSummary Summary{People, Lights, Equipment};

    // Program start: the settings of the room details and the three tables, the room-class
    // and construction files of the shared data folder, and each table's default summary
    // from the program folder when it exists. Folders end with "/".
    void Start(const TSettingsStore &store, const std::string &sharedFolder, const std::string &programFolder);
    // Program end: writes the settings back.
    void Finish(TSettingsStore &store) const;

    // A new room: the time clock of a new room, the room details refreshed, the default
    // loads. True when the room's loads changed.
    bool NewRoom(TRoom &room);
    // After a room data file was read: the room details refreshed, the tables re-bound to
    // the room, the summary refreshed.
    bool RoomRead(TRoom &room);
    // Before the current room is freed.
    void ReleaseRoom();

    // Leaving the room details' floor-area field: the area (held to 1..999999 m²) becomes
    // the room's at once, the tables and the summary are refreshed and the infiltration
    // recomputed. When the field had been changed the floor-area warning is shown for a
    // change of more than 25 %. True when the room is to be marked changed.
    bool ChangeFloorArea(TRoom &room, double area, bool fieldChanged);

    // Leaving the height (m, 1..50) or outside-velocity (m/s, 0..20) field of the room
    // details: the room takes the value held to its range and the infiltration is recomputed.
    void ChangeFloorToCeil(TRoom &room, double height);
    void ChangeOutsideVel(TRoom &room, double velocity);

    // Leaving the pressure field (kPa, 70..120): the room takes the pressure held to its
    // range, and the room node's set point and the room's on-coil, off-coil and supply-air
    // states are solved again from their dry and wet bulb at the new pressure. A value that
    // is no number changes nothing. True when the room's pressure changed.
    bool ChangePressure(TRoom &room, double pressure);

    // The three load blocks of the room data file, in the order lighting, people, equipment.
    void WriteLoadBlocks(TValueWriter &writer) const;
    // False at the first block whose counts cannot be read.
    bool ReadLoadBlocks(TValueReader &reader);

    // Detailed report: room details (full), the three load sections and the load chart.
    void ReportDetailed(TReportWriter &report, const TRoom &room, const std::string &projectNumber = {},
                        const std::vector<std::string> &description = {}) const;
    // Executive summary: room details (brief) and the load summary table.
    void ReportSummary(TReportWriter &report, const TRoom &room, const std::string &projectNumber = {},
                       const std::vector<std::string> &description = {}) const;
};
