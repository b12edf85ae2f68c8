#include "engine/Node.h"

#include <exception>

#include "engine/Room.h"
#include "engine/StreamFactory.h"
#include "engine/ValueStream.h"
#include "psychro/AirStateText.h"
#include "services/Format.h"
#include "services/IniFile.h"

std::string_view CalcTypeName(int calcType)
{
    static constexpr std::string_view names[] = {"Unknown", "Resistance", "Capacity", "Specified"};
    return calcType >= 0 && calcType <= 3 ? names[calcType] : std::string_view();
}

void WriteGridPos(TValueWriter &writer, const TGridPos &pos)
{
    writer.WriteRawInt32(pos.X);
    writer.WriteRawInt32(pos.Y);
}

TGridPos ReadGridPos(TValueReader &reader)
{
    TGridPos pos;
    pos.X = reader.ReadRawInt32();
    pos.Y = reader.ReadRawInt32();
    return pos;
}

std::string GridPosText(const TGridPos &pos) { return Format("%d/%d", pos.X, pos.Y); }

bool RefersToProfile(std::string_view refName, std::string_view name)
{
    return !refName.empty() && SameProfileName(refName, name);
}

namespace {

// A profile reference in the INI export: its name, or its values when it has none.
void WriteProfileRefIni(TIniFile &ini, const std::string &section, std::string_view key, const std::string &name,
                        const TDailyProfile &profile)
{
    if (name.empty())
        WriteProfileIni(ini, section, key, profile);
    else
        ini.WriteString(section, key, name);
}

void ApplyTo(std::string_view refName, std::string_view name, TDailyProfile &target, const TDailyProfile &profile)
{
    if (RefersToProfile(refName, name))
        target = profile;
}

} // namespace

// ---- TNode -----------------------------------------------------------------------------

TNode::TNode(std::string name, const TDailyProfile &temperature, double capacity)
    : Name(std::move(name)), Temperature(temperature), Capacity(capacity)
{
}

void TNode::ResetResults()
{
    Load = FillProfile(0.0);
    Ventilation = FillProfile(0.0);
}

bool TNode::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    Name = reader.ReadString();
    Capacity = reader.ReadFloat();
    tc = reader.ReadFloat();
    const std::int32_t calcType = reader.ReadInteger();
    if (reader.Ok() && (calcType < ctIsolated || calcType > ctSpecified))
        reader.Fail(Format("node %s: calculation type %d is not 0..3", Name, calcType));
    CalcType = static_cast<std::uint8_t>(calcType);
    GridPos = ReadGridPos(reader);
    if (!reader.Ok() || !ReadProfileRef(reader, context.Room.NamedProfiles, TemperatureName, Temperature))
        return false;
    return ReadProfile(reader, Load) && ReadProfile(reader, Ventilation) && reader.Ok();
}

void TNode::WriteToStream(TValueWriter &writer) const
{
    writer.WriteString(ClassName());
    writer.WriteString(Name);
    writer.WriteFloat(Capacity);
    writer.WriteFloat(tc);
    writer.WriteInteger(CalcType);
    WriteGridPos(writer, GridPos);
    WriteProfileRef(writer, TemperatureName, Temperature);
    WriteProfile(writer, Load);
    WriteProfile(writer, Ventilation);
}

void TNode::WriteToIni(TIniFile &ini) const
{
    ini.WriteString(Name, "ClassName", ClassName());
    ini.WriteFloat(Name, "Capacity", Capacity);
    ini.WriteFloat(Name, "tc", tc);
    ini.WriteInteger(Name, "CalcType", CalcType);
    ini.WriteString(Name, "GridPos", GridPosText(GridPos));
    WriteProfileRefIni(ini, Name, "Temperature", TemperatureName, Temperature);
    WriteProfileIni(ini, Name, "Cooling", Load);
    WriteProfileIni(ini, Name, "Ventilation", Ventilation);
}

void TNode::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    ApplyTo(TemperatureName, name, Temperature, profile);
}

bool TNode::UsesProfile(std::string_view name) const { return RefersToProfile(TemperatureName, name); }

// ---- TSpecNode -------------------------------------------------------------------------

TSpecNode::TSpecNode(std::string name, const TDailyProfile &temperature, double capacity)
    : TNode(std::move(name), temperature, capacity)
{
    CalcType = ctSpecified;
}

bool TSpecNode::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    return TNode::ReadFromStream(reader, context);
}

void TSpecNode::WriteToStream(TValueWriter &writer) const { TNode::WriteToStream(writer); }
void TSpecNode::WriteToIni(TIniFile &ini) const { TNode::WriteToIni(ini); }

void TSpecNode::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    TNode::ApplyNamedProfile(name, profile);
}

bool TSpecNode::UsesProfile(std::string_view name) const { return TNode::UsesProfile(name); }

// ---- TAirNode --------------------------------------------------------------------------

TAirNode::TAirNode(std::string name, const TDailyProfile &rh, const TDailyProfile &temperature, double capacity)
    : TSpecNode(std::move(name), temperature, capacity), RH(rh)
{
}

bool TAirNode::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    return TSpecNode::ReadFromStream(reader, context) &&
           ReadProfileRef(reader, context.Room.NamedProfiles, HumidityName, RH) && reader.Ok();
}

void TAirNode::WriteToStream(TValueWriter &writer) const
{
    TSpecNode::WriteToStream(writer);
    WriteProfileRef(writer, HumidityName, RH);
}

