#pragma once
// Glass types as the glass paths use them: the look-up of a type's U-value in glass.dat
// of the shared data folder. Each section is one glass type with the keys "Uo" (W/m²K)
// and "SC" (shading coefficient of the glass, "1.0" when missing). The file is read once and
// kept until it changes on disk (ReadDataFile, construction/DataFiles.h).
#include <string>
#include <vector>

// Replaces uo (W/m²K) from the named glass type, keeping the caller's value when the key
// is missing; always sets cw = 0 (a pane has no heat capacity) and e = 0.5 (the pane node
// sits midway in the resistance). When the type does not exist it shows the message,
// keeps uo, still sets cw and e, and returns false.
bool ReadGlassType(const std::string &name, double &uo, double &cw, double &e);
std::vector<std::string> GlassTypeNames(); // sorted sections of glass.dat

// The message shown when a glass type is missing from glass.dat.
std::string MissingGlassTypeMessage(const std::string &name);

// The shading coefficient text of a glass type ("1.0" when the key or the type is missing),
// as the new-glass dialog puts it into its field.
std::string GlassShadingCoefficientText(const std::string &name);
