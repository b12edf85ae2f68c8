/* hygrolib.h -- the psychrometrics library (libhygro.so), C ABI.
 *
 * Complete moist-air states from any defining pair of properties, adiabatic mixing,
 * the cooling-coil line (leaving state, apparatus dew point, bypass factor), the
 * specific heat of liquid water and the standard atmosphere.
 *
 * Units: pressure kPa, temperature degC, humidity ratio kg water / kg dry air,
 * enthalpy kJ/kg dry air, relative humidity as a fraction 0..1.
 *
 * Every function is safe to call with any argument. The contract: finite output, non-zero
 * PsyStatus -- a call that cannot give a sound answer leaves PsyStatus() non-zero and still
 * writes finite numbers (never NaN), the nearest state the equations allow.
 *
 * Except where no state can stand for the call. Then it gives no answer at all: it writes
 * nothing (the output state, *adp and *bypassFactor keep what they held), a function that
 * returns a number returns NaN, and PsyStatus() says why:
 *   HYGRO_NOT_FINITE    an argument the call uses is NaN or infinite: the pressure and the
 *                       two values of a pair (AirState: those of the in record); each
 *                       state's pressure, humidity ratio, enthalpy and flow weight
 *                       (MixFlows); the inlet's pressure, enthalpy and humidity ratio, the
 *                       enthalpy change and, when cooling, the bypass factor (flag 1) or *adp
 *                       (flag 0) (LeavingState); both states' enthalpy and humidity ratio and
 *                       the outlet's pressure (ApparatusDewPoint); the one argument of
 *                       HeatCapacity, Altitude and AtmPressure.
 *   HYGRO_BAD_PAIR      a pair code not in the table below.
 *   HYGRO_BAD_ARGUMENT  a null pointer, or no states to mix (MixFlows with highestIndex < 0).
 * Callers check PsyStatus() wherever the arguments come from outside the program (files,
 * typed text) before they use the answer.
 *
 * The status is kept per thread.
 */
#ifndef KELVORIN_HYGROLIB_H
#define KELVORIN_HYGROLIB_H

#if defined(HYGRO_BUILDING_LIBRARY)
#define HYGRO_API __attribute__((visibility("default")))
#else
#define HYGRO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One moist-air state: fifteen doubles, 120 bytes, in this order. */
typedef struct TMoistAirState {
    double Pressure;       /* barometric pressure, kPa */
    double DryBulb;        /* degC */
    double WetBulb;        /* thermodynamic wet bulb, degC */
    double Enthalpy;       /* kJ/kg dry air */
    double Humidity;       /* humidity ratio, kg/kg dry air */
    double RelHumidity;    /* fraction 0..1 */
    double DewPoint;       /* degC (frost point below the triple point) */
    double VapourPressure; /* kPa */
    double SatPressure;    /* saturation pressure at the dry bulb, kPa */
    double Density;        /* moist air, kg/m3 */
    double SpecificHeat;   /* moist air per kg of dry air, kJ/(kg K) */
    double Reserved;       /* always 0 */
    double Conductivity;   /* thermal conductivity of the air, kW/(m K) */
    double Viscosity;      /* dynamic viscosity of the air, Pa s */
    double FlowWeight;     /* share or flow of this state when states are mixed */
} TMoistAirState;

/* Property-pair codes: which two properties define a state (first, second). */
enum {
    HYGRO_DB_WB = 0,
    HYGRO_DB_H = 1,
    HYGRO_DB_W = 2,
    HYGRO_DB_RH = 3,
    HYGRO_DB_TD = 4,
    HYGRO_DB_PV = 5,
    HYGRO_DB_RHO = 7,
    HYGRO_WB_H = 8,
    HYGRO_WB_W = 9,
    HYGRO_WB_RH = 10,
    HYGRO_WB_TD = 11,
    HYGRO_WB_PV = 12,
    HYGRO_WB_PS = 13,
    HYGRO_WB_RHO = 14,
    HYGRO_H_W = 15,
    HYGRO_H_RH = 16,
    HYGRO_H_TD = 17,
    HYGRO_H_PV = 18,
    HYGRO_H_PS = 19,
    HYGRO_W_RH = 25,
    HYGRO_W_PS = 26,
    HYGRO_RH_TD = 28,
    HYGRO_RH_PV = 29,
    HYGRO_RH_PS = 30,
    HYGRO_TD_PS = 31,
    HYGRO_PV_PS = 32
};

