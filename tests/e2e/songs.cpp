/*
 * Builds pz.ini text for test packs: the section header, then the key lines of all rows, then
 * their path lines, with rows counted from 1.
 */
#include "tests/e2e/songs.h"

#include <windows.h>

#include "tests/e2e/driver.h"

namespace e2e {

std::string songsFolder() { return ownDirectory() + "songs\\"; }

std::string packOfSongs(const std::string& name, const std::vector<std::string>& songs) {
    std::string ini = "[" + name + "]\r\n";
    for (std::size_t k = 1; k <= songs.size(); ++k)
        ini += cp936("快捷键") + std::to_string(k) + "=" + std::to_string(VK_F5 + k - 1) + "\r\n";
    for (std::size_t k = 1; k <= songs.size(); ++k)
        ini += cp936("路径") + std::to_string(k) + "=" + songs[k - 1] + "\r\n";
    return ini;
}

}  // namespace e2e
