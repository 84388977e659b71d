// A unit that is shot at may turn to face the unit that fired: a vehicle
// after a heavy or guided shot (and it may fire its smoke dischargers), a
// unit on foot after a direct-fire shot. The farther and the greener the
// unit, the less likely. Installed as the fire rules' facing hooks.
#pragma once

// unit: the unit fired at.
void VehicleFaceFirer(int unit, int firer);
void UnitFaceFirer(int unit, int firer);
