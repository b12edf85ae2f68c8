#!/usr/bin/env python3
"""Writes data/src/locations.csv, the source table of the design-location databases, from
the station rows in data/src/ashrae-2013-extract.csv.

The extract holds, unchanged, the rows of chosen stations of the yearly design-condition
table "Climate Design Data 2013 ASHRAE Handbook" as published in the public repository
FedericoTartarini/paper-heat-balance-fans, file code/ASHRAE_2013_Yearly_DesignConditions.csv
(header row of field names first). Only stations whose used fields are all present are
taken; no value is estimated.

Rules, one per field of the location record:
  database          the country's English short name, from its ISO 3166-1 alpha-3 code
                    (Country column) through COUNTRY_NAMES below
  region            the ProvState column; empty when the source gives none
  place             the Station column in title case (first letter of each word upper,
                    the rest lower), at most 31 characters
  latitude          Lat (degrees, north positive)
  longitude         Long (degrees, east positive)
  time zone         TZ (hours from UTC, east positive)
  altitude          Elev (m)
  cooling dry bulb  DB004: the 0.4 % annual cooling design dry bulb
  cooling wet bulb  WB_DB004: the wet bulb mean coincident with DB004
  heating dry bulb  DB996: the 99.6 % annual heating design dry bulb
  wind speed        WS_DB004: the wind speed mean coincident with DB004 (m/s)
  max dry bulb      DBmax_mean: the mean of the annual extreme highest dry bulbs
  min dry bulb      DBmin_mean: the mean of the annual extreme lowest dry bulbs
  daily range       DBR: the mean daily dry-bulb range of the hottest month

Run from the repository root:  python3 tools/locations/extract_ashrae.py
"""
import csv
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXTRACT = os.path.join(ROOT, "data", "src", "ashrae-2013-extract.csv")
TABLE = os.path.join(ROOT, "data", "src", "locations.csv")

SOURCE = ("ASHRAE Climate Design Data 2013, yearly design conditions; "
          "FedericoTartarini/paper-heat-balance-fans code/ASHRAE_2013_Yearly_DesignConditions.csv")

COUNTRY_NAMES = {
    "AUS": "Australia",
    "AUT": "Austria",
    "BRA": "Brazil",
    "BRN": "Brunei",
    "CAN": "Canada",
    "COL": "Colombia",
    "CRI": "Costa Rica",
    "EGY": "Egypt",
    "GTM": "Guatemala",
    "GUF": "French Guiana",
    "HND": "Honduras",
    "IDN": "Indonesia",
    "KEN": "Kenya",
    "KOR": "South Korea",
    "LBY": "Libya",
    "MUS": "Mauritius",
    "NIC": "Nicaragua",
    "NOR": "Norway",
    "NZL": "New Zealand",
    "PAN": "Panama",
    "REU": "Reunion",
    "USA": "United States",
    "VEN": "Venezuela",
}

FIELDS = [
    ("Latitude", "Lat"),
    ("Longitude", "Long"),
    ("TimeZone", "TZ"),
    ("Altitude", "Elev"),
    ("CoolingDryBulb", "DB004"),
    ("CoolingWetBulb", "WB_DB004"),
    ("HeatingDryBulb", "DB996"),
    ("WindSpeed", "WS_DB004"),
    ("MaxDryBulb", "DBmax_mean"),
    ("MinDryBulb", "DBmin_mean"),
    ("DailyRange", "DBR"),
]


def title_case(name):
    out = []
    upper = True
    for ch in name:
        out.append(ch.upper() if upper else ch.lower())
        upper = not ch.isalpha()
    return "".join(out)


def main():
    with open(EXTRACT, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    out = []
    for row in rows:
        values = [row[column] for _, column in FIELDS]
        if any(v in ("", "N_A") for v in values):
            sys.exit("station %s lacks a used field" % row["WMO#"])
        for v in values:
            float(v)  # every used field is a number
        place = title_case(row["Station"].strip())
        if len(place) > 31:
            sys.exit("station name longer than 31 characters: " + place)
        out.append([COUNTRY_NAMES[row["Country"]], row["ProvState"].strip(), place] + values +
                   ["%s, WMO %s" % (SOURCE, row["WMO#"])])
    out.sort(key=lambda r: (r[0], r[1], r[2]))
    with open(TABLE, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["Database", "Region", "Place"] + [name for name, _ in FIELDS] + ["Source"])
        w.writerows(out)
    print("%d places written to %s" % (len(out), os.path.relpath(TABLE, ROOT)))


if __name__ == "__main__":
    main()
