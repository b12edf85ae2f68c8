#include "construction/CompositeEditor.h"

#include <algorithm>
#include <cmath>

#include "construction/DataFiles.h"
#include "services/IniFile.h"

namespace {

// The range of the L column and the thickness field, mm.
double heldThickness(double thickness)
{
    if (std::isnan(thickness))
        return 0.0;
    return std::clamp(thickness, 0.0, 10000.0);
}

} // namespace

void TCompositeEditor::Select(int row)
{
    selected_ = std::clamp(row, 0, RowCount() - 1);
}

double TCompositeEditor::MaterialResistance() const
{
    return MakeLayer(materialName_, material_, thickness_).R;
}

bool TCompositeEditor::ChooseMaterial(const TIniFile &materials, const std::string &name)
{
    const auto material = FindMaterial(materials, name);
    if (!material)
        return false;
    materialName_ = name;
    material_ = *material;
    thickness_ = heldThickness(material->L);
    return true;
}

void TCompositeEditor::SetThickness(double thickness)
{
    thickness_ = heldThickness(thickness);
}

void TCompositeEditor::AddLayer(const TIniFile &materials)
{
    if (materialName_.empty())
        return;
    if (const auto material = FindMaterial(materials, materialName_))
        material_ = *material;
    // the only row without a layer is the empty row of an empty grid: it takes the layer;
    // otherwise the layer goes into a new last row
    layers_.push_back(MakeLayer(materialName_, material_, thickness_));
    selected_ = static_cast<int>(layers_.size()) - 1;
    changed_ = true;
    recalc();
}

void TCompositeEditor::SetLayerThickness(int row, double thickness)
{
    if (row < 0 || row >= static_cast<int>(layers_.size()))
        return;
    layers_[static_cast<std::size_t>(row)].L = heldThickness(thickness);
    changed_ = true;
    recalc();
}

void TCompositeEditor::DeleteRow(int row)
{
    if (row < 0 || row >= static_cast<int>(layers_.size()))
        return;
    layers_.erase(layers_.begin() + row);
    Select(row);
    changed_ = true;
    recalc();
}

void TCompositeEditor::MoveRow(int from, int to)
{
    const int n = static_cast<int>(layers_.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    const TLayer layer = layers_[static_cast<std::size_t>(from)];
    layers_.erase(layers_.begin() + from);
    layers_.insert(layers_.begin() + to, layer);
    selected_ = to;
    changed_ = true;
    recalc();
}

void TCompositeEditor::Clear()
{
    if (!layers_.empty())
        changed_ = true;
    layers_.clear();
    selected_ = 0;
    recalc();
}

std::vector<std::string> TCompositeEditor::Read(const TIniFile &compositions, const TIniFile &materials,
                                                const std::string &name)
{
    TComposite c = ReadComposite(compositions, materials, name);
    name_ = name;
    layers_ = std::move(c.Layers);
    selected_ = 0;
    changed_ = false;
    recalc();
    return std::move(c.MissingMaterials);
}

std::vector<std::string> TCompositeEditor::Read(const std::string &name)
{
    const TIniFile compositions(SharedDataFile(CompositionFileName));
    const TIniFile materials(SharedDataFile(MaterialsFileName));
    return Read(compositions, materials, name);
}

std::string TCompositeEditor::Write()
{
    std::string error = CompositeNameError(name_);
    if (!error.empty())
        return error;
    if (WriteComposite(name_, layers_))
        changed_ = false;
    return {};
}

bool TCompositeEditor::Accept()
{
    if (name_.empty())
        name_ = "Noname";
    if (!WriteComposite(name_, layers_))
        return false;
    changed_ = false;
    return true;
}

void TCompositeEditor::recalc()
{
    figures_ = CalcCompositeFigures(layers_);
}
