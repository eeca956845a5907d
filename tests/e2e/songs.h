#pragma once
// The test songs beside the test program, and packs that use them.
#include <string>
#include <vector>

namespace e2e {

// The folder of the test songs: row k sings 200 + 100 k Hz for a second,
// long3s.mp3 1000 Hz for three.
std::string songsFolder();

// A pz.ini section whose row k is on the key F(k + 4) and sings songs[k - 1]
// (a full path; empty for no song).
std::string packOfSongs(const std::string& name, const std::vector<std::string>& songs);

}  // namespace e2e
