#include "engine/Path.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "construction/Composition.h"
#include "engine/Room.h"
#include "engine/SparseNet.h"
#include "engine/ValueStream.h"
#include "services/IniFile.h"
#include "services/Messages.h"

namespace {

const TDailyProfile Zero = FillProfile(0.0);

TDailyProfile Ramp(double start, double step)
{
    TDailyProfile p;
    for (int h = 0; h < 24; ++h)
        p[h] = start + step * h;
    return p;
}

// Three kinds of end node, owned by the test.
struct Ends {
    TAirNode outside{"Outside", FillProfile(50.0), FillProfile(30.0), 0.0};
    TSpecNode zone{"Zone", FillProfile(23.0), 0.0};
    TVarNode mass{"Mass", Zero, Zero, 0.5};
    TRoomNode room{"Room", 0.5, 22.5, 101.325, Zero, Zero, 0.01};
};

} // namespace

TEST(Path, WallSplitsItsConductanceAroundTheMassNode)
{
    TCapturingSink sink;
    const TWallPath wall("W", 25.0, 0.25, 10.0, 2.0, 10.0, "");
    EXPECT_EQ(wall.Composition, "None");
    EXPECT_TRUE(sink.messages.empty()) << "a wall without a composition looks nothing up";
    EXPECT_DOUBLE_EQ(wall.Conductivity(), 0.02);
    EXPECT_DOUBLE_EQ(wall.OuterPath()->Conductivity(), 0.02 / 0.75);
    EXPECT_DOUBLE_EQ(wall.InnerPath()->Conductivity(), 0.08);
    const double series = 1.0 / (1.0 / wall.OuterPath()->Conductivity() + 1.0 / wall.InnerPath()->Conductivity());
    EXPECT_NEAR(series, 0.02, 1e-15);
    EXPECT_EQ(wall.OuterPath()->Name, "W-o");
    EXPECT_EQ(wall.InnerPath()->Name, "W-i");
    EXPECT_DOUBLE_EQ(wall.C(), 0.1);
    ASSERT_TRUE(wall.MassNode());
    EXPECT_EQ(wall.MassNode()->Name, "W");
    EXPECT_DOUBLE_EQ(wall.MassNode()->Capacity, 0.1);
    EXPECT_EQ(wall.MassNode()->Temperature, FillProfile(25.0));
    EXPECT_EQ(wall.MassNode()->CalcType, ctCapacitive);
}

TEST(Path, ConductionSettersKeepTheSubPathsInStep)
{
    TWallPath wall("W", 25.0, 0.25, 10.0, 2.0, 10.0, "");
    wall.SetFaceArea(20.0);
    EXPECT_DOUBLE_EQ(wall.Conductivity(), 0.04);
    EXPECT_DOUBLE_EQ(wall.InnerPath()->Conductivity(), 0.16);
    wall.SetUo(1.0);
    EXPECT_DOUBLE_EQ(wall.Conductivity(), 0.02);
    EXPECT_DOUBLE_EQ(wall.OuterPath()->Conductivity(), 0.02 / 0.75);
    wall.SetE(0.5);
    EXPECT_DOUBLE_EQ(wall.InnerPath()->Conductivity(), 0.04);
    wall.SetCapacity(0.7);
    EXPECT_DOUBLE_EQ(wall.C(), 0.7);
    EXPECT_DOUBLE_EQ(wall.MassNode()->Capacity, 0.7);
}

TEST(Path, ResistanceFractionIsHeldAwayFromZeroAndOne)
{
    struct Case {
        double e, held;
    } cases[] = {{0.0, 0.01}, {1.0, 0.99}, {-3.0, 0.01}, {7.0, 0.99}, {NAN, 0.5}, {0.3, 0.3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.e);
        TWallPath wall("W", 25.0, c.e, 10.0, 2.0, 10.0, "");
        EXPECT_DOUBLE_EQ(wall.e(), c.held);
        EXPECT_TRUE(std::isfinite(wall.OuterPath()->Conductivity()));
        EXPECT_TRUE(std::isfinite(wall.InnerPath()->Conductivity()));
        wall.SetE(c.e);
        EXPECT_DOUBLE_EQ(wall.e(), c.held);
        EXPECT_TRUE(std::isfinite(wall.InnerPath()->Conductivity()));
    }
}

