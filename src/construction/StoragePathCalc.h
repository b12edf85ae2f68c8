#pragma once
// The contents storage calculator on a storage path of the room.
#include "construction/StoreCalc.h"

class TStoragePath;

// Copies the path's h, ro, Cp, A and V and its conductance (K) and capacity (C), sets
// M = ro × V and recomputes K and C. roomVolume in m³.
TStoreCalc LoadStorageCalc(const TStoragePath &path, double roomVolume);
// Writes back: the path's conductance becomes K, its capacity (and its mass node's) C, and
// its h, ro, Cp, A and V take the calculator's values.
void StoreStorageCalc(const TStoreCalc &calc, TStoragePath &path);
