#include "psychro/AirMixture.h"

#include "psychro/AirStateText.h"
#include "services/Format.h"

#include <algorithm>
#include <stdexcept>

bool TAirMixture::Add(std::string_view stateText, double flow)
{
    std::string text;
    try {
        text = NormaliseStateText(stateText, 0.5, 101.325);
    } catch (const std::exception &e) {
        status_ = e.what();
        return false;
    }
    items_.push_back({text, std::clamp(flow, 0.0, kMixLargestFlow), true});
    selected_ = static_cast<int>(items_.size()) - 1;
    Calculate();
    return true;
}

void TAirMixture::DeleteSelected()
{
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) {
        status_ = "No Item Selected...";
        return;
    }
    items_.erase(items_.begin() + selected_);
    if (selected_ >= static_cast<int>(items_.size()))
        selected_ = static_cast<int>(items_.size()) - 1;
    Calculate();
}

void TAirMixture::SetChecked(int item, bool checked)
{
    if (item >= 0 && item < static_cast<int>(items_.size()))
        items_[static_cast<std::size_t>(item)].Checked = checked;
}

void TAirMixture::Select(int item)
{
    selected_ = item >= 0 && item < static_cast<int>(items_.size()) ? item : -1;
}

void TAirMixture::Calculate()
{
    std::vector<TMoistAirState> states;
    mixtureText_.clear();
    try {
        for (const TItem &item : items_) {
            if (!item.Checked)
                continue;
            TMoistAirState s = StateFromText(item.State, 0.5, Pressure);
            s.FlowWeight = item.Flow;
            states.push_back(s);
        }
    } catch (const std::exception &e) { // a pressure that is not a number
        status_ = e.what();
        return;
    }
    if (states.empty()) {
        status_ = "No AirStates Selected...";
        return;
    }
    MixFlows(&mixture_, states.data(), static_cast<int>(states.size()) - 1);
    const std::string problem = CheckState(mixture_);
    if (!problem.empty()) {
        status_ = problem;
        return;
    }
    mixtureText_ = StateToText(mixture_, "%0.1f");
    status_ = "Ready...";
}

std::string TAirMixture::Details(int item) const
{
    if (item < 0 || item >= static_cast<int>(items_.size()))
        return {};
    TMoistAirState s;
    try {
        s = StateFromText(items_[static_cast<std::size_t>(item)].State, 0.5, Pressure);
    } catch (const std::exception &) {
        return {};
    }
    return Format("Ha=%0.1f kJ/kg, Wa=%0.1f g/kg, Rh=%0.1f %%, Td=%0.1f °C, ro=%0.4f kg/m³, Cp=%0.3f kJ/kgK",
                  s.Enthalpy, s.Humidity * 1000, s.RelHumidity * 100, s.DewPoint, s.Density, s.SpecificHeat);
}
