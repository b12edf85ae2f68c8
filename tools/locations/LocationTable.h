#pragma once
// The source table of the design-location databases (data/src/locations.csv) and the
// files made from it: Regions.idx and one .wdb location file per database plus "+All.wdb".
//
// The table is CSV with a header row naming the columns Database, Region, Place, Latitude,
// Longitude, TimeZone, Altitude, CoolingDryBulb, CoolingWetBulb, HeatingDryBulb, WindSpeed,
// MaxDryBulb, MinDryBulb, DailyRange and Source (in any order); fields may be quoted.
//
// Codes: the databases, sorted by name, are numbered from 1 in section "+All"; the regions
// of each database, sorted, from 1 in the database's section; a place without a region has
// region code 0. Every section starts with the entry "+All=0". Each location file holds its
// places in table order; "+All.wdb" holds every place, database by database.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "psychro/LocationDatabase.h"

struct TLocationRow {
    std::string Database;
    std::string Region;
    TLocationRecord Record; // place and values; codes are set by MakeLocationFiles
    std::string Source;
};

// The rows of a table text. Throws std::runtime_error naming the line of the first fault
// (a missing column, a value that is not a number, a record CheckLocationRecord refuses, a
// place name that does not fit, a database name holding a "." that would cut its file name).
std::vector<TLocationRow> ParseLocationTable(std::string_view csv);

// The files made from the rows: file name -> bytes ("Regions.idx", and
// one "<database>.wdb" per database and "+All.wdb").
std::map<std::string, std::string> MakeLocationFiles(const std::vector<TLocationRow> &rows);
