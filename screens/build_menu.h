// The engineers' build menu of the current side.
#pragma once
#include <cstdint>

void BuildMenu();
