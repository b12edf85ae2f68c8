#pragma once
// Small pieces the construction windows share: a number box with its unit label in a grid
// row, the section picker over a list of names, and the material picker with its status
// line.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "units/Units.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TFmtEdit;

// A number box of `kind` in the system's unit of that kind, with the format and the range
// (storage units) given, placed with its caption and unit label in a row of the grid.
TFmtEdit *AddUnitsField(QGridLayout *grid, int row, QWidget *caption, TUnitsType kind, const char *format, double lo,
                        double hi, QWidget *parent);

QStringList ToQStringList(const std::vector<std::string> &names);

// The dialogs' bottom: "AcceptButton" and "CancelButton" right-aligned in a row, and the
// sunken "StatusBar" panel under it.
struct TDialogFoot {
    QPushButton *Accept;
    QPushButton *Cancel;
    QHBoxLayout *Buttons;
    QLabel *Status;
};
TDialogFoot AddDialogFoot(QWidget *dialog, const QString &acceptText, const QString &cancelText);

// Opens the section picker over the names with `current` selected and the status line from
// `status`; the chosen name, or nothing on Cancel (or with no names).
std::optional<QString> PickName(const QString &title, const QStringList &names, const QString &current,
                                std::function<QString(const QString &)> status = {});

// The material picker over materials.dat of the shared data folder, its status line
// "R=%0.4f" or "k=%0.4f, ro=%0.0f, Cp=%0.3f" for the highlighted material.
std::optional<std::string> PickMaterial(const std::string &current);
