#pragma once
// The pressure calculator ("Barometer"): barometric pressure and altitude kept in step
// through the standard atmosphere, and the design location that may set them.
#include <string>

#include "psychro/LocationDatabase.h"

class TSettingsStore;

inline constexpr double kBarometerLowPressure = 70.0;     // kPa
inline constexpr double kBarometerHighPressure = 120.0;   // kPa
inline constexpr double kBarometerLowAltitude = -1401.35; // m
inline constexpr double kBarometerHighAltitude = 3063.8;  // m
inline constexpr const char *kBarometerSection = "Barometer";

// The altitude (m) of a barometric pressure (kPa), and back.
double BarometerAltitude(double pressure);
double BarometerPressure(double altitude);

class TBarometer {
public:
    // Opening: the caller's pressure with its altitude.
    explicit TBarometer(double pressure = 101.325);

    // A pressure typed into the pressure box (clamped to its range): the altitude follows
    // and the status reads "Pressure modified by user".
    void PressureEdited(double pressure);
    // An altitude typed into the altitude box (clamped to its range): the pressure follows
    // and the status reads "Altitude modified by user".
    void AltitudeEdited(double altitude);
    // A location accepted in "Select Location": its altitude and the pressure of it, the
    // record kept, the location text remembered, the status "%s: %0.1f/%0.1f °C" of the
    // place and its cooling design dry and wet bulb.
    void LocationAccepted(const std::string &locationText, const TLocationRecord &record);

    double Pressure() const { return pressure_; } // kPa
    double Altitude() const { return altitude_; } // m
    bool LocationChosen() const { return locationChosen_; }
    const TLocationRecord &Location() const { return location_; }
    const std::string &LastLocation() const { return lastLocation_; }
    void SetLastLocation(std::string text) { lastLocation_ = std::move(text); }
    const std::string &Status() const { return status_; }

    // "LastLocation" of section "Barometer" (the caller passes the common area).
    void LoadSettings(const TSettingsStore &store);
    // "Pressure", "Altitude" and "LastLocation" of section "Barometer".
    void SaveSettings(TSettingsStore &store) const;

private:
    double pressure_;
    double altitude_;
    bool locationChosen_ = false;
    TLocationRecord location_;
    std::string lastLocation_;
    std::string status_;
};
