/*
 * Builds, streams, exports and wires the paths of the room's thermal network, and works out their
 * heat flows. TPath holds two end nodes and a conductance. TCapacityPath adds an owned mass node.
 * Conduction paths stand for a wall or pane as an outer and an inner sub-path around that mass
 * node, while storage and ventilation paths attach in their own ways. Each ReadFromStream reads
 * the base part first and then its own fields, in exactly the order the matching WriteToStream
 * writes them, so the two must change together. Conductance and capacity are derived as face area
 * × 0.001 × Uo or Cw, after any database lookup, and the sub-paths are rebuilt from them.
 */
#include "engine/Path.h"

#include <cmath>

#include "construction/Composition.h"
#include "construction/GlassType.h"
#include "engine/Room.h"
#include "engine/SparseNet.h"
#include "engine/StreamFactory.h"
#include "engine/ValueStream.h"
#include "psychro/VentilationAir.h"
#include "services/Format.h"
#include "services/IniFile.h"

namespace {

// The end name stored for an unset end. readPathPart maps exactly this text back to an empty end,
// so writing and reading must use the same string.
constexpr const char *NoNode = "None";

std::string EndName(const TNode *node) { return node ? node->Name : std::string(NoNode); }

// A profile reference that has a name writes only that name. An unnamed profile writes its hourly
// values in full through WriteProfileIni.
void WriteProfileRefIni(TIniFile &ini, const std::string &section, std::string_view key, const std::string &name,
                        const TDailyProfile &profile)
{
    if (name.empty())
        WriteProfileIni(ini, section, key, profile);
    else
        ini.WriteString(section, key, name);
}

// Reads the class name that must come before an internal node and the node itself.
template <typename T>
std::unique_ptr<T> ReadInternalNode(TValueReader &reader, TStreamContext &context, const char *className,
                                    const std::string &pathName)
{
    // An internal node is stored as its class name followed by the node's own fields, so the name
    // is checked before anything else is read.
    const std::string name = reader.ReadString();
    if (!reader.Ok())
        return nullptr;
    if (!SameProfileName(name, className)) {
        reader.Fail(Format("path %s: \"%s\" found where its %s was expected", pathName, name, className));
        return nullptr;
    }
    std::unique_ptr<TNode> node = CreateNodeOfClass(className);
    // A message is set only when the reader has not failed already, so the first failure's message
    // is the one that survives.
    if (!node->ReadFromStream(reader, context) || !reader.Ok()) {
        if (reader.Ok())
            reader.Fail(Format("path %s: its internal node could not be read", pathName));
        return nullptr;
    }
    // The callers pass the class name of T, so the node created from it is a T and the static cast
    // holds.
    return std::unique_ptr<T>(static_cast<T *>(node.release()));
}

// Both an empty name and "None" mean the element has no database entry, so no lookup is made.
bool HasDatabaseName(const std::string &name) { return !name.empty() && name != "None"; }

} // namespace

// ---- TPath -----------------------------------------------------------------------------

TPath::TPath(std::string name, double conductance) : Name(std::move(name)), conductivity_(conductance) {}

// A plain path needs both ends. Subclasses add their internal nodes to this test.
bool TPath::IsComplete() const { return a_ && b_; }

void TPath::RemoveFromNetwork(TSparseNet &net) { net.RemovePath(this); }

// Reads in the order writePathPart writes, starting after the class name, which the caller has
// already consumed.
bool TPath::readPathPart(TValueReader &reader, TStreamContext &context)
{
    Name = reader.ReadString();
    conductivity_ = reader.ReadFloat();
    const std::string aName = reader.ReadString();
    const std::string bName = reader.ReadString();
    GridPos = ReadGridPos(reader);
    // The reads are checked once, together. The ends are resolved only after all of them
    // succeeded.
    if (!reader.Ok())
        return false;
    // A stored "None" skips the lookup. Any other name is looked up in the room.
    a_ = aName != NoNode ? context.Room.FindNode(aName) : nullptr;
    b_ = bName != NoNode ? context.Room.FindNode(bName) : nullptr;
    return true;
}

