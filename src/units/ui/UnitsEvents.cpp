#include "UnitsEvents.h"

TUnitsEvents &UnitsEvents()
{
    static TUnitsEvents events;
    return events;
}
