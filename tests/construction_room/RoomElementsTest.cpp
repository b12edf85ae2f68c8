#include <gtest/gtest.h>

#include <algorithm>

#include "construction/GlassElement.h"
#include "construction/StoragePathCalc.h"
#include "engine/Node.h"
#include "engine/Path.h"
#include "engine/Room.h"
#include "services/Messages.h"

namespace {

template <class T> T *findPath(const TRoom &room, const std::string &name)
{
    for (int i = 0; i < room.PathCount(); ++i)
        if (room.Path(i)->Name == name)
            return dynamic_cast<T *>(room.Path(i));
    return nullptr;
}

} // namespace

TEST(UniqueName, NextNumberAfterTheLargest)
{
    const struct {
        const char *base;
        std::vector<std::string> existing;
        const char *expected;
    } cases[] = {
        {"Glass", {}, "Glass1"},
        {"Glass", {"Glass", "Wall"}, "Glass1"},
        {"Glass", {"glass2", "Glass10", "Glass 3", "Glassy4"}, "Glass11"},
        {"Wall3", {"Wall1"}, "Wall2"}, // the base's own digits go
        {"Glass", {"Glass99999999999999999999"}, "Glass1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(UniqueName(c.base, c.existing), c.expected);
    }
}

TEST(StoragePathCalc, AverageOnTheDefaultRoomGivesItsContents)
{
    TCapturingSink sink;
    auto room = TRoom::CreateDefault();
    auto *contents = findPath<TStoragePath>(*room, "Contents");
    ASSERT_NE(contents, nullptr);
    const double volume = room->FloorArea * room->FloorToCeil;

    TStoreCalc calc = LoadStorageCalc(*contents, volume);
    EXPECT_EQ(calc.RoomVolume, volume);
    EXPECT_NEAR(calc.M, contents->ro * contents->V, 1e-12);
    EXPECT_NEAR(calc.C, contents->C(), 1e-12);
    EXPECT_NEAR(calc.K, contents->Conductivity(), 1e-12);

    TStoreCalc average;
    average.RoomVolume = volume;
    average.ApplyPreset(TStorePreset::Average);
    for (auto [got, want] : {std::pair{average.V, contents->V},
                             {average.A, contents->A},
                             {average.h, contents->h},
                             {average.ro, contents->ro},
                             {average.Cp, contents->Cp},
                             {average.C, contents->C()},
                             {average.K, contents->Conductivity()}})
        EXPECT_NEAR(got, want, 1e-12);
}

TEST(StoragePathCalc, StoreWritesTheFiguresBackToThePathAndItsMassNode)
{
    TCapturingSink sink;
    auto room = TRoom::CreateDefault();
    auto *contents = findPath<TStoragePath>(*room, "Contents");
    ASSERT_NE(contents, nullptr);
    TStoreCalc calc = LoadStorageCalc(*contents, 135.0);
    calc.ApplyPreset(TStorePreset::High);
    calc.SetDensity(400.0);
    StoreStorageCalc(calc, *contents);
    EXPECT_EQ(contents->Conductivity(), calc.K);
    EXPECT_EQ(contents->C(), calc.C);
    EXPECT_EQ(contents->MassNode()->Capacity, calc.C);
    EXPECT_EQ(contents->ro, 400.0);
    EXPECT_EQ(contents->V, calc.V);
    EXPECT_EQ(contents->A, 135.0);
    EXPECT_EQ(contents->h, 10.0);
    EXPECT_EQ(contents->Cp, 2.5);
}

TEST(GlassElement, DefaultsChecksAndThePathItMakes)
{
    TCapturingSink sink;
    auto room = TRoom::CreateDefault();
    TGlassElement glass = NewGlassElement(*room, "Outside Air", "Room Air");
    EXPECT_EQ(glass.Caption, "Glass1"); // the default room has a "Glass"
    EXPECT_EQ(glass.GlassType, "Uncoated Single Glazing, 3.2mm Clear");
    EXPECT_EQ(glass.FaceArea, 3.0);
    EXPECT_EQ(glass.Uo, 6.0);
    EXPECT_EQ(GlassConductanceText(glass), "K= 0.018 KW/K");
    glass.Uo = 5.91;
    EXPECT_EQ(GlassConductanceText(glass), "K= 0.018 KW/K");
    EXPECT_TRUE(GlassAcceptErrors(*room, glass).empty());

    // every failing check is reported; a wall's name in other capitals is taken
    TGlassElement bad = glass;
    bad.Caption = "wall";
    bad.InsideNode = bad.OutsideNode;
    bad.GlassType.clear();
    EXPECT_EQ(GlassAcceptErrors(*room, bad),
              (std::vector<std::string>{"wall already exists...", "Nodes may not be the same...",
                                        "You must enter a glass type..."}));

    glass.SC = 0.55;
    glass.SHGFName = "";
    TGlassPath *path = AddGlassElement(*room, glass);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Name, "Glass1");
    EXPECT_EQ(path->ANode(), room->FindNode("Outside Air"));
    EXPECT_EQ(path->BNode(), room->RoomNode);
    EXPECT_EQ(path->SC, 0.55);
    EXPECT_EQ(path->FaceArea(), 3.0);
    EXPECT_EQ(path->Composition, glass.GlassType);
    EXPECT_NEAR(path->Conductivity(), 0.001 * 3.0 * 6.0, 1e-12); // the type's Uo in glass.dat
    EXPECT_EQ(room->Path(room->PathCount() - 1), path);

    // a copy of it takes its figures under a new name
    const TGlassElement copy = CopyGlassElement(*room, *path);
    EXPECT_EQ(copy.Caption, "Glass2");
    EXPECT_EQ(copy.SC, 0.55);
    EXPECT_EQ(copy.OutsideNode, "Outside Air");
    EXPECT_EQ(copy.InsideNode, "Room Air");
    EXPECT_EQ(copy.SHGF, glass.SHGF);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(GlassElement, ChosenTypeGivesItsShadingCoefficientAndUo)
{
    TGlassElement glass;
    ChooseGlassType(glass, "Uncoated Single Glazing, 6mm Bronze");
    EXPECT_EQ(glass.SC, 0.71);
    EXPECT_EQ(glass.Uo, 5.8);
    EXPECT_EQ(GlassTypeStatusText("Uncoated Single Glazing, 6mm Bronze"), "Uo = 5.80, SC = 0.71");
    // a type that is not in glass.dat: "1.0" and the dialog's Uo
    ChooseGlassType(glass, "Not a glass");
    EXPECT_EQ(glass.SC, 1.0);
    EXPECT_EQ(glass.Uo, MissingGlassUo);
}