TEST(Path, MissingCompositionShowsItsMessageAndKeepsTheValues)
{
    TCapturingSink sink;
    const TWallPath wall("W", 25.0, 0.4, 30.0, 1.2, 5.0, "No such composition");
    ASSERT_EQ(sink.texts().size(), 1u);
    EXPECT_EQ(sink.texts()[0], MissingCompositionMessage("No such composition"));
    EXPECT_EQ(sink.texts()[0].rfind("No such composition does not exist in the composition file...", 0), 0u);
    EXPECT_DOUBLE_EQ(wall.Uo(), 1.2);
    EXPECT_DOUBLE_EQ(wall.Cw, 30.0);
    EXPECT_DOUBLE_EQ(wall.e(), 0.4);
    EXPECT_EQ(wall.Composition, "No such composition");
}

TEST(Path, SolAirOfADarkRoof)
{
    Ends ends;
    TSunlitWallPath wall("Roof", 1, 1, FillProfile(600.0), 25.0, 0.5, 10.0, 1.5, 10.0, "");
    TSparseNet net;
    ASSERT_TRUE(wall.LinkNode(net, &ends.outside, 0));
    wall.ComputeSolAir();
    for (int h = 0; h < 24; ++h)
        EXPECT_NEAR(wall.SolAirNode()->Temperature[h], 57.3, 1e-9);
    EXPECT_FALSE(net.HasNode(&ends.outside)) << "A only feeds the sol-air temperature";

    // A light vertical wall: 0.026 x insolation above the outside air.
    wall.Color = 0;
    wall.Slope = 0;
    wall.ComputeSolAir();
    EXPECT_NEAR(wall.SolAirNode()->Temperature[0], 30.0 + 15.6, 1e-9);
}

TEST(Path, GlassPutsItsSolarGainIntoThePane)
{
    TDailyProfile shgf = Zero;
    shgf[12] = 350.0;
    TGlassPath glass("G", 25.0, 0.5, 6.0, FillProfile(1.0), 2.0, 0.5, shgf, "");
    EXPECT_NEAR(glass.MassNode()->Heating[12], 0.35, 1e-12);
    EXPECT_DOUBLE_EQ(glass.MassNode()->Heating[11], 0.0);
    EXPECT_DOUBLE_EQ(glass.C(), 0.0);
    EXPECT_DOUBLE_EQ(glass.Cw, 0.0);
    glass.SolarArea[12] = 0.5;
    glass.ComputeSolarGain();
    EXPECT_NEAR(glass.MassNode()->Heating[12], 0.175, 1e-12);
}

