#pragma once
// What keeps pz.ini's packs safe from the profile functions, which rewrite
// the whole file on every save: the file as it was before the last save stays
// as pz.ini.bak; bytes they would change are kept first in a copy that no
// later save overwrites; a file saved as UTF-8 is converted to code page 936
// once, its original kept. The user is told of each copy made, and of a
// backup that could not be made.
#include <optional>
#include <string>

#include "platform/platform.h"

namespace packs {

class SettingsKeeper {
public:
    // Before a save: bytes the profile functions would change are kept,
    // unless they are what the program's own last save left. False when they
    // needed keeping and no copy could be made: the save must not go ahead.
    bool keepUnreadable(platform::Platform& platform);
    // False when no backup could be made (the save tells the user once it
    // knows whether it saved at all).
    bool backUp(platform::Platform& platform);
    // After a save.
    void saved(platform::Platform& platform);

private:
    std::optional<std::string> ours_;  // the file as the last save left it
};

// Before the packs are listed.
void adoptUnicodeSettings(platform::Platform& platform);
// A file of ours that Notepad saved as UTF-8 or as UTF-16 ("Unicode";
// jukebox.ini too) is converted to code page 936 once, its original kept as
// FILE.utf8 or FILE.utf16; the user is then told which, with the copy's name.
struct ConversionTold {
    const char* fromUtf8;
    const char* fromUtf16;
};
void adoptUnicodeFile(platform::Platform& platform, const std::string& file, const ConversionTold& told);

}  // namespace packs
