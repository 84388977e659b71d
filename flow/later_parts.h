// Entries of the title menu and of the battle flow whose screens come
// later: each says so and returns, so the menu (or the battle) goes on.
#pragma once
#include <cstdint>

// A box "<what> is not available yet" for a second or until a key or click.
void NotAvailableYet(const char* what);