TEST(Path, LinkingRules)
{
    Ends ends;
    TSunlitWallPath sunlit("S", 0, 0, Zero, 25.0, 0.5, 10.0, 1.5, 10.0, "");
    EXPECT_FALSE(sunlit.CanLinkAsA(&ends.room));
    EXPECT_FALSE(sunlit.CanLinkAsA(&ends.mass));
    EXPECT_TRUE(sunlit.CanLinkAsA(&ends.outside));
    EXPECT_TRUE(sunlit.CanLinkAsA(&ends.zone));
    EXPECT_FALSE(sunlit.CanLinkAsA(nullptr));

    TVentPath vent("V", FillProfile(1.0), 0.1);
    EXPECT_TRUE(vent.CanLinkAsA(&ends.outside));
    EXPECT_FALSE(vent.CanLinkAsA(&ends.zone));
    EXPECT_FALSE(vent.CanLinkAsA(&ends.room));
    EXPECT_FALSE(vent.CanLinkAsA(&ends.mass));

    TWallPath wall("W", 25.0, 0.5, 10.0, 1.5, 10.0, "");
    TSparseNet net;
    EXPECT_TRUE(wall.CanLinkAsB(&ends.room));
    ASSERT_TRUE(wall.LinkNode(net, &ends.room, 1));
    EXPECT_FALSE(wall.CanLinkAsA(&ends.room)) << "not the B end again";
    EXPECT_TRUE(wall.CanLinkAsA(&ends.zone));
    EXPECT_FALSE(wall.CanLinkAsB(&ends.zone)) << "B is set";
    EXPECT_FALSE(wall.IsOnlyAEnd(&ends.zone));
    EXPECT_FALSE(wall.LinkNode(net, &ends.zone, 1)) << "B is already set";
    EXPECT_EQ(wall.BNode(), &ends.room);
    EXPECT_FALSE(wall.LinkNode(net, &ends.zone, 2));
    EXPECT_EQ(wall.ANode(), nullptr);

    TStoragePath storage("C", 0.5, 14.4, 2.5, 800, 10, 23.5, 0.32, 0.144);
    EXPECT_FALSE(storage.CanLinkAsB(&ends.room));
    EXPECT_FALSE(storage.LinkNode(net, &ends.room, 1));
    ASSERT_TRUE(storage.LinkNode(net, &ends.room, 0));
    EXPECT_FALSE(storage.IsOnlyAEnd(&ends.room));
    EXPECT_TRUE(storage.IsComplete());

    TPath plain("P", 0.1);
    ASSERT_TRUE(plain.LinkNode(net, &ends.zone, 0));
    EXPECT_TRUE(plain.IsOnlyAEnd(&ends.zone));
    EXPECT_FALSE(plain.IsOnlyAEnd(&ends.room));
}

TEST(Path, LinkAndUnlinkKeepTheNetworkWiring)
{
    Ends ends;
    TSparseNet net;
    TWallPath wall("W", 25.0, 0.5, 10.0, 1.5, 10.0, "");
    ASSERT_TRUE(wall.LinkNode(net, &ends.zone, 0));
    EXPECT_EQ(net.OtherNode(&ends.zone, wall.OuterPath()), wall.MassNode());
    EXPECT_FALSE(net.HasPath(wall.InnerPath()));
    EXPECT_FALSE(wall.IsComplete());
    ASSERT_TRUE(wall.LinkNode(net, &ends.room, 1));
    EXPECT_EQ(net.OtherNode(wall.MassNode(), wall.InnerPath()), &ends.room);
    EXPECT_TRUE(wall.IsComplete());

    // Replace A: the outer sub-path stays registered and is relinked.
    wall.UnlinkNodeFromPath(net, &ends.zone);
    EXPECT_EQ(wall.ANode(), nullptr);
    EXPECT_EQ(net.OtherNode(wall.MassNode(), wall.OuterPath()), nullptr);
    ASSERT_TRUE(wall.LinkNode(net, &ends.outside, 0));
    EXPECT_EQ(net.OtherNode(wall.MassNode(), wall.OuterPath()), &ends.outside);
    EXPECT_EQ(net.OtherNode(&ends.outside, wall.OuterPath()), wall.MassNode());
    wall.UnlinkNodeFromPath(net, &ends.zone); // not an end: nothing
    EXPECT_EQ(wall.ANode(), &ends.outside);

    // A ventilation path is wired once both ends are set, then relinked.
    TVentPath vent("V", FillProfile(1.0), 0.1);
    ASSERT_TRUE(vent.LinkNode(net, &ends.outside, 0));
    EXPECT_FALSE(net.HasPath(&vent));
    ASSERT_TRUE(vent.LinkNode(net, &ends.room, 1));
    EXPECT_EQ(net.OtherNode(&ends.outside, &vent), &ends.room);
    vent.UnlinkNodeFromPath(net, &ends.room);
    EXPECT_EQ(net.OtherNode(&ends.outside, &vent), nullptr);
    ASSERT_TRUE(vent.LinkNode(net, &ends.mass, 1));
    EXPECT_EQ(net.OtherNode(&ends.outside, &vent), &ends.mass);
    EXPECT_EQ(net.OtherNode(&ends.mass, &vent), &ends.outside);

    // The sunlit wall's A has no network element.
    TSunlitWallPath sunlit("S", 0, 0, Zero, 25.0, 0.5, 10.0, 1.5, 10.0, "");
    ASSERT_TRUE(sunlit.LinkNode(net, &ends.outside, 0));
    EXPECT_FALSE(sunlit.LinkNode(net, &ends.zone, 0));
    sunlit.UnlinkNodeFromPath(net, &ends.outside);
    EXPECT_EQ(sunlit.ANode(), nullptr);

    wall.RemoveFromNetwork(net);
    vent.RemoveFromNetwork(net);
    EXPECT_FALSE(net.HasPath(wall.OuterPath()));
    EXPECT_FALSE(net.HasPath(wall.InnerPath()));
    EXPECT_FALSE(net.HasNode(wall.MassNode()));
    EXPECT_EQ(net.Paths().Count(), 0);
}

