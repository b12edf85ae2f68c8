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
    static TDataFileFigures compositions(CompositionFileName, {"Uo", "Cw", "e"});
    TDataFileFigures::Values figures;
    if (!compositions.Find(name, figures)) {
        if (SharedDataFound()) // else the one not-found message at start said why
            ShowMessage(MissingCompositionMessage(name));
        return false;
    }
    uo = figures[0].value_or(uo);
    cw = figures[1].value_or(cw);
    e = figures[2].value_or(e);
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
