// Units held back as reinforcements arrive at the start of their side's turn.
#pragma once

void ArriveReinforcements(int side);