void TAirNode::WriteToIni(TIniFile &ini) const
{
    TSpecNode::WriteToIni(ini);
    WriteProfileRefIni(ini, Name, "RH", HumidityName, RH);
}

void TAirNode::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    TSpecNode::ApplyNamedProfile(name, profile);
    ApplyTo(HumidityName, name, RH, profile);
}

bool TAirNode::UsesProfile(std::string_view name) const
{
    return TSpecNode::UsesProfile(name) || RefersToProfile(HumidityName, name);
}

// ---- TVarNode --------------------------------------------------------------------------

TVarNode::TVarNode(std::string name, const TDailyProfile &cooling, const TDailyProfile &heating, double capacity)
    : TNode(std::move(name), FillProfile(0.0), capacity), Cooling(cooling), Heating(heating)
{
    CalcType = capacity != 0.0 ? ctCapacitive : ctSteady;
}

bool TVarNode::readVarPart(TValueReader &reader, TStreamContext &context)
{
    return TNode::ReadFromStream(reader, context) &&
           ReadProfileRef(reader, context.Room.NamedProfiles, CoolingName, Cooling) &&
           ReadProfileRef(reader, context.Room.NamedProfiles, HeatingName, Heating) && reader.Ok();
}

void TVarNode::writeVarPart(TValueWriter &writer) const
{
    TNode::WriteToStream(writer);
    WriteProfileRef(writer, CoolingName, Cooling);
    WriteProfileRef(writer, HeatingName, Heating);
}

bool TVarNode::ReadFromStream(TValueReader &reader, TStreamContext &context) { return readVarPart(reader, context); }

void TVarNode::WriteToStream(TValueWriter &writer) const { writeVarPart(writer); }

void TVarNode::WriteToIni(TIniFile &ini) const
{
    TNode::WriteToIni(ini);
    // Replaces the node's "Cooling" (its Load): a variable node's section shows the plant
    // cooling.
    WriteProfileIni(ini, Name, "Cooling", Cooling);
    WriteProfileIni(ini, Name, "Heating", Heating);
}

void TVarNode::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    TNode::ApplyNamedProfile(name, profile);
    ApplyTo(CoolingName, name, Cooling, profile);
    ApplyTo(HeatingName, name, Heating, profile);
}

bool TVarNode::UsesProfile(std::string_view name) const
{
    return TNode::UsesProfile(name) || RefersToProfile(CoolingName, name) || RefersToProfile(HeatingName, name);
}

// ---- TRoomNode -------------------------------------------------------------------------

TRoomNode::TRoomNode(std::string name, double setPointRH, double setPointDB, double pressure,
                     const TDailyProfile &cooling, const TDailyProfile &heating, double capacity)
    : TVarNode(std::move(name), cooling, heating, capacity)
{
    CalcType = ctSteady;
    SetState(&SetPoint, pressure, setPointDB, setPointRH, HYGRO_DB_RH);
    Temperature = FillProfile(setPointDB);
}

std::string TRoomNode::SetPointText() const { return StateToText(SetPoint, "%0.3f"); }

bool TRoomNode::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    if (!readVarPart(reader, context))
        return false;
    std::string text;
    if (context.Legacy) {
        reader.ReadFloat(); // the old set-point dry bulb, superseded by the room's text
        text = context.Room.LegacySetPoint;
    } else {
        text = reader.ReadString();
    }
    if (!reader.Ok())
        return false;
    try {
        SetPoint = StateFromText(text, 0.5, context.Room.Pressure);
    } catch (const std::exception &) {
        reader.Fail(Format("room node %s: set point \"%s\" is not an air state", Name, text));
        return false;
    }
    return true;
}

void TRoomNode::WriteToStream(TValueWriter &writer) const
{
    writeVarPart(writer);
    writer.WriteString(SetPointText());
}

void TRoomNode::WriteToIni(TIniFile &ini) const
{
    TVarNode::WriteToIni(ini);
    ini.WriteString(Name, "SetPoint", SetPointText());
}

// ---- kinds and the virtual constructor -------------------------------------------------

TNodeKind NodeKind(const TNode &node)
{
    if (dynamic_cast<const TRoomNode *>(&node))
        return TNodeKind::Room;
    if (dynamic_cast<const TAirNode *>(&node))
        return TNodeKind::AirTemp;
    if (dynamic_cast<const TSpecNode *>(&node))
        return TNodeKind::Temperature;
    return TNodeKind::Load;
}

std::string_view NodeKindName(TNodeKind kind)
{
    static constexpr std::string_view names[] = {"Temperature", "Air Temp.", "Load", "Room"};
    return names[static_cast<int>(kind)];
}

std::unique_ptr<TNode> CreateNodeOfClass(std::string_view className)
{
    if (SameProfileName(className, "TRoomNode"))
        return std::unique_ptr<TNode>(new TRoomNode());
    if (SameProfileName(className, "TVarNode"))
        return std::unique_ptr<TNode>(new TVarNode());
    if (SameProfileName(className, "TAirNode"))
        return std::unique_ptr<TNode>(new TAirNode());
    if (SameProfileName(className, "TSpecNode"))
        return std::unique_ptr<TNode>(new TSpecNode());
    return nullptr;
}

std::unique_ptr<TNode> CreateNodeFromStream(std::string_view className, TValueReader &reader,
                                            TStreamContext &context)
{
    return ReadCreatedFromStream(CreateNodeOfClass(className), "node", className, reader, context);
}
