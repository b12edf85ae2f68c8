#pragma once
// The paths of the room's thermal network: heat-flow links between two nodes.
//
//   TPath            a plain conductance between A and B
//   TCapacityPath    adds an internal mass node (owned)
//   TConductionPath  an element of given face area: OuterPath (A to mass node) and
//                    InnerPath (mass node to B) around the mass node
//   TWallPath        opaque element; Uo, Cw and e come from the wall composition file
//   TSunlitWallPath  a wall whose outer face sees the sol-air temperature of its own node
//   TGlassPath       glazing; its pane node absorbs the solar gain
//   TStoragePath     the room's contents: a mass node joined to A
//   TVentPath        ventilation: an enthalpy gain delivered into B, no conductance
//
// End A is the outer or source side, end B the inner or receiving side. The room builds
// paths and wires them into its network; LinkNode and UnlinkNodeFromPath keep the wiring
// when an editor changes an end later.
//
// Units: conductance kW/K, capacity kWh/K, area m², U-value W/(m²·K), capacity per area
// Wh/(m²·K), temperature °C, heat kW, airflow m³/s.
#include <memory>
#include <string>
#include <string_view>

#include "engine/DailyProfile.h"
#include "engine/Node.h"

class TSparseNet;

class TPath {
public:
    TPath(std::string name, double conductance);
    virtual ~TPath() = default;
    TPath(const TPath &) = delete;
    TPath &operator=(const TPath &) = delete;

    // The class name written before the path in files.
    virtual const char *ClassName() const { return "TPath"; }

    // Virtual operations, in this order in every path class.
    // 1. Both ends and every internal node present.
    virtual bool IsComplete() const;
    // 2. Takes the path and its internal parts out of the network.
    virtual void RemoveFromNetwork(TSparseNet &net);
    // 3. Reads the path's fields after its class name; false on any failure. End names are
    // looked up among the room's network nodes (exact name); an unknown name leaves the
    // end empty.
    virtual bool ReadFromStream(TValueReader &reader, TStreamContext &context);
    // 4. Writes the class name and the path's fields.
    virtual void WriteToStream(TValueWriter &writer) const;
    // 5. Writes the path's section (named Name) of the INI export.
    virtual void WriteToIni(TIniFile &ini) const;
    // 6, 7. Named-profile references (names without regard to case).
    virtual bool UsesProfile(std::string_view name) const;
    virtual void ApplyNamedProfile(std::string_view name, const TDailyProfile &profile);
    // 8. Sets the conductance (kW/K); conduction paths also set their two sub-paths.
    virtual void SetConductance(double value);
    // 9. B is empty and node is the A end.
    virtual bool IsOnlyAEnd(const TNode *node) const;
    // 10. B is empty and node is not the A end.
    virtual bool CanLinkAsB(const TNode *node) const;
    // 11. A is empty and node is not the B end.
    virtual bool CanLinkAsA(const TNode *node) const;
    // 12. Links node as end 0 (A) or 1 (B) and wires it into the network. False, changing
    // nothing, for any other end, a missing node or an end that is already set.
    virtual bool LinkNode(TSparseNet &net, TNode *node, int end);
    // 13. Clears the end that is node (A first) and detaches it in the network.
    virtual void UnlinkNodeFromPath(TSparseNet &net, TNode *node);

    TNode *ANode() const { return a_; }
    TNode *BNode() const { return b_; }
    // Sets both ends without wiring: only for a path that is not yet in a network (the
    // room wires it when it adds the path).
    void SetEnds(TNode *a, TNode *b)
    {
        a_ = a;
        b_ = b;
    }
    double Conductivity() const { return conductivity_; } // kW/K

