// Suppression and the pauses after battle messages.
#pragma once
#include <cstdint>

// stand-in: the full rule comes with suppression and message pauses
void AddSuppression(int16_t unit, int16_t amount);
// stand-in: the full rule comes with suppression and message pauses
void SuppressIfReady(int16_t unit, int16_t amount);
// stand-in: the full rule comes with suppression and message pauses
void MessagePause();
