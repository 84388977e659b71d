// Whether a nation has anything a side could buy, so that a battle in which
// one side could buy nothing is refused with a word before it starts.
#pragma once
#include <span>
#include <string>

// Whether the nation's order-of-battle file is there, whole.
bool HasOobFile(int nation);

// Empty when the nation's order-of-battle file reads and offers at least one
// formation in service at the scenario's date; otherwise the sentence that
// says why not ("... has no order of battle (obat012.obf is missing)").
std::string NothingToBuy(int nation);

// Whether every player's nation (player 1 first) has something to buy; when
// not, a notice names each player whose nation has nothing, with the reason,
// and ends with the advice.
bool PlayersCanBuy(std::span<const int> nations, const char* advice);

// A box over the middle of the screen with the text (lines split at '\n'),
// until a key or a click.
void ShowSetupNotice(const std::string& text);
