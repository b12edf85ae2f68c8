#pragma once
// The editing model of the composite (wall) designer: the layers of the composition being
// designed, from the outside face to the inside face, the current material with its layer
// thickness, the figures, and the designer's changed mark. Reads and writes
// composition.dat of the shared data folder; materials come from materials.dat there.
//
// The designer's grid shows at least one row: with no layers it shows one empty row.
//
// Units as in construction/CompositeModel.h (L mm, k W/m K, ro kg/m³, cp kJ/kg K, R m² K/W).
#include <string>
#include <vector>

#include "construction/CompositeModel.h"

class TIniFile;

class TCompositeEditor {
public:
    // ---- the composition ------------------------------------------------------------------
    const std::string &Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<TLayer> &Layers() const { return layers_; }
    // Rows of the grid: the layers, or one empty row when there are none.
    int RowCount() const { return layers_.empty() ? 1 : static_cast<int>(layers_.size()); }
    const TCompositeFigures &Figures() const { return figures_; }

    // The selected row (0 .. RowCount() - 1).
    int Selected() const { return selected_; }
    void Select(int row);

    // The designer differs from what was last read or written.
    bool Changed() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }

    // ---- the current material ---------------------------------------------------------------
    const std::string &MaterialName() const { return materialName_; }
    const TMaterial &Material() const { return material_; }
    // The thickness field, mm.
    double Thickness() const { return thickness_; }
    // The current material's R at the thickness field's thickness (the layer rule).
    double MaterialResistance() const;
    // Takes a material of materials.dat as the current one: its L, k, ro, cp and R are read
    // and the thickness field takes L. False, changing nothing, when it does not exist.
    bool ChooseMaterial(const TIniFile &materials, const std::string &name);
    // The thickness field was changed (mm); held to 0 .. 10000.
    void SetThickness(double thickness);

    // ---- editing the layers -------------------------------------------------------------------
    // "Add" (or Insert): the current material is read again from materials (its kept
    // properties when it is gone from the file) with the thickness field's thickness; when
    // the selected row already holds a layer a new row is appended and selected; the
    // selected row takes the layer; the designer is marked changed. Nothing happens without
    // a current material.
    void AddLayer(const TIniFile &materials);
    // A thickness typed into the grid's L column (mm, held to 0 .. 10000): R follows the
    // layer rule. Marks changed.
    void SetLayerThickness(int row, double thickness);
    // "&Delete Row": with one layer the row is emptied, otherwise the row goes; the
    // selection stays on the row's place. Marks changed.
    void DeleteRow(int row);
    // Moves a layer to another place. Marks changed.
    void MoveRow(int from, int to);
    // "C&lear": no layers. Marks changed when there were any.
    void Clear();

    // ---- reading and writing --------------------------------------------------------------------
    // "&Read": clears the layers, takes the name and reads the composition's layers with the
    // current materials (see ReadComposite). Returns the materials that are missing from
    // materials (each once); their layers have zero properties. The designer then equals the
    // file: not changed.
    std::vector<std::string> Read(const TIniFile &compositions, const TIniFile &materials, const std::string &name);
    // Reads from the shared data folder's files.
    std::vector<std::string> Read(const std::string &name);

    // "&Write": the name check (CompositeNameError); when it passes the composition is
    // written to composition.dat of the shared data folder and the designer is no longer
    // changed. Returns the message that refused the name (shown by the caller), or empty.
    // A file that cannot be written shows its reason and leaves the designer changed.
    std::string Write();
    // "&Accept": writes under the name without the checks, a blank name as "Noname" (the
    // name then is "Noname"). False when the file could not be written.
    bool Accept();

private:
    void recalc();

    std::string name_ = "Wall";
    std::vector<TLayer> layers_;
    TCompositeFigures figures_;
    int selected_ = 0;
    bool changed_ = false;
    std::string materialName_;
    TMaterial material_;
    double thickness_ = 0.0;
};