void TPath::writePathPart(TValueWriter &writer) const
{
    // The class name comes first so that CreatePathFromStream can choose the class before the
    // fields are read.
    writer.WriteString(ClassName());
    writer.WriteString(Name);
    writer.WriteFloat(conductivity_);
    writer.WriteString(EndName(a_));
    writer.WriteString(EndName(b_));
    WriteGridPos(writer, GridPos);
}

void TPath::writePathIni(TIniFile &ini) const
{
    ini.WriteString(Name, "ClassName", ClassName());
    ini.WriteFloat(Name, "Conductivity", conductivity_);
    ini.WriteString(Name, "ANode", EndName(a_));
    ini.WriteString(Name, "BNode", EndName(b_));
    ini.WriteString(Name, "GridPos", GridPosText(GridPos));
}

bool TPath::ReadFromStream(TValueReader &reader, TStreamContext &context) { return readPathPart(reader, context); }
void TPath::WriteToStream(TValueWriter &writer) const { writePathPart(writer); }
void TPath::WriteToIni(TIniFile &ini) const { writePathIni(ini); }
bool TPath::UsesProfile(std::string_view) const { return false; }
void TPath::ApplyNamedProfile(std::string_view, const TDailyProfile &) {}
void TPath::SetConductance(double value) { conductivity_ = value; }

bool TPath::IsOnlyAEnd(const TNode *node) const { return node && !b_ && node == a_; }
// A node that is already end A is refused, so a path never joins a node to itself.
bool TPath::CanLinkAsB(const TNode *node) const { return node && !b_ && node != a_; }
bool TPath::CanLinkAsA(const TNode *node) const { return node && !a_ && node != b_; }

// If the element is already in the network, the new end node is added and the element is relinked
// to it. If it is not yet in the network, it is added only once both a and b are known. For
// example, linking A on a new path with B empty does nothing to the network; linking B later calls
// AddPath(a, b).
void TPath::wireElement(TSparseNet &net, TPath *element, TNode *a, TNode *b, TNode *node)
{
    if (net.HasPath(element)) {
        net.AddNode(node);
        net.RelinkPath(element, node);
    } else if (a && b) {
        net.AddPath(a, b, element);
    }
}

bool TPath::LinkNode(TSparseNet &net, TNode *node, int end)
{
    if (!node || (end != 0 && end != 1))
        return false;
    // A reference to the member picks the end, so one branch sets either A or B.
    TNode *&slot = end == 0 ? a_ : b_;
    // An occupied end is refused. To change an end, UnlinkNodeFromPath must clear it first.
    if (slot)
        return false;
    slot = node;
    wireElement(net, this, a_, b_, node);
    return true;
}

void TPath::UnlinkNodeFromPath(TSparseNet &net, TNode *node)
{
    if (!node)
        return;
    // A is tested first, so a node that is both ends clears only A.
    if (node == a_)
        a_ = nullptr;
    else if (node == b_)
        b_ = nullptr;
    else
        return;
    // The network is touched only when node was one of the ends.
    net.UnlinkNode(this, node);
}

// ---- TCapacityPath ---------------------------------------------------------------------

void TCapacityPath::SetCapacity(double value)
{
    // Keeps C and the mass node's capacity in step. Before the mass node exists, only c_ is
    // stored.
    c_ = value;
    if (mass_)
        mass_->Capacity = value;
}

void TCapacityPath::newMassNode(double startTemperature)
{
    // The node takes c_ as its capacity, so c_ must be set before this call; both constructors
    // that use it do so.
    mass_ = std::make_unique<TVarNode>(Name, FillProfile(0.0), FillProfile(0.0), c_);
    mass_->Temperature = FillProfile(startTemperature);
}

bool TCapacityPath::readCapacityPart(TValueReader &reader, TStreamContext &context)
{
    if (!readPathPart(reader, context))
        return false;
    // The capacity part follows the path part: Cw, then C.
    Cw = reader.ReadFloat();
    c_ = reader.ReadFloat();
    return reader.Ok();
}

void TCapacityPath::writeCapacityPart(TValueWriter &writer) const
{
    writePathPart(writer);
    writer.WriteFloat(Cw);
    writer.WriteFloat(c_);
}

void TCapacityPath::writeCapacityIni(TIniFile &ini) const
{
    writePathIni(ini);
    ini.WriteFloat(Name, "Cw", Cw);
    ini.WriteFloat(Name, "C", c_);
}

