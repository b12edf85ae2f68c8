#include "construction/Composition.h"

#include <cmath>

#include "construction/DataFiles.h"
#include "services/DataFolders.h"
#include "services/IniFile.h"
#include "services/Messages.h"

std::string MissingCompositionMessage(const std::string &name)
{
    return name + " does not exist in the composition file...\nUse the WallDesigner to create.";
}

bool ReadComposition(const std::string &name, double &uo, double &cw, double &e)
{
    const auto ini = ReadDataFile(SharedDataFile(CompositionFileName));
    if (!ini->SectionExists(name)) {
        if (SharedDataFound()) // else the one not-found message at start said why
            ShowMessage(MissingCompositionMessage(name));
        return false;
    }
    uo = ini->ReadFloat(name, "Uo", uo);
    cw = ini->ReadFloat(name, "Cw", cw);
    e = ini->ReadFloat(name, "e", e);
    return true;
}

std::vector<std::string> CompositionNames()
{
    std::vector<std::string> names = ReadDataFile(SharedDataFile(CompositionFileName))->ReadSections();
    SortNames(names);
    return names;
}

double ClampResistanceFraction(double e)
{
    if (std::isnan(e))
        return 0.5;
    if (e < MinResistanceFraction)
        return MinResistanceFraction;
    if (e > MaxResistanceFraction)
        return MaxResistanceFraction;
    return e;
}
