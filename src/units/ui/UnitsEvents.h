#pragma once
// The one place that tells every open window the program's unit choice changed: the Units
// menu (Metric, Imperial, Customise) announces, each window that shows values listens and
// shows them again in the new units.
#include <QObject>

class TUnitsEvents : public QObject
{
    Q_OBJECT
  public:
    // Tells every listener; call after SystemUnits() changed.
    void Announce() { emit changed(); }

  signals:
    void changed();
};

// The program's one announcer.
TUnitsEvents &UnitsEvents();
