#pragma once
// The "Moist Air State" dialog: a property grid of the eleven properties of one air state.
// The user types any two of them and the rest are solved; the state can be loaded from and
// saved to a ".psx" file, copied and pasted as a "db/wb" text, copied as a table or as XML,
// printed.
//
// Three parts:
//   - TPsyPoint: a named air state (an air-conditioning item: name, number, the window that
//     shows it, its remembered position);
//   - TAirConBox: the window over one point (a technical window);
//   - TAirConDlg / TAirStateDlg: the component callers keep on their windows. It holds the
//     window's settings (position, size, column widths and one displayed unit per row, in
//     the program's settings under the component's name), the dialog's own point, the
//     pressure and the "db/wb" text, and opens the window on its point or on another.
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <string>

#include "psychro/AirStateEditor.h"
#include "psychro/hygrolib/hygrolib.h"
#include "psychro/ui/TechForm.h"

class TAirStateDlg;
class TPairHighlightDelegate;

// An item of an air-conditioning process: its name, number, the window showing it and where
// that window was last (-99: not known).
class TAirconItem {
public:
    virtual ~TAirconItem() = default;
    std::string ItemName;
    int Number = 0;
    QPointer<QWidget> Window;
    int Left = -99;
    int Top = -99;
};

// A named air state; its component name is a prefix and its number ("Node1").
class TPsyPoint : public TAirconItem {
public:
    explicit TPsyPoint(std::string prefix = "Node", int number = 1, std::string itemName = "Air");
    std::string ComponentName() const { return prefix_ + std::to_string(Number); }
    TMoistAirState State{};

private:
    std::string prefix_;
};

// The "Moist Air State" window over a point. Rows: 1 "Name", 2 "Pressure" ... 12 "Specific
// Heat" (disabled); row 2 is enabled only when the pressure may be edited. Each edit of a row
// from 3 on touches its property in the pair selector; every edit solves the state from the
// current pair: "Ready..." and the solved state, or the solve's message in the status line.
// The two value cells of the current pair are highlighted. Closing or leaving the window
// while the status is not "Ready..." restores the last valid state.
class TAirConBox : public TTechForm {
    Q_OBJECT
public:
    // A window over a copy of the point's state and name; the settings (size, column widths,
    // row units) come from the component. Accept hands the state back to the point.
    TAirConBox(TAirStateDlg &owner, TPsyPoint &point, QWidget *parent = nullptr);

    const TAirStateEditor &Editor() const { return editor_; }
    // The rows (2..12) of the current pair, as highlighted.
    std::pair<int, int> HighlightedRows() const;

    // The tool-bar commands.
    void OpenFile();
    void SaveFile();
    void CopyDbWb();
    void PasteDbWb();
    void CopyTable();
    void ShowHelp();

    std::string XmlText() const override;

    // Shows the editor's state in the grid.
    void ShowState();

protected:
    void done(int result) override;
    void changeEvent(QEvent *event) override;

private:
    void rowEdited(int row);
    void showStatus();
    void restoreIfInvalid();

    QPointer<TAirStateDlg> owner_;
    TPsyPoint *point_;
    TAirStateEditor editor_;
    TPairHighlightDelegate *highlight_;
};

// The component: the window's settings and the dialog's point. Its object name is the
// settings section (given at construction; "Dummy" set loads the settings, destruction saves
// them).
class TAirConDlg : public QObject {
    Q_OBJECT
public:
    static constexpr int kRows = 13; // grid rows 0..12

    TAirConDlg(const QString &name, QObject *parent = nullptr);
    ~TAirConDlg() override;

    QString Caption;
    bool EditItemName = true;
    int FormLeft = -99;
    int FormTop = -99;
    int FormWidth = 216;
    int FormHeight = 295;
    bool Modal = true;
    std::array<int, 3> ColWidths{85, 70, 52};
    std::array<int, kRows> RowUnits{}; // displayed unit index of each row

    // Setting it (at run time) loads the saved window settings.
    bool Dummy() const { return dummy_; }
    void SetDummy(bool dummy);

    std::string ItemName() const { return point_.ItemName; }
    void SetItemName(const std::string &name) { point_.ItemName = name; }
    TPsyPoint &Point() { return point_; }

    void LoadSettings();
    void SaveSettings() const;
    // The settings were read from the store (not the defaults).
    bool HasSavedSettings() const { return saved_; }

    // A closing window hands back its position, size, column widths and row units.
    void TakeWindowSettings(const TAirConBox &box);

signals:
    // A point's state was accepted in the window (OnEditAirconItem).
    void editAirconItem(TPsyPoint *point);

protected:
    TPsyPoint point_;

private:
    bool dummy_ = false;
    bool saved_ = false;
};

class TAirStateDlg : public TAirConDlg {
    Q_OBJECT
public:
    // Caption "Moist Air State", item name "Moist Air", temperature "25/17" at 101.325 kPa,
    // rows 6 and 7 shown in g/kg and %.
    explicit TAirStateDlg(const QString &name, QObject *parent = nullptr);
    // An open window is closed without taking its state.
    ~TAirStateDlg() override;

    bool EditPressure = true;

    double Pressure() const { return point_.State.Pressure; }
    // Rebuilds the state from the temperature text at the new pressure.
    void SetPressure(double kPa);
    // The state's dry bulb and wet bulb as "%0.1f/%0.1f".
    QString Temperature() const;
    // Stores the text and rebuilds the state (relative humidity 0.5 for a lone dry bulb); a
    // text that cannot be read is replaced by "24/17".
    void SetTemperature(const QString &text);
    const TMoistAirState &State() const { return point_.State; }

    // Opens the window on the point (the dialog's own when none) at left, top (below -98:
    // the remembered position, or the mouse position when none is remembered). Modal: 1 when
    // accepted, else 0. Not modal: the window stays open and 0 is returned; Accept takes
    // the state into the point later.
    int Execute(TPsyPoint *point = nullptr, int left = -99, int top = -99);
    // The open window, if any.
    TAirConBox *Window() const { return window_; }

    // The window hands back an accepted state (and its name, when it may be edited).
    void TakeState(TPsyPoint &point, const TAirStateEditor &editor);

private:
    std::string temperature_ = "25/17";
    QPointer<TAirConBox> window_;
};

// The program's own air-state dialog (the main window's menu entry): the component
// "AirStateDlg", a child of `parent` made on first use, whose window does not block the main
// window.
TAirStateDlg &AirStateTool(QWidget *parent);