TEST(Path, HeatFlowsThroughTheFaces)
{
    Ends ends;
    TSparseNet net;
    TWallPath wall("W", 25.0, 0.25, 10.0, 2.0, 10.0, "");
    TDailyProfile inner = FillProfile(-99.0);
    TDailyProfile outer = FillProfile(-99.0);
    wall.InnerFlow(inner);
    wall.OuterFlow(outer);
    EXPECT_EQ(inner, FillProfile(-99.0)) << "no B: left as it was";
    EXPECT_EQ(outer, FillProfile(-99.0));
    wall.LinkNode(net, &ends.zone, 0); // 23 °C
    wall.LinkNode(net, &ends.room, 1); // 22.5 °C
    wall.InnerFlow(inner);
    wall.OuterFlow(outer);
    EXPECT_NEAR(inner[5], (22.5 - 25.0) * 0.08, 1e-12);
    EXPECT_NEAR(outer[5], (23.0 - 25.0) * 0.02 / 0.75, 1e-12);

    TSunlitWallPath sunlit("S", 0, 0, FillProfile(100.0), 25.0, 0.5, 10.0, 2.0, 10.0, "");
    TDailyProfile solAirFlow = Zero;
    sunlit.LinkNode(net, &ends.outside, 0); // 30 °C
    sunlit.ComputeSolAir();                 // 32.6 °C
    sunlit.OuterFlow(solAirFlow);
    EXPECT_NEAR(solAirFlow[0], (32.6 - 25.0) * 0.04, 1e-12);
}

TEST(Path, VentilationRelaxesTowardItsLoad)
{
    Ends ends;
    ends.outside.Temperature = Ramp(20, 0.5);
    ends.outside.RH = FillProfile(60.0);
    ends.mass.Temperature = FillProfile(24.0);
    TSparseNet net;
    const double rhIn = ends.room.SetPoint.RelHumidity;

    struct Case {
        double airflow, relax;
    } cases[] = {{2.0, 0.1618 / 2.0}, {0.5, 0.1618}, {1.0, 0.1618}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.airflow);
        TVentPath vent("V", FillProfile(1.0), c.airflow);
        vent.Switch[5] = 0.0;
        EXPECT_DOUBLE_EQ(vent.Conductivity(), 0.0);
        vent.LinkNode(net, &ends.outside, 0);
        vent.LinkNode(net, &ends.mass, 1);
        ends.mass.Ventilation = FillProfile(1.0);
        vent.ComputeVentilation(101.325, ends.room);
        for (int h : {0, 5, 14}) {
            SCOPED_TRACE(h);
            TMoistAirState out, in;
            SetState(&out, 101.325, ends.outside.Temperature[h], 0.6, HYGRO_DB_RH);
            SetState(&in, 101.325, 24.0, rhIn, HYGRO_DB_RH);
            const double load = (h == 5 ? 0.0 : 1.0) * in.Density * c.airflow * (out.Enthalpy - in.Enthalpy);
            EXPECT_NEAR(vent.VentLoad[h], load, 1e-12);
            EXPECT_NEAR(ends.mass.Ventilation[h], 1.0 + (load - 1.0) * c.relax, 1e-12);
        }
        vent.RemoveFromNetwork(net);
    }

    // Without both ends nothing is computed.
    TVentPath loose("L", FillProfile(1.0), 1.0);
    loose.ComputeVentilation(101.325, ends.room);
    EXPECT_EQ(loose.VentLoad, Zero);
}

