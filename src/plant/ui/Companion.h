#pragma once
// The maker's companion programs (a psychrometric chart, coil and condenser selectors, duct
// and water-flow calculators): separate programs installed beside this one, listed in a
// Tools menu and started with an optional request text.
#include <QString>
#include <QStringList>
#include <vector>

class QMenu;
class QWidget;

struct TCompanionProgram {
    const char *Caption;
    const char *FileName; // in the maker folder
};
// The eight companion programs the Tools menu may list.
const std::vector<TCompanionProgram> &CompanionPrograms();

// Hands `request` to a companion program: when an instance is running (listening on the
// local socket named after the program's file name) the request goes to it as a 32-bit
// length followed by the UTF-8 text; otherwise the program is started with the request as
// its one argument (no argument when empty), never through a shell.
// Returns "" or the message to show: path + line break + "not found..." for a missing
// file, path + line break + "Program not executable..." for a file that cannot be run.
QString RunCompanion(const QString &program, const QString &request = {});

// The local socket name of a companion program's running instance.
QString CompanionServerName(const QString &program);

// Adds one entry per companion program installed in `folder` to `menu`; a chosen entry is
// started through RunCompanion and its message, if any, shown over `owner`. Returns the
// number of entries.
int AddCompanionEntries(QMenu &menu, const QString &folder, QWidget *owner);