bool TCapacityPath::readMassNode(TValueReader &reader, TStreamContext &context)
{
    // Replaces any mass node the path had before.
    mass_ = ReadInternalNode<TVarNode>(reader, context, "TVarNode", Name);
    return mass_ != nullptr;
}

// ---- TConductionPath -------------------------------------------------------------------

TConductionPath::TConductionPath(TElementLookup lookup, std::string name, double startTemperature, double e,
                                 double cw, double uo, double area, std::string composition)
    : lookup_(lookup)
{
    Name = std::move(name);
    Composition = composition.empty() ? std::string("None") : std::move(composition);
    uo_ = uo;
    Cw = cw;
    e_ = e;
    // The lookup takes uo_, Cw and e_ by reference and may overwrite them. Its bool result is not
    // checked.
    if (hasDatabaseEntry())
        lookup_(Composition, uo_, Cw, e_);
    e_ = ClampResistanceFraction(e_);
    faceArea_ = area;
    // For example, an area of 10 m² with Uo 2 gives 10 × 0.001 × 2 = 0.02 kW/K. With Cw 100, C is
    // 1 kWh/K.
    conductivity_ = area * 0.001 * uo_;
    c_ = area * 0.001 * Cw;
    // The sub-paths are made after e_ is clamped and the conductance is known, because they divide
    // by e_ and by 1 − e_.
    newSubPaths();
    newMassNode(startTemperature);
}

bool TConductionPath::hasDatabaseEntry() const { return lookup_ && HasDatabaseName(Composition); }

void TConductionPath::newSubPaths()
{
    // The two conductances in series give back the whole. With 0.02 kW/K and e 0.25, outer is
    // 0.02/0.75 ≈ 0.0267 and inner is 0.02/0.25 = 0.08; then 1/0.0267 + 1/0.08 = 37.5 + 12.5 = 50
    // = 1/0.02.
    outer_ = std::make_unique<TPath>(Name + "-o", conductivity_ / (1.0 - e_));
    inner_ = std::make_unique<TPath>(Name + "-i", conductivity_ / e_);
}

void TConductionPath::setSubConductances()
{
    // A path made by the protected constructor has no sub-paths until it is read.
    if (outer_)
        outer_->SetConductance(conductivity_ / (1.0 - e_));
    if (inner_)
        inner_->SetConductance(conductivity_ / e_);
}

bool TConductionPath::IsComplete() const { return a_ && b_ && mass_; }

void TConductionPath::RemoveFromNetwork(TSparseNet &net)
{
    // Only the sub-paths and the mass node are in the network. The conduction path itself is never
    // added by LinkNode.
    net.RemovePath(outer_.get());
    net.RemovePath(inner_.get());
    net.RemoveNode(mass_.get());
}

// The Cw and C read here are replaced below: C is recomputed from the face area and the Cw in
// force.
bool TConductionPath::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    if (!readCapacityPart(reader, context))
        return false;
    uo_ = reader.ReadFloat();
    e_ = reader.ReadFloat();
    faceArea_ = reader.ReadFloat();
    Composition = reader.ReadString();
    if (!reader.Ok())
        return false;
    // The database's figures supersede the stored ones; the stored conductance and
    // capacity follow from them.
    if (hasDatabaseEntry())
        lookup_(Composition, uo_, Cw, e_);
    // A share that is not a finite number stays as read, for the room's check to name it.
    if (std::isfinite(e_))
        e_ = ClampResistanceFraction(e_);
    conductivity_ = faceArea_ * 0.001 * uo_;
    c_ = faceArea_ * 0.001 * Cw;
    // Each read builds new sub-paths and drops any previous ones.
    newSubPaths();
    // The mass node comes last, as WriteToStream writes it last.
    return readMassNode(reader, context);
}

void TConductionPath::WriteToStream(TValueWriter &writer) const
{
    writeCapacityPart(writer);
    writer.WriteFloat(uo_);
    writer.WriteFloat(e_);
    writer.WriteFloat(faceArea_);
    writer.WriteString(Composition);
    // Requires a mass node, which both the constructor and ReadFromStream provide.
    mass_->WriteToStream(writer);
}

