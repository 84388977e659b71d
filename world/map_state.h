// Keeping the map's tables in step with the units and marks standing on it.
#pragma once

// Amphibious tanks on water take their swimming picture, keeping the hull
// and turret icons they had; back on land they show those again. Wrecks
// keep whatever icon they have.
void UpdateDdTanks();
// The dug-in flag goes from every hex of the map no live dug-in mark stands
// on, so that a loaded battle shows no position nobody dug.
void ClearOrphanDugInFlags();
