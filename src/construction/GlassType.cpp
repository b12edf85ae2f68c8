#include "construction/GlassType.h"

#include "construction/DataFiles.h"
#include "services/DataFolders.h"
#include "services/IniFile.h"
#include "services/Messages.h"

std::string MissingGlassTypeMessage(const std::string &name)
{
    return name + " does not exist in the glass file...\nEdit the glass database to create.";
}

bool ReadGlassType(const std::string &name, double &uo, double &cw, double &e)
{
    static TDataFileFigures glassTypes(GlassFileName, {"Uo"});
    TDataFileFigures::Values figures;
    const bool exists = glassTypes.Find(name, figures);
    if (exists)
        uo = figures[0].value_or(uo);
    else if (SharedDataFound()) // else the one not-found message at start said why
        ShowMessage(MissingGlassTypeMessage(name));
    cw = 0.0;
    e = 0.5;
    return exists;
}

std::vector<std::string> GlassTypeNames()
{
    std::vector<std::string> names = ReadDataFile(SharedDataFile(GlassFileName))->ReadSections();
    SortNames(names);
    return names;
}

std::string GlassShadingCoefficientText(const std::string &name)
{
    return ReadDataFile(SharedDataFile(GlassFileName))->ReadString(name, "SC", "1.0");
}