void TConductionPath::WriteToIni(TIniFile &ini) const
{
    writeCapacityIni(ini);
    ini.WriteFloat(Name, "Uo", uo_);
    ini.WriteFloat(Name, "e", e_);
    ini.WriteFloat(Name, "FaceArea", faceArea_);
    ini.WriteString(Name, "Composition", Composition);
    // The mass node's section has the path's name: its keys join the path's.
    mass_->WriteToIni(ini);
}

void TConductionPath::SetConductance(double value)
{
    conductivity_ = value;
    setSubConductances();
}

// End A wires the outer sub-path between A and the mass node; end B wires the inner sub-path
// between the mass node and B. Because the mass node always exists, a sub-path that is not yet in
// the network is added at once.
bool TConductionPath::LinkNode(TSparseNet &net, TNode *node, int end)
{
    if (!node || (end != 0 && end != 1))
        return false;
    if (end == 0) {
        if (a_)
            return false;
        a_ = node;
        wireElement(net, outer_.get(), a_, mass_.get(), node);
    } else {
        if (b_)
            return false;
        b_ = node;
        wireElement(net, inner_.get(), mass_.get(), b_, node);
    }
    return true;
}

// Unlike the base class, there is no fallback: a node that is neither end changes nothing.
void TConductionPath::UnlinkNodeFromPath(TSparseNet &net, TNode *node)
{
    if (!node)
        return;
    if (node == a_) {
        a_ = nullptr;
        net.UnlinkNode(outer_.get(), node);
    } else if (node == b_) {
        b_ = nullptr;
        net.UnlinkNode(inner_.get(), node);
    }
}

void TConductionPath::InnerFlow(TDailyProfile &out) const
{
    if (!b_)
        return;
    const double g = inner_->Conductivity();
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        out[h] = (b_->Temperature[h] - mass_->Temperature[h]) * g;
}

void TConductionPath::OuterFlow(TDailyProfile &out) const
{
    if (!a_)
        return;
    const double g = outer_->Conductivity();
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        out[h] = (a_->Temperature[h] - mass_->Temperature[h]) * g;
}

void TConductionPath::SetFaceArea(double area)
{
    faceArea_ = area;
    // one order of the product everywhere, so a path set by an editor and the same path
    // read back from its file have the same conductance to the last bit
    SetConductance(faceArea_ * 0.001 * uo_);
}

void TConductionPath::SetUo(double value)
{
    uo_ = value;
    SetConductance(faceArea_ * 0.001 * uo_);
}

// Changes only how the conductance is split between the sub-paths. The path's total conductance
// stays the same.
void TConductionPath::SetE(double value)
{
    e_ = ClampResistanceFraction(value);
    setSubConductances();
}

// ---- TWallPath -------------------------------------------------------------------------

TWallPath::TWallPath() : TConductionPath(&ReadComposition) {}

TWallPath::TWallPath(std::string name, double startTemperature, double e, double cw, double uo, double area,
                     std::string composition)
    : TConductionPath(&ReadComposition, std::move(name), startTemperature, e, cw, uo, area, std::move(composition))
{
}

// The lookup fills local copies, which are then applied through the setters so that the
// conductances and the mass node's capacity follow.
void TWallPath::RefreshFromComposition()
{
    if (!hasDatabaseEntry())
        return;
    double uo = uo_;
    double cw = Cw;
    double e = e_;
    lookup_(Composition, uo, cw, e);
    // e_ is stored before SetUo, because SetUo's sub-path update divides by the new share.
    e_ = ClampResistanceFraction(e);
    Cw = cw;
    SetUo(uo);
    // For example, an area of 10 m² with Cw 50 gives a capacity of 0.5 kWh/K.
    SetCapacity(faceArea_ * 0.001 * cw);
}

// ---- TSunlitWallPath -------------------------------------------------------------------

TSunlitWallPath::TSunlitWallPath() { solAir_ = nullptr; }

