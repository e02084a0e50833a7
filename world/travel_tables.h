// Reachability and travel days of the holdings from one origin holding, and
// the nearest of a list of holdings. The tables live in the council block and
// hold the last computation, whoever asked for it.
#pragma once

#include <cstdint>

constexpr uint32_t TRAVEL_UNREACHABLE = 0xFFFF;

// marks[i] (one byte per holding) := 1 for every holding whose cell a
// reachability flood for the clan from holding h's cell reached, else 0.
// The flood goes into the world's shared reachability field.
void MarkReachableHoldings(uint32_t clan, uint32_t h, uint8_t* marks);

// reachable[i] := 1 for every holding whose cell a reachability flood from
// holding h's cell reached for the council clan (the holdings where the flood
// stops included).
void ComputeHoldingReachability(uint32_t h);
uint32_t HoldingIsReachable(uint32_t i);

// Travel days from holding h, of the player travelling as a party without
// troops (army 0 borrowed as the probe and put back byte for byte).
void ComputeHoldingTravelDays(uint32_t h);
uint32_t HoldingTravelDays(uint32_t i);
uint32_t HoldingWithinDays(uint32_t i, uint32_t days);

// Days for a flood distance at s cells a day: (d + s - 1) / s, 0xFFFF when
// the cell was not reached.
uint32_t DistanceToDays(uint32_t distance, uint32_t speed);

// The holding of ids[0..n-1] with the fewest travel days, equal days decided
// by a 50 % draw per later holding; 255 when none is reachable (or n is 0).
uint32_t PickNearestHoldingOf(const uint32_t* ids, uint32_t n);
uint32_t PickNearestHoldingOf(const uint16_t* ids, uint32_t n);
// The same over the council's candidates.
uint32_t PickNearestHolding(uint32_t n);