    std::string Name; // unique among the room's paths; the INI section
    TGridPos GridPos;

protected:
    TPath() = default;
    // Links or relinks `element` (this path or a sub-path) between ends a and b after the
    // end `node` was set.
    static void wireElement(TSparseNet &net, TPath *element, TNode *a, TNode *b, TNode *node);
    bool readPathPart(TValueReader &reader, TStreamContext &context);
    void writePathPart(TValueWriter &writer) const;
    void writePathIni(TIniFile &ini) const;

    double conductivity_ = 0.0;
    TNode *a_ = nullptr;
    TNode *b_ = nullptr;

    friend std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
};

class TCapacityPath : public TPath {
public:
    TVarNode *MassNode() const { return mass_.get(); }
    double C() const { return c_; } // kWh/K
    // C and the mass node's capacity.
    void SetCapacity(double value);

    double Cw = 0.0; // Wh/(m²·K), capacity per face area

protected:
    TCapacityPath() = default;
    TCapacityPath(std::string name, double conductance) : TPath(std::move(name), conductance) {}
    // The mass node: its class name ("TVarNode", any case) and its stream form.
    bool readMassNode(TValueReader &reader, TStreamContext &context);
    bool readCapacityPart(TValueReader &reader, TStreamContext &context);
    void writeCapacityPart(TValueWriter &writer) const;
    void writeCapacityIni(TIniFile &ini) const;
    void newMassNode(double startTemperature);

    std::unique_ptr<TVarNode> mass_;
    double c_ = 0.0;
};

// Looks up an element's Uo, Cw and e by name (ReadComposition or ReadGlassType).
using TElementLookup = bool (*)(const std::string &name, double &uo, double &cw, double &e);

class TConductionPath : public TCapacityPath {
public:
    bool IsComplete() const override;
    void RemoveFromNetwork(TSparseNet &net) override;
    bool ReadFromStream(TValueReader &reader, TStreamContext &context) override;
    void WriteToStream(TValueWriter &writer) const override;
    void WriteToIni(TIniFile &ini) const override;
    void SetConductance(double value) override;
    bool LinkNode(TSparseNet &net, TNode *node, int end) override;
    void UnlinkNodeFromPath(TSparseNet &net, TNode *node) override;
    // 14. out[h] = (B - mass node) temperature x InnerPath conductance; out unchanged
    // when B is not linked.
    virtual void InnerFlow(TDailyProfile &out) const;
    // 15. out[h] = (A - mass node) temperature x OuterPath conductance; out unchanged when
    // A is not linked.
    virtual void OuterFlow(TDailyProfile &out) const;

    TPath *OuterPath() const { return outer_.get(); }
    TPath *InnerPath() const { return inner_.get(); }
    double FaceArea() const { return faceArea_; } // m²
    double Uo() const { return uo_; }             // W/(m²·K)
    // The share of the element's resistance between the mass node and the inner side,
    // held within 0.01..0.99 (the sub-paths divide by e and by 1 - e).
    double e() const { return e_; }

    // FaceArea, then the conductance FaceArea x Uo x 0.001.
    void SetFaceArea(double area);
    // Uo, then the conductance Uo x 0.001 x FaceArea.
    void SetUo(double value);
    // e (held within its bounds), then the sub-path conductances.
    void SetE(double value);
    std::string Composition = "None"; // composition or glass type; "None" when without one
    // Named in its database: Uo, Cw and e (and so the mass node's capacity) are read from it
    // again before every solve.
    bool HasDatabaseEntry() const { return hasDatabaseEntry(); }

protected:
    TConductionPath(TElementLookup lookup) : lookup_(lookup) {}
    // The construction shared by walls and glass: properties from the database entry
    // named (when named), conductances, sub-paths and the mass node.
    TConductionPath(TElementLookup lookup, std::string name, double startTemperature, double e, double cw, double uo,
                    double area, std::string composition);
    bool hasDatabaseEntry() const;
    void newSubPaths();
    void setSubConductances();

