#pragma once
// Whether the player's progress reaches the disk. A store whose writes start failing (a read-only
// file, a full disk) reports it here once, keeps the unsaved values in memory and writes them at the
// next save point that succeeds; the game shows the message while it lasts.

#include <string>
#include <string_view>

namespace store {

// Why progress cannot be saved now ("save store /x/save.db: cannot save progress (disk is full) ..."),
// or empty while every write lands.
std::string WriteTrouble();
bool HasWriteTrouble();
// The reason alone, as SQLite gave it ("database or disk is full"), for the screen; empty as above.
std::string WriteTroubleReason();
// Grows by one with every new trouble (for showing each one once).
int WriteTroubleCount();

// For the stores: `what` ("save", "settings") begins or ends a trouble; `line` is the whole message.
void BeginWriteTrouble(std::string_view what, std::string reason, std::string line);
void EndWriteTrouble(std::string_view what);

}  // namespace store
