#pragma once
// The room's result tables for the reports: the network (each node with the paths linked to
// it), the node tables (room node, air nodes, temperature nodes, load nodes) and the path
// tables (conduction, glass, storage, ventilation). All values come from the last solve;
// profiles print as their range text ("[18.0 to 32.0]", or "[22.5]" when constant).
//
// Each table is a bold heading, a blank line and a column table whose first row is the
// caption row (underlined) and whose columns are as wide as their width templates plus two
// blanks; a blank line follows. A table whose rows would all be empty is left out entirely.
class TReportWriter;
class TRoom;

void ReportNetwork(TReportWriter &report, const TRoom &room);
void ReportNodes(TReportWriter &report, const TRoom &room);
void ReportPaths(TReportWriter &report, const TRoom &room);