TSunlitWallPath::TSunlitWallPath(std::string name, int slope, int color, const TDailyProfile &insolation,
                                 double startTemperature, double e, double cw, double uo, double area,
                                 std::string composition)
    : TWallPath(std::move(name), startTemperature, e, cw, uo, area, std::move(composition)), Insolation(insolation),
      Color(color), Slope(slope)
{
    // The sol-air node shares the path's name and starts at 0 °C every hour.
    solAir_ = std::make_unique<TSpecNode>(Name, FillProfile(0.0), 0.0);
}

void TSunlitWallPath::RemoveFromNetwork(TSparseNet &net)
{
    // The base class removes the sub-paths and the mass node. The sol-air node is removed here as
    // well.
    TWallPath::RemoveFromNetwork(net);
    net.RemoveNode(solAir_.get());
}

// Order: the conduction fields and the mass node, then the insolation reference, Color, Slope and
// the sol-air node, matching WriteToStream.
bool TSunlitWallPath::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    if (!TWallPath::ReadFromStream(reader, context))
        return false;
    if (!ReadProfileRef(reader, context.Room.NamedProfiles, InsolationName, Insolation))
        return false;
    Color = reader.ReadInteger();
    Slope = reader.ReadInteger();
    if (!reader.Ok())
        return false;
    solAir_ = ReadInternalNode<TSpecNode>(reader, context, "TSpecNode", Name);
    return solAir_ != nullptr;
}

void TSunlitWallPath::WriteToStream(TValueWriter &writer) const
{
    TWallPath::WriteToStream(writer);
    WriteProfileRef(writer, InsolationName, Insolation);
    writer.WriteInteger(Color);
    writer.WriteInteger(Slope);
    solAir_->WriteToStream(writer);
}

void TSunlitWallPath::WriteToIni(TIniFile &ini) const
{
    TWallPath::WriteToIni(ini);
    WriteProfileRefIni(ini, Name, "Insolation", InsolationName, Insolation);
    ini.WriteInteger(Name, "Color", Color);
    ini.WriteInteger(Name, "Slope", Slope);
    solAir_->WriteToIni(ini);
}

bool TSunlitWallPath::UsesProfile(std::string_view name) const { return RefersToProfile(InsolationName, name); }

void TSunlitWallPath::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    if (RefersToProfile(InsolationName, name))
        Insolation = profile;
}

bool TSunlitWallPath::CanLinkAsA(const TNode *node) const
{
    return TWallPath::CanLinkAsA(node) && !dynamic_cast<const TVarNode *>(node);
}

bool TSunlitWallPath::LinkNode(TSparseNet &net, TNode *node, int end)
{
    // No network element is wired for end A. A only supplies the temperature that ComputeSolAir
    // reads.
    if (end == 0) {
        if (!node || a_)
            return false;
        a_ = node;
        return true;
    }
    return TWallPath::LinkNode(net, node, end);
}

void TSunlitWallPath::UnlinkNodeFromPath(TSparseNet &net, TNode *node)
{
    if (node && node == a_)
        a_ = nullptr; // end A has no network element
    else
        TWallPath::UnlinkNodeFromPath(net, node);
}

void TSunlitWallPath::OuterFlow(TDailyProfile &out) const
{
    // No test of A here: the outer flow is taken from the sol-air node, which exists once the path
    // is built or read.
    const double g = outer_->Conductivity();
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        out[h] = (solAir_->Temperature[h] - mass_->Temperature[h]) * g;
}

void TSunlitWallPath::ComputeSolAir()
{
    if (!a_)
        return;
    // In floating point: a colour or slope read from a damaged file cannot overflow.
    const double absorb = (static_cast<double>(Color) + 1.0) * 0.026;
    // For example, Color 1 with 500 W/m² gives 0.052 × 500 = 26 K above A. At A = 30 °C that is 56
    // °C; Slope 1 takes off 3.9 and gives 52.1 °C.
    const double tilt = static_cast<double>(Slope) * 3.9;
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        solAir_->Temperature[h] = absorb * Insolation[h] + a_->Temperature[h] - tilt;
}

// ---- TGlassPath ------------------------------------------------------------------------

TGlassPath::TGlassPath() : TConductionPath(&ReadGlassType) {}

