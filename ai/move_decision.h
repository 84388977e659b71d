// Where one computer-played unit goes next: it may hold, fire at a close
// target, or head for a goal hex chosen in a fixed order (boats and river
// crossings, its formation's way-points, its target, its headquarters, the
// nearest enemy-held objective, its own goal hex or the far side) and take
// one step towards it.
#pragma once
#include <cstdint>

// 1 when the unit entered at least one new hex, else 0. The caller may ask
// again while it reports a step. The decision may also fire in area mode,
// mark the unit as staying this turn, call smoke, advance or lay its
// formation's way-points, and turn the unit.
uint8_t UnitMoveDecision(int unit);
