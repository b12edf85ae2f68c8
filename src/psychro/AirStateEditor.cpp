#include "psychro/AirStateEditor.h"

#include "psychro/AirStateFile.h"
#include "psychro/AirStateText.h"

#include <stdexcept>

TAirStateEditor::TAirStateEditor(const TMoistAirState &state, std::string name)
    : state_(state), lastValid_(state), name_(std::move(name))
{
}

void TAirStateEditor::EditRow(int row, double value)
{
    if (row < 2 || row > 12)
        return;
    if (row >= 3)
        combin_.Touch(row - 2);
    SetAirStateRowValue(state_, row, value);
    solve();
}

void TAirStateEditor::solve()
{
    status_ = kAirStateReady;
    try {
        SolveState(state_, combin_.PairCode());
        lastValid_ = state_;
    } catch (const EAirStateError &e) {
        status_ = e.what();
    }
}

void TAirStateEditor::Paste(std::string_view text)
{
    try {
        const TMoistAirState s = StateFromText(text, 0.5, state_.Pressure);
        combin_.Touch(1);
        combin_.Touch(2);
        state_ = s;
        solve();
    } catch (const std::exception &e) {
        status_ = e.what();
    }
}

bool TAirStateEditor::CanSave()
{
    if (status_ == kAirStateReady)
        return true;
    status_ = kCantSaveInvalid;
    return false;
}

void TAirStateEditor::Close()
{
    if (status_ != kAirStateReady) {
        state_ = lastValid_;
        status_ = kAirStateReady;
    }
}

void TAirStateEditor::Load(const TMoistAirState &state)
{
    state_ = state;
    lastValid_ = state;
    status_ = kAirStateReady;
}

std::pair<int, int> TAirStateEditor::PairRows() const
{
    const std::string &pair = combin_.Pair();
    const std::string letters = kAirPropertyLetters;
    return {static_cast<int>(letters.find(pair[0])) + 2, static_cast<int>(letters.find(pair[1])) + 2};
}
