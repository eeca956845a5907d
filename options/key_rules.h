#pragma once
// Which keys a key setting (push-to-talk, the pack keys) may hold. Not a
// modifier (held down for a song it would turn every hot key and the game's
// keys into Alt+F4 and the like), not Esc (the restart, and the game's own),
// not a mouse button (a key-down of its code is no click), and not a key a
// row already plays on (holding it would play that row).
#include <string>
#include <vector>

#include "model/settings.h"
#include "options/window_menu.h"

namespace options {

bool isModifierKey(int virtualKey);
// True when the key may be the setting's; `rowKeys` are the rows' and the other settings' keys.
bool keyAllowed(int virtualKey, const std::vector<int>& rowKeys);

// The key settings as jukebox.ini gives them, each against what holds a key
// before it: push-to-talk against the rows (`rowKeys`, row 1 first), the
// previous pack's key against push-to-talk, the next pack's against both. A
// pack key on a row's key stays: it stands aside while that row is armed, and
// the rows change with the pack. A key that cannot be used becomes none. What
// was refused, for the user: each setting with its key and what keeps it
// (上一个音乐包键 F9（已是按住说话键）); empty when nothing was.
std::string refuseUnusableKeys(model::Settings& settings, const std::vector<int>& rowKeys);

// What holds `virtualKey` besides `setting` itself, as the user calls it: a
// row (第 2 行的热键, `rowKeys` row 1 first) or another key setting
// (按住说话键); empty when nothing does.
std::string keyHolder(int virtualKey, WindowMenu::KeySetting setting, const model::Settings& settings,
                      const std::vector<int>& rowKeys);

// A pack key that could not be held, for the title bar: the setting, its key,
// and the row that holds it when one does (下一个音乐包键 F2（已是第 2 行的热键）).
std::string packKeyNotHeld(WindowMenu::KeySetting setting, const model::Settings& settings,
                           const std::vector<int>& rowKeys);

}  // namespace options