TGlassPath::TGlassPath(std::string name, double startTemperature, double e, double uo,
                       const TDailyProfile &solarArea, double area, double sc, const TDailyProfile &shgf,
                       std::string glassType)
    : TConductionPath(&ReadGlassType, std::move(name), startTemperature, e, 0.0, uo, area, std::move(glassType)),
      SHGF(shgf), SC(sc), SolarArea(solarArea)
{
    // Runs after the base constructor has made the pane's mass node and set the face area, both of
    // which the gain needs.
    ComputeSolarGain();
}

bool TGlassPath::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    if (!TConductionPath::ReadFromStream(reader, context))
        return false;
    SC = reader.ReadFloat();
    if (!reader.Ok() || !ReadProfileRef(reader, context.Room.NamedProfiles, SHGFName, SHGF) ||
        !ReadProfileRef(reader, context.Room.NamedProfiles, SolarAreaName, SolarArea))
        return false;
    // The gain needs both profiles, so it is worked out only once both have been read.
    ComputeSolarGain();
    return true;
}

void TGlassPath::WriteToStream(TValueWriter &writer) const
{
    TConductionPath::WriteToStream(writer);
    writer.WriteFloat(SC);
    WriteProfileRef(writer, SHGFName, SHGF);
    WriteProfileRef(writer, SolarAreaName, SolarArea);
}

void TGlassPath::WriteToIni(TIniFile &ini) const
{
    TConductionPath::WriteToIni(ini);
    ini.WriteFloat(Name, "SC", SC);
    WriteProfileRefIni(ini, Name, "SHGF", SHGFName, SHGF);
    WriteProfileRefIni(ini, Name, "SolarArea", SolarAreaName, SolarArea);
}

bool TGlassPath::UsesProfile(std::string_view name) const
{
    return RefersToProfile(SHGFName, name) || RefersToProfile(SolarAreaName, name);
}

void TGlassPath::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    // Both names are tested before anything is assigned, so one named profile can feed SHGF and
    // SolarArea at once.
    const bool shgf = RefersToProfile(SHGFName, name);
    const bool area = RefersToProfile(SolarAreaName, name);
    if (shgf)
        SHGF = profile;
    if (area)
        SolarArea = profile;
    // The pane's gain is made from both: a named profile that changed reaches the next solve.
    if (shgf || area)
        ComputeSolarGain();
}

void TGlassPath::ComputeSolarGain()
{
    // Overwrites the pane's heating every hour. For example, SHGF 600, SC 0.8, area 2 m² and share
    // 0.5 give 600 × 0.001 × 0.8 × 2 × 0.5 = 0.48 kW.
    for (int h = 0; h < TDailyProfile::Hours; ++h)
        mass_->Heating[h] = SHGF[h] * 0.001 * SC * faceArea_ * SolarArea[h];
}

void TGlassPath::RefreshFromGlassType()
{
    if (!hasDatabaseEntry())
        return;
    double uo = uo_;
    double cw = 0.0;
    double e = e_;
    lookup_(Composition, uo, cw, e);
    // Glass keeps Cw and its capacity at zero whatever the lookup returns. SetUo recomputes the
    // conductance and the sub-paths.
    Cw = 0.0;
    SetUo(uo);
    SetCapacity(0.0);
}

// ---- TStoragePath ----------------------------------------------------------------------

TStoragePath::TStoragePath(std::string name, double v, double a, double cp, double ro, double h,
                           double startTemperature, double c, double conductance)
    : TCapacityPath(std::move(name), conductance), h(h), ro(ro), Cp(cp), A(a), V(v)
{
    // c_ is set before newMassNode so the mass node gets this capacity.
    c_ = c;
    newMassNode(startTemperature);
}

bool TStoragePath::IsComplete() const { return a_ && mass_; }

void TStoragePath::RemoveFromNetwork(TSparseNet &net)
{
    // Removing the mass node is expected to take the path with it.
    net.RemoveNode(mass_.get()); // takes the path with it
    net.RemovePath(this);        // in case the mass node was never wired
}

bool TStoragePath::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    if (!readCapacityPart(reader, context))
        return false;
    // Order: h, ro, Cp, A, V, then the mass node, as WriteToStream writes them.
    h = reader.ReadFloat();
    ro = reader.ReadFloat();
    Cp = reader.ReadFloat();
    A = reader.ReadFloat();
    V = reader.ReadFloat();
    return reader.Ok() && readMassNode(reader, context);
}

