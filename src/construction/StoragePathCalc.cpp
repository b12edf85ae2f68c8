#include "construction/StoragePathCalc.h"

#include "engine/Path.h"

TStoreCalc LoadStorageCalc(const TStoragePath &path, double roomVolume)
{
    TStoreCalc calc;
    calc.RoomVolume = roomVolume;
    calc.h = path.h;
    calc.ro = path.ro;
    calc.Cp = path.Cp;
    calc.A = path.A;
    calc.V = path.V;
    calc.K = path.Conductivity();
    calc.C = path.C();
    calc.Recalc();
    return calc;
}

void StoreStorageCalc(const TStoreCalc &calc, TStoragePath &path)
{
    path.SetConductance(calc.K);
    path.SetCapacity(calc.C);
    path.h = calc.h;
    path.ro = calc.ro;
    path.Cp = calc.Cp;
    path.A = calc.A;
    path.V = calc.V;
}
