#include <gtest/gtest.h>

#include "SharedFolderFixture.h"
#include "construction/CompositeEditor.h"
#include "construction/Composition.h"
#include "services/IniFile.h"
#include "services/Messages.h"

namespace {

TIniFile materialsFile()
{
    TIniFile materials;
    materials.SetText("[Brick]\nL=100\nk=0.77\nro=1700\ncp=0.8\n"
                      "[Air gap]\nL=50\nR=0.18\n"
                      "[Insulation, glass fibre]\nL=50\nk=0.04\nro=12\ncp=0.84\n");
    return materials;
}

std::vector<std::string> names(const TCompositeEditor &editor)
{
    std::vector<std::string> n;
    for (const TLayer &l : editor.Layers())
        n.push_back(l.Name);
    return n;
}

// Adds one layer of each material at its default thickness.
void addLayers(TCompositeEditor &editor, const TIniFile &materials, std::initializer_list<const char *> layers)
{
    for (const char *name : layers) {
        ASSERT_TRUE(editor.ChooseMaterial(materials, name));
        editor.AddLayer(materials);
    }
}

} // namespace

TEST(CompositeEditor, AddTakesTheMaterialAtTheThicknessField)
{
    const TIniFile materials = materialsFile();
    TCompositeEditor editor;
    EXPECT_EQ(editor.RowCount(), 1); // the empty row of an empty grid
    editor.AddLayer(materials);      // no material yet: nothing
    EXPECT_TRUE(editor.Layers().empty());
    EXPECT_FALSE(editor.Changed());

    EXPECT_FALSE(editor.ChooseMaterial(materials, "Unobtainium"));
    ASSERT_TRUE(editor.ChooseMaterial(materials, "Brick"));
    EXPECT_EQ(editor.Thickness(), 100.0); // the material's L
    editor.SetThickness(215.0);
    EXPECT_NEAR(editor.MaterialResistance(), 0.215 / 0.77, 1e-12);
    editor.AddLayer(materials);
    ASSERT_EQ(editor.Layers().size(), 1u); // the empty row took it
    EXPECT_EQ(editor.Layers()[0].L, 215.0);
    EXPECT_NEAR(editor.Figures().Uo, 0.77 / 0.215, 1e-9);
    EXPECT_TRUE(editor.Changed());

    addLayers(editor, materials, {"Air gap"});
    editor.Select(0);
    addLayers(editor, materials, {"Insulation, glass fibre"}); // a new last row, whatever is selected
    EXPECT_EQ(names(editor), (std::vector<std::string>{"Brick", "Air gap", "Insulation, glass fibre"}));
    EXPECT_EQ(editor.Selected(), 2);
    EXPECT_EQ(editor.Layers()[1].R, 0.18);
    EXPECT_NEAR(editor.Figures().Lo, 315.0, 1e-12);

    // a thickness typed into the grid: R follows for a layer with k, not for the air gap
    editor.SetLayerThickness(2, 100.0);
    EXPECT_NEAR(editor.Layers()[2].R, 0.1 / 0.04, 1e-12);
    editor.SetLayerThickness(1, 20.0);
    EXPECT_EQ(editor.Layers()[1].R, 0.18);
    editor.SetLayerThickness(0, 12000.0);
    EXPECT_EQ(editor.Layers()[0].L, 10000.0);
}