void TStoragePath::WriteToStream(TValueWriter &writer) const
{
    writeCapacityPart(writer);
    writer.WriteFloat(h);
    writer.WriteFloat(ro);
    writer.WriteFloat(Cp);
    writer.WriteFloat(A);
    writer.WriteFloat(V);
    mass_->WriteToStream(writer);
}

void TStoragePath::WriteToIni(TIniFile &ini) const
{
    writeCapacityIni(ini);
    ini.WriteFloat(Name, "h", h);
    ini.WriteFloat(Name, "ro", ro);
    ini.WriteFloat(Name, "Cp", Cp);
    ini.WriteFloat(Name, "A", A);
    ini.WriteFloat(Name, "V", V);
    mass_->WriteToIni(ini);
}

bool TStoragePath::IsOnlyAEnd(const TNode *) const { return false; }
bool TStoragePath::CanLinkAsB(const TNode *) const { return false; }

bool TStoragePath::LinkNode(TSparseNet &net, TNode *node, int end)
{
    if (!node || end != 0 || a_)
        return false;
    a_ = node;
    // The path itself is wired between A and the mass node, so in the network the mass node takes
    // the place of B, while b_ stays empty.
    wireElement(net, this, a_, mass_.get(), node);
    return true;
}

// b_ is never set on a storage path, so only end A can be cleared here.
void TStoragePath::UnlinkNodeFromPath(TSparseNet &net, TNode *node) { TCapacityPath::UnlinkNodeFromPath(net, node); }

// ---- TVentPath -------------------------------------------------------------------------

TVentPath::TVentPath(std::string name, const TDailyProfile &switchProfile, double airflow)
    : TPath(std::move(name), 0.0), Switch(switchProfile)
{
    SetAirflow(airflow);
}

void TVentPath::SetAirflow(double value)
{
    airflow_ = value;
    // The conductance stays 0: ventilation acts only through B's ventilation gain in
    // ComputeVentilation.
    conductivity_ = 0.0;
}

bool TVentPath::ReadFromStream(TValueReader &reader, TStreamContext &context)
{
    if (!readPathPart(reader, context))
        return false;
    SetAirflow(reader.ReadFloat());
    if (!reader.Ok())
        return false;
    if (context.Legacy) {
        // Older files kept the source's humidity with the ventilation: the source becomes
        // an air node and takes it.
        if (a_ && !dynamic_cast<TAirNode *>(a_)) {
            TNode *old = a_;
            if (TAirNode *air = context.Room.ConvertToAirNode(old)) {
                a_ = air;
                // When B was the same node, it is redirected too, so both ends point at the node
                // that now stands in the room.
                if (b_ == old)
                    b_ = air;
            }
        }
        std::string name;
        TDailyProfile rh;
        // The humidity reference is read even when A did not become an air node, so that the
        // stream stays in step for the Switch reference that follows.
        if (!ReadProfileRef(reader, context.Room.NamedProfiles, name, rh))
            return false;
        if (auto *air = dynamic_cast<TAirNode *>(a_)) {
            air->HumidityName = name;
            air->RH = rh;
        }
    }
    if (!ReadProfileRef(reader, context.Room.NamedProfiles, SwitchName, Switch))
        return false;
    // Without a room node there is no inside set point, so the ventilation gain is left uncomputed
    // until a later call.
    if (context.Room.RoomNode)
        ComputeVentilation(context.Room.Pressure, *context.Room.RoomNode);
    return true;
}

void TVentPath::WriteToStream(TValueWriter &writer) const
{
    writePathPart(writer);
    writer.WriteFloat(airflow_);
    // No humidity reference is written, so a saved file is read back without the legacy branch.
    WriteProfileRef(writer, SwitchName, Switch);
}

void TVentPath::WriteToIni(TIniFile &ini) const
{
    writePathIni(ini);
    ini.WriteFloat(Name, "Airflow", airflow_);
    WriteProfileRefIni(ini, Name, "Switch", SwitchName, Switch);
}

bool TVentPath::UsesProfile(std::string_view name) const { return RefersToProfile(SwitchName, name); }

