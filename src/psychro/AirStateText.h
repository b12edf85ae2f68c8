#pragma once
// Air states as the user types and sees them: dry bulb and wet bulb joined by a slash
// ("24/17"), or a dry bulb alone at a default relative humidity. The check that turns
// an unsound state into a message, and the solve of a state from two of its properties.
#include "psychro/hygrolib/hygrolib.h"

#include <stdexcept>
#include <string>
#include <string_view>

// Raised by SolveState with the message the caller shows in its status line.
class EAirStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the psychrometrics library's last SetState, AirState, WetBulb, Humidity or
// Enthalpy gave no answer and wrote nothing (an argument that is not a finite number, a
// pair code outside the table, a null record: see hygrolib.h).
bool PsyGaveNoAnswer();

// The complete state of "db/wb" or "db" at pressure P (kPa). The dry bulb is clamped to
// -60..99; a wet bulb above the dry bulb is lowered to it, one below the wet bulb at 1 %
// relative humidity raised to that. A lone dry bulb takes the relative humidity
// defaultRH (fraction). A text that is not a number throws EConvertError; a pressure, or a
// default relative humidity a lone dry bulb needs, that is not a finite number throws
// EAirStateError("Invalid air state").
TMoistAirState StateFromText(std::string_view text, double defaultRH, double P);

// The two values in fmt (a Format pattern for one float) joined by "/".
std::string PairToText(std::string_view fmt, double first, double second);
// Dry bulb and wet bulb of s through PairToText.
std::string StateToText(const TMoistAirState &s, std::string_view fmt);

// "%0.1f/%0.1f" of the dry and wet bulb of a typed state (as StateFromText when the text
// has a "/", else a dry bulb at defaultRH) or of a dry bulb value. Throws as StateFromText,
// and EAirStateError("Invalid air state") for a dry bulb that is not a finite number.
std::string NormaliseStateText(std::string_view text, double defaultRH, double P);
std::string NormaliseStateText(double dryBulb, double defaultRH, double P);

// An empty text when s is sound, else the first message that applies ("Dry bulb too
// high...", ..., "Bad data..." when the psychrometrics library's last call failed).
std::string CheckState(const TMoistAirState &s);
// True when 0 <= RH <= 1, dry bulb >= wet bulb and W >= 0.
bool IsValidState(const TMoistAirState &s);

// Completes s from its pressure and the two properties named by pairCode (through the
// library's AirState) and checks it. Throws EAirStateError("Invalid air state"), leaving
// s unchanged, when the library gives no state; otherwise s is replaced by the solved
// state and a failed check throws EAirStateError with CheckState's message.
void SolveState(TMoistAirState &s, int pairCode);