TEST(CompositeEditor, DeleteMoveAndClear)
{
    const TIniFile materials = materialsFile();
    TCompositeEditor editor;
    addLayers(editor, materials, {"Brick", "Air gap", "Insulation, glass fibre"});
    const double e = editor.Figures().e;

    editor.MoveRow(2, 0);
    EXPECT_EQ(names(editor), (std::vector<std::string>{"Insulation, glass fibre", "Brick", "Air gap"}));
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_LT(editor.Figures().e, e); // the mass moved towards the inside face
    editor.MoveRow(0, 3);             // beyond the last row: nothing
    EXPECT_EQ(editor.Layers()[0].Name, "Insulation, glass fibre");

    editor.SetChanged(false);
    editor.DeleteRow(1);
    EXPECT_EQ(names(editor), (std::vector<std::string>{"Insulation, glass fibre", "Air gap"}));
    EXPECT_EQ(editor.Selected(), 1);
    EXPECT_TRUE(editor.Changed());
    editor.DeleteRow(1);
    EXPECT_EQ(editor.Selected(), 0);
    editor.DeleteRow(0); // the last layer: the grid keeps its one empty row
    EXPECT_TRUE(editor.Layers().empty());
    EXPECT_EQ(editor.RowCount(), 1);
    EXPECT_EQ(editor.Figures().Uo, 0.0);

    addLayers(editor, materials, {"Brick"});
    editor.SetChanged(false);
    editor.Clear();
    EXPECT_TRUE(editor.Layers().empty());
    EXPECT_TRUE(editor.Changed());
}

TEST(CompositeEditor, ReadCollectsMissingMaterialsAndIsNotAChange)
{
    const TIniFile materials = materialsFile();
    TIniFile compositions;
    compositions.SetText("[Cavity]\nCount=3\nLine1=Brick, 102.5\nLine2=Foam, 50.0\nLine3=Brick, 102.5\n");
    TCompositeEditor editor;
    addLayers(editor, materials, {"Air gap"});
    const auto missing = editor.Read(compositions, materials, "Cavity");
    EXPECT_EQ(missing, std::vector<std::string>{"Foam"});
    EXPECT_EQ(editor.Name(), "Cavity");
    EXPECT_EQ(names(editor), (std::vector<std::string>{"Brick", "Foam", "Brick"}));
    EXPECT_EQ(editor.Layers()[1].R, 0.0);
    EXPECT_FALSE(editor.Changed());
    EXPECT_NEAR(editor.Figures().e, 0.5, 1e-12); // symmetric

    editor.Read(compositions, materials, "Absent");
    EXPECT_TRUE(editor.Layers().empty());
}

using CompositeEditorFile = SharedFolderTest;

TEST_F(CompositeEditorFile, WriteChecksTheNameAcceptDoesNot)
{
    writeFile("materials.dat", "[Brick]\nL=100\nk=0.77\nro=1700\ncp=0.8\n");
    TIniFile materials(folder_ / "materials.dat");
    TCompositeEditor editor;
    addLayers(editor, materials, {"Brick"});

    for (const char *refused : {"", "Brick_wall"}) {
        editor.SetName(refused);
        EXPECT_NE(editor.Write(), "");
        EXPECT_TRUE(editor.Changed());
    }
    EXPECT_EQ(readFile("composition.dat"), "");

    editor.SetName("Brick wall");
    EXPECT_EQ(editor.Write(), "");
    EXPECT_FALSE(editor.Changed());
    double uo = 0, cw = 0, e = 0;
    ASSERT_TRUE(ReadComposition("Brick wall", uo, cw, e));
    EXPECT_NEAR(uo, 7.7, 1e-12);
    EXPECT_EQ(cw, 37.8);
    EXPECT_EQ(e, 0.5);

    editor.SetName("");
    ASSERT_TRUE(editor.Accept());
    EXPECT_EQ(editor.Name(), "Noname");
    editor.SetName("Brick_wall");
    ASSERT_TRUE(editor.Accept());
    const TIniFile written(folder_ / "composition.dat");
    EXPECT_EQ(written.ReadString("Noname", "Line1", ""), "Brick, 100.0");
    EXPECT_TRUE(written.SectionExists("Brick_wall"));

    // what was written reads back as it was designed
    TCompositeEditor reader;
    EXPECT_TRUE(reader.Read("Brick wall").empty());
    EXPECT_EQ(reader.Layers()[0].L, 100.0);
    EXPECT_NEAR(reader.Figures().Uo, 7.7, 1e-12);
}
