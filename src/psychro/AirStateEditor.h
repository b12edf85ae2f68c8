#pragma once
// What the "Moist Air State" dialog does with its state, without the window: typing any
// two properties solves the rest from the pair the user edited last, a failed solve leaves
// its message in the status line and the last valid state to fall back on, Paste reads a
// "db/wb" text, and Save is refused while the state is not valid.
#include <string>
#include <string_view>

#include "psychro/AirCombin.h"
#include "psychro/hygrolib/hygrolib.h"

inline constexpr const char *kAirStateReady = "Ready...";
inline constexpr const char *kCantSaveInvalid = "Can\"t save invalid data...";

class TAirStateEditor {
public:
    explicit TAirStateEditor(const TMoistAirState &state, std::string name = "Moist Air");

    // Row 1: renames the point.
    void Rename(std::string name) { name_ = std::move(name); }
    // A value typed into row 2..12, in model units (kPa, degC, kJ/kg, kg/kg, fraction, ...).
    // Rows from 3 touch their property in the pair selector; the pressure does not. The
    // state is then solved with the current pair: the status is "Ready..." and the solved
    // state the last valid one, or the status is the solve's message.
    void EditRow(int row, double value);
    // Paste: the text as an air state (default relative humidity 0.5 at the state's
    // pressure); dry bulb and then wet bulb are touched. A text that is not an air state
    // leaves the state and puts the reason into the status.
    void Paste(std::string_view text);
    // Save: true when the status is "Ready..."; else the status becomes
    // `Can"t save invalid data...` and false is returned.
    bool CanSave();
    // Closing or deactivating the window: a state that is not valid is replaced by the last
    // valid one, and the status is "Ready..." again.
    void Close();
    // A state loaded from a file replaces the state and is the last valid one.
    void Load(const TMoistAirState &state);

    const TMoistAirState &State() const { return state_; }
    const TMoistAirState &LastValid() const { return lastValid_; }
    const std::string &Name() const { return name_; }
    const std::string &Status() const { return status_; }
    int PairCode() const { return combin_.PairCode(); }
    // The two rows of the current pair (rows 2..12), for highlighting.
    std::pair<int, int> PairRows() const;

private:
    void solve();

    TMoistAirState state_;
    TMoistAirState lastValid_;
    std::string name_;
    std::string status_ = kAirStateReady;
    TAirCombin combin_;
};
