// The scenario editor's set-up screen.
#pragma once
#include <cstdint>

void ScenarioEditorSetup();
