#pragma once
// The "Air Mixture Calculator" without its window: a list of air states with their air
// flows, each checked or not, mixed adiabatically by flow.
#include <string>
#include <string_view>
#include <vector>

#include "psychro/hygrolib/hygrolib.h"

inline constexpr double kMixLargestFlow = 100.0; // kg/s, the air-flow box's upper bound

class TAirMixture {
public:
    struct TItem {
        std::string State; // "db/wb" as "%0.1f/%0.1f"
        double Flow = 0;   // kg/s
        bool Checked = true;
    };

    // Barometric pressure of the states, kPa (the pressure box, 70..120).
    double Pressure = 101.325;

    // "Add new item to list": the air-state text normalised (default relative humidity 0.5
    // at 101.325 kPa), added checked with the flow (clamped to 0..100), selected, and the
    // mixture computed. A text that is not an air state adds nothing; the status says why.
    // Returns false then.
    bool Add(std::string_view stateText, double flow);
    // "Delete selected item from list": removes the selected item, selects its neighbour and
    // recomputes; with nothing selected the status reads "No Item Selected...".
    void DeleteSelected();
    void SetChecked(int item, bool checked);
    // Selecting an item: it becomes the selection and Details() describes it.
    void Select(int item);
    // "Calculate Mixture": the checked items as states at the pressure, weighted by their
    // flows and mixed; the mixture text is "%0.1f/%0.1f" and the status "Ready...". With no
    // checked item the mixture text is empty and the status "No AirStates Selected...". A
    // mixture the library cannot form (all flows zero) empties the text; the status gives
    // the state check's message. A pressure that is not a number empties the text with the
    // status "Invalid air state".
    void Calculate();

    const std::vector<TItem> &Items() const { return items_; }
    int Selected() const { return selected_; }
    const std::string &MixtureText() const { return mixtureText_; }
    const TMoistAirState &Mixture() const { return mixture_; }
    const std::string &Status() const { return status_; }

    // "Ha=%0.1f kJ/kg, Wa=%0.1f g/kg, Rh=%0.1f %%, Td=%0.1f °C, ro=%0.4f kg/m³, Cp=%0.3f
    // kJ/kgK" of an item's state at the pressure; empty for no item, or when the pressure is
    // not a number.
    std::string Details(int item) const;

private:
    std::vector<TItem> items_;
    int selected_ = -1;
    std::string mixtureText_;
    TMoistAirState mixture_{};
    std::string status_;
};
