#pragma once
// A song's file opened for reading by its name in 936 text: the C library's
// fopen would read the name in the system's code page.
#include <cstdio>
#include <string>

namespace platform {
namespace win32 {

std::FILE* openSongFile(const std::string& path);  // null when it cannot be opened

}  // namespace win32
}  // namespace platform
