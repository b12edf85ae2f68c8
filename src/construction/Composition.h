#pragma once
// Wall compositions as the conduction paths use them: the look-up of a composition's
// figures in composition.dat of the shared data folder, and the rule that keeps a
// resistance fraction away from 0 and 1.
//
// composition.dat holds one section per composition with the keys "Uo" (W/m²K),
// "Cw" (Wh/m²K), "e" (fraction of the resistance between the inside face and the
// heat-capacity centroid), "Lo" (mm), "Count" and "Line1".."LineN" (the layers; see
// construction/CompositeModel.h). The file is read once and kept until it changes on disk
// (ReadDataFile, construction/DataFiles.h).
#include <string>
#include <vector>

// Replaces uo (W/m²K), cw (Wh/m²K) and e from the named composition, each keeping the caller's value when its key is missing. Returns false, shows the message and leaves the values when the composition does not exist.
bool ReadComposition(const std::string &name, double &uo, double &cw, double &e);

std::vector<std::string> CompositionNames(); // sorted sections of composition.dat

// The message shown when a composition is missing from composition.dat.
std::string MissingCompositionMessage(const std::string &name);

// A conduction path divides its conductance by e and by 1 - e, so a path holds the
// resistance fraction it takes within these bounds. A fraction that is not a number
// becomes 0.5 (the mass node midway).
inline constexpr double MinResistanceFraction = 0.01;
inline constexpr double MaxResistanceFraction = 0.99;
double ClampResistanceFraction(double e);
