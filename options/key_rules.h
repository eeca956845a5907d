#pragma once
// Which keys a key setting (push-to-talk, the pack keys) may hold. Not a
// modifier (held down for a song it would turn every hot key and the game's
// keys into Alt+F4 and the like), not Esc (the restart, and the game's own),
// not a mouse button (a key-down of its code is no click), and not a key a
// row already plays on (holding it would play that row).
#include <vector>

namespace options {

bool isModifierKey(int virtualKey);
// True when the key may be the setting's; `rowKeys` are the rows' and the other settings' keys.
bool keyAllowed(int virtualKey, const std::vector<int>& rowKeys);

}  // namespace options