/* PsyStatus() values. */
enum {
    HYGRO_OK = 0,
    HYGRO_BAD_PAIR = 1,       /* pair code not in the table above: nothing written */
    HYGRO_BAD_PRESSURE = 2,   /* pressure not positive or not finite; 101.325 used */
    HYGRO_OUT_OF_RANGE = 3,   /* a temperature outside -100..200 degC, or beyond boiling */
    HYGRO_INFEASIBLE = 4,     /* RH above 1, wet bulb above dry bulb, negative humidity... */
    HYGRO_NO_SOLUTION = 5,    /* the pair has no state (no root found) */
    HYGRO_BAD_ARGUMENT = 6,   /* null pointer, no states to mix, zero total weight... */
    HYGRO_NOT_FINITE = 7      /* an argument is NaN or infinite: nothing written */
};

/* out := the complete state from pressure and the two properties named by pairCode.
 * The flow weight of out is set to 1. */
HYGRO_API void SetState(TMoistAirState *out, double pressure, double first, double second, int pairCode);
/* out := the complete state from in's pressure and the two properties of in named by
 * pairCode; in's flow weight is kept. out and in may be the same record. */
HYGRO_API void AirState(TMoistAirState *out, const TMoistAirState *in, int pairCode);
HYGRO_API double WetBulb(double pressure, double first, double second, int pairCode);
HYGRO_API double Humidity(double pressure, double first, double second, int pairCode);
HYGRO_API double Enthalpy(double pressure, double first, double second, int pairCode);
/* Adiabatic mixture of states[0..highestIndex], each weighted by its flow weight:
 * weighted humidity ratio, enthalpy and pressure. out's flow weight is the total. Negative
 * weights or a zero total mix the states equally, with HYGRO_BAD_ARGUMENT and out's flow
 * weight 0. */
HYGRO_API void MixFlows(TMoistAirState *out, const TMoistAirState *states, int highestIndex);
/* Coil leaving state. The leaving enthalpy is inlet enthalpy + enthalpyChange (kJ/kg,
 * negative when cooling); the leaving state lies on the straight coil line (enthalpy,
 * humidity ratio) from the inlet to the saturated state at the apparatus dew point *adp.
 * flag 0: *adp is given; it is lowered to the leaving state when the enthalpy change
 *         reaches beyond it (the leaving state is then saturated).
 * flag 1: *adp is found so that leaving = adp + bypassFactor * (inlet - adp).
 * A non-negative enthalpy change heats at constant humidity ratio; *adp is not changed. */
HYGRO_API void LeavingState(TMoistAirState *out, TMoistAirState inlet, int flag, double enthalpyChange,
                            double bypassFactor, double *adp);
/* The dry bulb where the straight line from inlet through outlet (enthalpy, humidity
 * ratio) meets the saturation curve; *bypassFactor := the outlet's share of the way
 * from that point back to the inlet (0 when the outlet is saturated). */
HYGRO_API double ApparatusDewPoint(TMoistAirState inlet, TMoistAirState outlet, double *bypassFactor);
/* Specific heat of liquid water at waterTemperature degC, kJ/(kg K); fit valid 0..130. */
HYGRO_API double HeatCapacity(double waterTemperature);
/* Standard atmosphere: altitude in m from barometric pressure in kPa and back. */
HYGRO_API double Altitude(double pressure);
HYGRO_API double AtmPressure(double altitude);
/* 0 when the preceding call on this thread succeeded, else one of the codes above. */
HYGRO_API int PsyStatus(void);

#ifdef __cplusplus
}
#endif

#endif /* KELVORIN_HYGROLIB_H */