TEST(Path, KindsAndTheirNames)
{
    struct Case {
        std::unique_ptr<TPath> path;
        TPathKind kind;
        const char *name;
    } cases[] = {
        {std::make_unique<TStoragePath>("c", 1, 1, 1, 1, 1, 20, 1, 1), TPathKind::Storage, "Storage"},
        {std::make_unique<TSunlitWallPath>("s", 0, 0, Zero, 20, 0.5, 1, 1, 1, ""), TPathKind::SunlitWall,
         "Sunlit Wall"},
        {std::make_unique<TWallPath>("w", 20, 0.5, 1, 1, 1, ""), TPathKind::Wall, "Wall"},
        {std::make_unique<TGlassPath>("g", 20, 0.5, 1, Zero, 1, 1, Zero, ""), TPathKind::Glass, "Glass"},
        {std::make_unique<TVentPath>("v", Zero, 1), TPathKind::Ventilation, "Ventilation"},
        {std::make_unique<TPath>("p", 1), TPathKind::Wall, "Wall"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path->Name);
        EXPECT_EQ(PathKind(*c.path), c.kind);
        EXPECT_EQ(PathKindName(c.kind), c.name);
    }
}

TEST(Path, NamedProfileReferences)
{
    TSunlitWallPath sunlit("S", 0, 0, Zero, 25.0, 0.5, 10.0, 1.5, 10.0, "");
    sunlit.InsolationName = "East";
    TGlassPath glass("G", 25.0, 0.5, 6.0, Zero, 2.0, 1.0, Zero, "");
    glass.SHGFName = "Sun";
    glass.SolarAreaName = "Shade";
    TVentPath vent("V", Zero, 0.1);
    vent.SwitchName = "Office hours";
    TWallPath wall("W", 25.0, 0.5, 10.0, 1.5, 10.0, "");

    EXPECT_TRUE(sunlit.UsesProfile("EAST"));
    EXPECT_TRUE(glass.UsesProfile("sun"));
    EXPECT_TRUE(glass.UsesProfile("shade"));
    EXPECT_TRUE(vent.UsesProfile("office HOURS"));
    EXPECT_FALSE(wall.UsesProfile(""));
    sunlit.ApplyNamedProfile("east", Ramp(0, 10));
    glass.ApplyNamedProfile("SHADE", FillProfile(0.5));
    vent.ApplyNamedProfile("Office Hours", FillProfile(0.25));
    EXPECT_EQ(sunlit.Insolation, Ramp(0, 10));
    EXPECT_EQ(glass.SolarArea, FillProfile(0.5));
    EXPECT_EQ(glass.SHGF, Zero);
    EXPECT_EQ(vent.Switch, FillProfile(0.25));
    // A named solar gain reaches the pane: SHGF × 0.001 × SC × area × sunlit share (kW).
    glass.ApplyNamedProfile("sun", FillProfile(400.0));
    EXPECT_DOUBLE_EQ(glass.MassNode()->Heating[12], 400.0 * 0.001 * 1.0 * 2.0 * 0.5);
}

