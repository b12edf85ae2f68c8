#pragma once
// The main window's three status panels: 0 "Status" (the solve status, "not solved..." or the
// load), 1 "Filename" (the file name shortened to the panel, after two blanks when saved or
// the currency sign and a blank when modified), 2 empty. A click on panel 0 asks for the
// ideal solve, on panel 1 for a save. The panels stay in place while a passing message (a
// save, a value held to its range) shows beside them.
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

class TStatusPanels : public QObject {
    Q_OBJECT
public:
    explicit TStatusPanels(QStatusBar &bar);

    QString Text(int panel) const;
    // Panel 0: a status text; `tip` (the design hour of a solved room) becomes its tool tip.
    void ShowStatus(const QString &text, const QString &tip = {});
    void ShowNotSolved();
    // A passing message beside the panels ("Saved ...").
    void ShowMessage(const QString &text);
    void ShowFileName(const QString &name, bool saved);

signals:
    void solveClicked();
    void saveClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStatusBar &bar_;
    QLabel *panels_[3] = {};
};

// The text of panel 1: two blanks before a saved file's name, the currency sign and a blank
// before a modified one.
QString FileNamePanelText(const QString &shortenedName, bool saved);