    TElementLookup lookup_ = nullptr;
    std::unique_ptr<TPath> outer_;
    std::unique_ptr<TPath> inner_;
    double faceArea_ = 0.0;
    double uo_ = 0.0;
    double e_ = 0.5;
};

class TWallPath : public TConductionPath {
public:
    // Uo, Cw and e come from the composition named when it is in the composition file
    // (a missing one shows its message and keeps the given values); an empty name gives
    // Composition "None".
    TWallPath(std::string name, double startTemperature, double e, double cw, double uo, double area,
              std::string composition);
    const char *ClassName() const override { return "TWallPath"; }
    // Re-reads Uo, Cw and e from the composition file (a wall without a composition keeps
    // its values); conductances, C and the mass node's capacity follow.
    void RefreshFromComposition();

protected:
    TWallPath();
    friend std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
};

class TSunlitWallPath : public TWallPath {
public:
    // slope 0 vertical, 1 horizontal; color 0 light, 1 dark; insolation W/m².
    TSunlitWallPath(std::string name, int slope, int color, const TDailyProfile &insolation, double startTemperature,
                    double e, double cw, double uo, double area, std::string composition);
    const char *ClassName() const override { return "TSunlitWallPath"; }
    void RemoveFromNetwork(TSparseNet &net) override;
    bool ReadFromStream(TValueReader &reader, TStreamContext &context) override;
    void WriteToStream(TValueWriter &writer) const override;
    void WriteToIni(TIniFile &ini) const override;
    bool UsesProfile(std::string_view name) const override;
    void ApplyNamedProfile(std::string_view name, const TDailyProfile &profile) override;
    // Also refuses a solved node (a TVarNode or TRoomNode).
    bool CanLinkAsA(const TNode *node) const override;
    // End A only sets ANode (it feeds the sol-air temperature and is not wired).
    bool LinkNode(TSparseNet &net, TNode *node, int end) override;
    void UnlinkNodeFromPath(TSparseNet &net, TNode *node) override;
    // Uses the sol-air node in place of A.
    void OuterFlow(TDailyProfile &out) const override;

    // SolAirNode temperature = (Color + 1) x 0.026 x Insolation + A temperature - Slope x
    // 3.9, every hour; nothing when A is not linked.
    void ComputeSolAir();
    TSpecNode *SolAirNode() const { return solAir_.get(); }

    TDailyProfile Insolation; // W/m²
    std::string InsolationName;
    std::int32_t Color = 0; // 0 light, 1 dark
    std::int32_t Slope = 0; // 0 vertical, 1 horizontal

protected:
    TSunlitWallPath();
    friend std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
    std::unique_ptr<TSpecNode> solAir_;
};

class TGlassPath : public TConductionPath {
public:
    // As a wall with Cw 0, its Uo from the glass type named (and e 0.5); then the solar
    // gain of the pane. solarArea is the sunlit share 0..1, shgf in W/m².
    TGlassPath(std::string name, double startTemperature, double e, double uo, const TDailyProfile &solarArea,
               double area, double sc, const TDailyProfile &shgf, std::string glassType);
    const char *ClassName() const override { return "TGlassPath"; }
    bool ReadFromStream(TValueReader &reader, TStreamContext &context) override;
    void WriteToStream(TValueWriter &writer) const override;
    void WriteToIni(TIniFile &ini) const override;
    bool UsesProfile(std::string_view name) const override;
    void ApplyNamedProfile(std::string_view name, const TDailyProfile &profile) override;

    // Pane node Heating[h] = SHGF[h] x 0.001 x SC x FaceArea x SolarArea[h] (kW).
    void ComputeSolarGain();
    // Re-reads Uo from the glass file (a glass without a type keeps it); the conductances
    // follow and the capacity is 0.
    void RefreshFromGlassType();

    TDailyProfile SHGF; // W/m²
    std::string SHGFName;
    double SC = 1.0; // shading coefficient
    TDailyProfile SolarArea; // sunlit share 0..1
    std::string SolarAreaName;

protected:
    TGlassPath();
    friend std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
};

