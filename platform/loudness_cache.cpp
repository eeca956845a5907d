#include "platform/loudness_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ansi_text.h"

namespace platform {
namespace {

constexpr char kHeader[] = "jukebox loudness 1";

// A whole unsigned decimal number of at most 20 digits.
std::optional<std::uint64_t> unsignedNumber(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// A finite decimal within [low, high], written by us: digits, one point, a sign.
std::optional<double> decimal(const std::string& text, double low, double high) {
    if (text.empty() || text.size() > 24 || text.find_first_not_of("-.0123456789") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<MeasuredSong> songOfLine(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t tab = line.find('\t', at);
        if (tab == std::string::npos) return std::nullopt;
        fields.push_back(line.substr(at, tab - at));
        at = tab + 1;
    }
    MeasuredSong song;
    song.path = line.substr(at);
    const auto size = unsignedNumber(fields[0]), time = unsignedNumber(fields[1]);
    if (song.path.empty() || !size || !time) return std::nullopt;
    song.size = *size;
    song.time = *time;
    if (fields[2] == "-") return song;
    const auto lufs = decimal(fields[2], -200, 10), peak = decimal(fields[3], 0, 1);
    if (!lufs || !peak) return std::nullopt;
    song.loudness = pcm::Loudness{*lufs, *peak};
    return song;
}

}  // namespace

// No string streams: they would bring the runtime's whole locale machinery
// into the static exe, twice its size for these few lines.
void LoudnessCache::read(const std::string& text) {
    songs_.clear();
    std::size_t at = 0;
    for (bool header = true; at < text.size(); header = false) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line.rfind(kHeader, 0) != 0) return;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto song = songOfLine(line)) put(std::move(*song));
    }
}

std::string LoudnessCache::text() const {
    std::string out = std::string(kHeader) + "\r\n";
    for (const MeasuredSong& song : songs_) {
        out += std::to_string(song.size) + '\t' + std::to_string(song.time) + '\t';
        if (song.loudness) {
            char measured[64];
            std::snprintf(measured, sizeof measured, "%.6f\t%.6f", song.loudness->lufs, song.loudness->peak);
            out += measured;
        } else {
            out += "-\t-";
        }
        out += '\t' + song.path + "\r\n";
    }
    return out;
}

const MeasuredSong* LoudnessCache::find(const std::string& path, std::uint64_t size, std::uint64_t time) const {
    for (auto song = songs_.rbegin(); song != songs_.rend(); ++song)
        if (ansi::equalIgnoringCase(song->path, path)) return song->size == size && song->time == time ? &*song : nullptr;
    return nullptr;
}

void LoudnessCache::put(MeasuredSong song) {
    for (auto old = songs_.begin(); old != songs_.end(); ++old)
        if (ansi::equalIgnoringCase(old->path, song.path)) {
            songs_.erase(old);
            break;
        }
    // A line break in a path would split its line: such a path is not kept.
    if (song.path.find_first_of("\r\n") != std::string::npos) return;
    songs_.push_back(std::move(song));
    if (songs_.size() > kMostEntries) songs_.erase(songs_.begin());
}

}  // namespace platform
