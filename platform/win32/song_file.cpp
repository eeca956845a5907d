/*
 * Opens a song by its 936-text name through the wide-character call; an empty name opens nothing.
 */
#include "platform/win32/song_file.h"

#include "platform/win32/text_936.h"

namespace platform {
namespace win32 {

std::FILE* openSongFile(const std::string& path) { return path.empty() ? nullptr : _wfopen(toWide(path).c_str(), L"rb"); }

}  // namespace win32
}  // namespace platform