TEST(Path, IniSectionsJoinThePathAndItsNodes)
{
    TRoom room;
    TNode *zone = room.AddSpecNode("Zone", FillProfile(23.0), "", 0.0);
    TNode *outside = room.AddAirNode("Out", FillProfile(30.0), "", FillProfile(50.0), "", 0.0);
    TNode *air = room.AddRoomNode("Air", Zero, 0.5, 22.5, 101.325, "", "", Zero, 0.0);
    TIniFile ini;
    room.AddWall("Wall", "", air, zone, 25.0, 0.5, 10.0, 1.5, 10.0)->WriteToIni(ini);
    EXPECT_EQ(ini.ReadString("Wall", "ClassName", ""), "TVarNode") << "the mass node's keys come last";
    EXPECT_EQ(ini.ReadString("Wall", "ANode", ""), "Zone");
    EXPECT_EQ(ini.ReadString("Wall", "BNode", ""), "Air");
    EXPECT_EQ(ini.ReadString("Wall", "Composition", ""), "None");
    EXPECT_EQ(ini.ReadString("Wall", "Uo", ""), "1.5");
    EXPECT_EQ(ini.ReadString("Wall", "Capacity", ""), "0.1");

    room.AddSunlitWall("Sun", "", 0, 1, "", Zero, air, outside, 25.0, 0.5, 10.0, 1.5, 10.0)->WriteToIni(ini);
    EXPECT_EQ(ini.ReadString("Sun", "ClassName", ""), "TSpecNode");
    EXPECT_EQ(ini.ReadString("Sun", "Color", ""), "1");

    room.AddVentilation("Vent", FillProfile(1.0), air, outside, "Hours", 0.25)->WriteToIni(ini);
    EXPECT_EQ(ini.ReadString("Vent", "ClassName", ""), "TVentPath");
    EXPECT_EQ(ini.ReadString("Vent", "Switch", ""), "Hours");
    EXPECT_EQ(ini.ReadString("Vent", "Airflow", ""), "0.25");
    EXPECT_EQ(ini.ReadString("Vent", "GridPos", ""), "-1/-1");

    room.AddStorage("Stock", air, 0.5, 14.4, 2.5, 800, 10, 23.5, 0.32, 0.144)->WriteToIni(ini);
    EXPECT_EQ(ini.ReadString("Stock", "BNode", ""), "None");
    EXPECT_EQ(ini.ReadString("Stock", "ro", ""), "800");
}

TEST(Path, EveryClassStreamsBackToTheSameBytes)
{
    TCapturingSink sink;
    TRoom room;
    room.NamedProfiles.Set("Sun", Ramp(0, 20));
    TNode *zone = room.AddSpecNode("Zone", FillProfile(23.0), "", 0.0);
    TNode *outside = room.AddAirNode("Outside Air", Ramp(18, 0.5), "", FillProfile(50.0), "", 0.0);
    TNode *air = room.AddRoomNode("Room Air", Zero, 0.5, 22.5, 101.325, "", "", Zero, 0.01);

    TWallPath *wall = room.AddWall("Wall", "", air, zone, 25.0, 0.3, 12.5, 1.75, 9.5);
    wall->GridPos = {2, 3};
    wall->MassNode()->Temperature = Ramp(20, 0.2);
    TWallPath *missing = room.AddWall("", "Not in the file", air, nullptr, 21.0, 0.6, 40.0, 0.9, 3.0);
    TSunlitWallPath *sunlit =
        room.AddSunlitWall("Sunlit Wall", "", 1, 1, "Sun", Ramp(0, 20), air, outside, 25.0, 0.78, 42.2, 1.5, 8.3);
    sunlit->ComputeSolAir();
    TGlassPath *glass = room.AddGlass("Glass", "", air, outside, 25.0, 0.5, 6.0, "", Ramp(0, 0.04), 2.078, 0.8,
                                      "", GlazingSolarProfile(350.0));
    TStoragePath *storage = room.AddStorage("Contents", air, 0.576, 14.4, 2.5, 800, 10, 23.5, 0.32, 0.144);
    TVentPath *vent = room.AddVentilation("Ventilation", FillProfile(1.0), air, outside, "", 0.0024);
    vent->Switch[3] = 0.0;

    for (const TPath *path :
         std::initializer_list<const TPath *>{wall, missing, sunlit, glass, storage, vent}) {
        SCOPED_TRACE(path->Name);
        TValueWriter first;
        path->WriteToStream(first);
        TValueReader reader(first.Bytes());
        const std::string className = reader.ReadString();
        EXPECT_EQ(className, path->ClassName());
        TStreamContext context{room};
        std::unique_ptr<TPath> copy = CreatePathFromStream(className, reader, context);
        ASSERT_TRUE(copy) << reader.Error();
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(copy->ANode(), path->ANode());
        EXPECT_EQ(copy->BNode(), path->BNode());
        TValueWriter second;
        copy->WriteToStream(second);
        EXPECT_EQ(first.Bytes(), second.Bytes());
    }
    // The composition that is not in the file was looked up when made and when read.
    EXPECT_EQ(sink.texts().size(), 2u);
}

