#include "construction/GlassElement.h"

#include <algorithm>
#include <cctype>

#include "construction/DataFiles.h"
#include "construction/GlassType.h"
#include "engine/Node.h"
#include "engine/Path.h"
#include "engine/Room.h"
#include "services/FloatToStr.h"
#include "services/Format.h"
#include "services/IniFile.h"

namespace {

bool sameText(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string UniqueName(const std::string &base, const std::vector<std::string> &existing)
{
    std::string stem = base;
    while (!stem.empty() && isDigit(stem.back()))
        stem.pop_back();
    long long largest = 0;
    for (const std::string &name : existing) {
        if (name.size() <= stem.size() || !sameText(name.substr(0, stem.size()), stem))
            continue;
        const std::string rest = name.substr(stem.size());
        if (!std::all_of(rest.begin(), rest.end(), isDigit))
            continue;
        // a run of digits too long for a number cannot be outnumbered: it is passed over
        if (const auto n = rest.size() <= 15 ? TryStrToInt(rest) : std::nullopt)
            largest = std::max(largest, *n);
    }
    return stem + std::to_string(largest + 1);
}

TGlassElement NewGlassElement(const TRoom &room, const std::string &outsideNode, const std::string &insideNode)
{
    TGlassElement glass;
    glass.Caption = UniqueName("Glass", room.PathNames());
    glass.OutsideNode = outsideNode;
    glass.InsideNode = insideNode;
    return glass;
}

TGlassElement CopyGlassElement(const TRoom &room, const TGlassPath &path)
{
    TGlassElement glass;
    glass.Caption = UniqueName(path.Name, room.PathNames());
    glass.GlassType = path.Composition == "None" ? std::string() : path.Composition;
    glass.FaceArea = path.FaceArea();
    glass.SolarArea = path.SolarArea;
    glass.SolarAreaName = path.SolarAreaName;
    glass.SHGF = path.SHGF;
    glass.SHGFName = path.SHGFName;
    glass.SC = path.SC;
    glass.Uo = path.Uo();
    glass.e = path.e();
    glass.OutsideNode = path.ANode() ? path.ANode()->Name : std::string();
    glass.InsideNode = path.BNode() ? path.BNode()->Name : std::string();
    return glass;
}

void ChooseGlassType(TGlassElement &glass, const std::string &typeName)
{
    const auto glassFile = ReadDataFile(SharedDataFile(GlassFileName));
    glass.GlassType = typeName;
    glass.SC = TryStrToFloat(GlassShadingCoefficientText(typeName)).value_or(1.0);
    glass.Uo = glassFile->ReadFloat(typeName, "Uo", MissingGlassUo);
}

std::string GlassTypeStatusText(const std::string &typeName)
{
    const auto glassFile = ReadDataFile(SharedDataFile(GlassFileName));
    return Format("Uo = %0.2f, SC = %0.2f", glassFile->ReadFloat(typeName, "Uo", MissingGlassUo),
                  TryStrToFloat(GlassShadingCoefficientText(typeName)).value_or(1.0));
}

std::string GlassConductanceText(const TGlassElement &glass)
{
    return Format("K= %0.3f KW/K", 0.001 * glass.FaceArea * glass.Uo);
}

std::vector<std::string> GlassAcceptErrors(const TRoom &room, const TGlassElement &glass)
{
    std::vector<std::string> errors;
    const std::vector<std::string> paths = room.PathNames();
    if (std::any_of(paths.begin(), paths.end(), [&](const std::string &p) { return sameText(p, glass.Caption); }))
        errors.push_back(glass.Caption + " already exists...");
    if (glass.OutsideNode == glass.InsideNode)
        errors.push_back("Nodes may not be the same...");
    if (glass.GlassType.empty())
        errors.push_back("You must enter a glass type...");
    return errors;
}

TGlassPath *AddGlassElement(TRoom &room, const TGlassElement &glass)
{
    return room.AddGlass(glass.Caption, glass.GlassType, room.FindNode(glass.InsideNode),
                         room.FindNode(glass.OutsideNode), 25.0, glass.e, glass.Uo, glass.SolarAreaName,
                         glass.SolarArea, glass.FaceArea, glass.SC, glass.SHGFName, glass.SHGF);
}