void TVentPath::ApplyNamedProfile(std::string_view name, const TDailyProfile &profile)
{
    if (RefersToProfile(SwitchName, name))
        Switch = profile;
}

bool TVentPath::CanLinkAsA(const TNode *node) const
{
    // ComputeVentilation reads the source's RH, which only an air node has.
    return TPath::CanLinkAsA(node) && dynamic_cast<const TAirNode *>(node);
}

void TVentPath::ComputeVentilation(double pressure, const TRoomNode &roomNode)
{
    const auto *source = dynamic_cast<const TAirNode *>(a_);
    if (!source || !b_)
        return;
    const double insideRH = roomNode.SetPoint.RelHumidity;
    // Large airflows relax more slowly, so that the gain settles with the room temperature.
    const double damping = airflow_ > 1.0 ? airflow_ : 1.0;
    for (int h = 0; h < TDailyProfile::Hours; ++h) {
        // The source's RH is scaled by 0.01 from percent. The set point's relative humidity is
        // passed as it stands.
        const TEnthalpyDensity outside = EnthalpyAndDensity(pressure, source->Temperature[h], source->RH[h] * 0.01);
        const TEnthalpyDensity inside = EnthalpyAndDensity(pressure, b_->Temperature[h], insideRH);
        // For example, Switch 1, inside density 1.2, airflow 0.1 and an enthalpy difference of 10
        // give 1.2 × 0.1 × 10 = 1.2 kW.
        VentLoad[h] = Switch[h] * inside.Density * airflow_ * (outside.Enthalpy - inside.Enthalpy);
        // Each call moves B's gain 0.1618/damping of the way toward VentLoad. From 0 toward 1.2 kW
        // at airflow 0.1 (damping 1), it reaches about 0.194 kW; at airflow 2 it reaches about
        // 0.097 kW. Repeated solves converge on VentLoad.
        b_->Ventilation[h] += (VentLoad[h] - b_->Ventilation[h]) * 0.1618 / damping;
    }
}

// ---- kinds and the virtual constructor -------------------------------------------------

TPathKind PathKind(const TPath &path)
{
    // The order matters: TSunlitWallPath derives from TWallPath, so testing for a wall first would
    // report a sunlit wall as Wall.
    if (dynamic_cast<const TStoragePath *>(&path))
        return TPathKind::Storage;
    if (dynamic_cast<const TSunlitWallPath *>(&path))
        return TPathKind::SunlitWall;
    if (dynamic_cast<const TWallPath *>(&path))
        return TPathKind::Wall;
    if (dynamic_cast<const TGlassPath *>(&path))
        return TPathKind::Glass;
    if (dynamic_cast<const TVentPath *>(&path))
        return TPathKind::Ventilation;
    // Any other class, such as a plain TPath or a TConductionPath, is reported as Wall.
    return TPathKind::Wall;
}

std::string_view PathKindName(TPathKind kind)
{
    static constexpr std::string_view names[] = {"Storage", "Wall", "Sunlit Wall", "Glass", "Ventilation"};
    // The names are indexed by the enum's values, 0 to 4, so their order must follow the enum.
    return names[static_cast<int>(kind)];
}

std::unique_ptr<TPath> CreatePathOfClass(std::string_view className)
{
    // Uses new because the default constructors are protected and only this friend function can
    // reach them; std::make_unique could not.
    if (SameProfileName(className, "TWallPath"))
        return std::unique_ptr<TPath>(new TWallPath());
    if (SameProfileName(className, "TSunlitWallPath"))
        return std::unique_ptr<TPath>(new TSunlitWallPath());
    if (SameProfileName(className, "TStoragePath"))
        return std::unique_ptr<TPath>(new TStoragePath());
    if (SameProfileName(className, "TGlassPath"))
        return std::unique_ptr<TPath>(new TGlassPath());
    if (SameProfileName(className, "TVentPath"))
        return std::unique_ptr<TPath>(new TVentPath());
    // TPath, TCapacityPath and TConductionPath have no entry here and give none.
    return nullptr;
}

std::unique_ptr<TPath> CreatePathFromStream(std::string_view className, TValueReader &reader,
                                            TStreamContext &context)
{
    return ReadCreatedFromStream(CreatePathOfClass(className), "path", className, reader, context);
}