class TStoragePath : public TCapacityPath {
public:
    // The caller works out c (kWh/K) and the conductance (kW/K) from the other figures.
    TStoragePath(std::string name, double v, double a, double cp, double ro, double h, double startTemperature,
                 double c, double conductance);
    const char *ClassName() const override { return "TStoragePath"; }
    bool IsComplete() const override; // A and the mass node
    void RemoveFromNetwork(TSparseNet &net) override;
    bool ReadFromStream(TValueReader &reader, TStreamContext &context) override;
    void WriteToStream(TValueWriter &writer) const override;
    void WriteToIni(TIniFile &ini) const override;
    bool IsOnlyAEnd(const TNode *node) const override; // always false
    bool CanLinkAsB(const TNode *node) const override; // always false
    // End A only, wired between A and the mass node.
    bool LinkNode(TSparseNet &net, TNode *node, int end) override;
    void UnlinkNodeFromPath(TSparseNet &net, TNode *node) override;

    double h = 0.0;  // surface coefficient, W/(m²·K)
    double ro = 0.0; // density, kg/m³
    double Cp = 0.0; // specific heat, kJ/(kg·K)
    double A = 0.0;  // surface area, m²
    double V = 0.0;  // volume, m³

protected:
    TStoragePath() = default;
    friend std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
};

class TVentPath : public TPath {
public:
    // switchProfile: 1 on, 0 off per hour; airflow m³/s.
    TVentPath(std::string name, const TDailyProfile &switchProfile, double airflow);
    const char *ClassName() const override { return "TVentPath"; }
    // Reads Airflow and Switch (in a 2.0.0.0 file A is first made an air node and its
    // humidity reference read), then computes the ventilation.
    bool ReadFromStream(TValueReader &reader, TStreamContext &context) override;
    void WriteToStream(TValueWriter &writer) const override;
    void WriteToIni(TIniFile &ini) const override;
    bool UsesProfile(std::string_view name) const override;
    void ApplyNamedProfile(std::string_view name, const TDailyProfile &profile) override;
    // Also refuses any node that is not an air node.
    bool CanLinkAsA(const TNode *node) const override;

    // Airflow, with the conductance kept at 0.
    void SetAirflow(double value);
    double Airflow() const { return airflow_; } // m³/s

    // VentLoad and the relaxed ventilation gain of B, hour by hour, from the outside state
    // of A (an air node: temperature and RH) and the inside state at B's temperature with
    // the room set point's relative humidity, at `pressure` (kPa). Nothing unless both ends
    // are linked and A is an air node.
    void ComputeVentilation(double pressure, const TRoomNode &roomNode);

    TDailyProfile VentLoad; // kW, the last computed ventilation gain
    TDailyProfile Switch;   // factor 0..1
    std::string SwitchName;

protected:
    TVentPath() = default;
    friend std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
    double airflow_ = 0.0;
};

// Path kinds as the editors and the graphic see them.
enum class TPathKind { Storage = 0, Wall = 1, SunlitWall = 2, Glass = 3, Ventilation = 4 };
// Tested in the order storage, sunlit wall, wall, glass, ventilation; any other is Wall.
TPathKind PathKind(const TPath &path);
// "Storage", "Wall", "Sunlit Wall", "Glass", "Ventilation".
std::string_view PathKindName(TPathKind kind);

// An empty path of the class named (without regard to case: "TWallPath",
// "TSunlitWallPath", "TStoragePath", "TGlassPath", "TVentPath"); none for any other name.
std::unique_ptr<TPath> CreatePathOfClass(std::string_view className);
// Reads a path whose class name has been read already; none when the class is unknown or
// the read fails (the reader then reports the failure). The path is not yet wired.
std::unique_ptr<TPath> CreatePathFromStream(std::string_view className, TValueReader &reader,
                                            TStreamContext &context);