TEST(Path, DamagedStreamsFail)
{
    TRoom room;
    TNode *air = room.AddRoomNode("Room Air", Zero, 0.5, 22.5, 101.325, "", "", Zero, 0.01);
    TNode *outside = room.AddAirNode("Outside Air", FillProfile(30), "", FillProfile(50.0), "", 0.0);
    const TPath *paths[] = {
        room.AddWall("Wall", "", air, outside, 25.0, 0.3, 12.5, 1.75, 9.5),
        room.AddSunlitWall("Sunlit", "", 0, 0, "", Zero, air, outside, 25.0, 0.78, 42.2, 1.5, 8.3),
        room.AddGlass("Glass", "", air, outside, 25.0, 0.5, 6.0, "", Zero, 2.0, 1.0, "", Zero),
        room.AddStorage("Contents", air, 0.5, 14.4, 2.5, 800, 10, 23.5, 0.32, 0.144),
        room.AddVentilation("Vent", FillProfile(1.0), air, outside, "", 0.1),
    };
    for (const TPath *path : paths) {
        SCOPED_TRACE(path->Name);
        TValueWriter w;
        path->WriteToStream(w);
        const std::string bytes = w.Bytes();
        for (std::size_t cut = 2; cut < bytes.size(); cut += 5) {
            const std::string part = bytes.substr(0, cut);
            TValueReader r(part);
            r.ReadString();
            TStreamContext context{room};
            EXPECT_FALSE(CreatePathFromStream(path->ClassName(), r, context)) << cut;
        }
    }

    // The internal node must be of its class.
    TValueWriter w;
    paths[3]->WriteToStream(w);
    std::string bytes = w.Bytes();
    const std::size_t at = bytes.find("TVarNode");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 8, "TSpcNode");
    TValueReader r(bytes);
    r.ReadString();
    TStreamContext context{room};
    EXPECT_FALSE(CreatePathFromStream("TStoragePath", r, context));
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(CreatePathOfClass("TPath")) << "plain paths are never read from files";
}

TEST(Path, OlderVentilationMakesItsSourceAnAirNode)
{
    TRoom room;
    TRoomNode *air = room.AddRoomNode("Room Air", Zero, 0.5, 22.5, 101.325, "", "", Zero, 0.01);
    TSpecNode *old = room.AddSpecNode("Outside", TemperatureDayProfile(18, 32), "", 0.0);
    room.Outside = old;
    room.RoomNode = air;

    // A 2.0.0.0 file holds the source's humidity reference before the switch.
    TVentPath vent("Ventilation", FillProfile(1.0), 0.1);
    vent.SetEnds(old, air);
    TValueWriter w;
    vent.WriteToStream(w);
    TValueWriter switchRef, rhRef;
    WriteProfileRef(switchRef, "", vent.Switch);
    WriteProfileRef(rhRef, "", Ramp(40, 2));
    std::string bytes = w.Bytes();
    bytes.insert(bytes.size() - switchRef.Bytes().size(), rhRef.Bytes());

    TValueReader r(bytes);
    r.ReadString();
    TStreamContext context{room, true};
    std::unique_ptr<TPath> copy = CreatePathFromStream("TVentPath", r, context);
    ASSERT_TRUE(copy) << r.Error();
    auto *source = dynamic_cast<TAirNode *>(copy->ANode());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Name, "Outside");
    EXPECT_EQ(source->RH, Ramp(40, 2));
    EXPECT_EQ(room.Outside, source);
    EXPECT_EQ(room.NodeNames(), (std::vector<std::string>{"Room Air", "Outside"}));
    EXPECT_NE(dynamic_cast<TVentPath &>(*copy).VentLoad, Zero) << "computed once read";
    room.AddPath(std::move(copy));
    EXPECT_EQ(room.Net().OtherNode(source, room.Path(0)), air);
}
