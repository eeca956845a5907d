#include "platform/loudness_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ansi_text.h"

namespace platform {
namespace {

constexpr char kHeader[] = "jukebox loudness 2";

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

// Exactly 16 hexadecimal digits, as the fingerprint is written.
std::optional<std::uint64_t> hexNumber(const std::string& text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const char* digits = "0123456789abcdef";
        const char* digit = c ? std::strchr(digits, c) : nullptr;
        if (!digit) return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit - digits);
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

// Rounded to the six decimals the file keeps.
double asWritten(double value) { return std::round(value * 1e6) / 1e6; }

std::optional<MeasuredSong> songOfLine(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t tab = line.find('\t', at);
        if (tab == std::string::npos) return std::nullopt;
        fields.push_back(line.substr(at, tab - at));
        at = tab + 1;
    }
    MeasuredSong song;
    song.path = line.substr(at);
    const auto size = unsignedNumber(fields[0]), time = unsignedNumber(fields[1]);
    const auto fingerprint = hexNumber(fields[2]);
    if (song.path.empty() || !size || !time || !fingerprint) return std::nullopt;
    song.stamp = {*size, *time, *fingerprint};
    if (fields[3] == "-" && fields[4] == "-") return song;
    const auto lufs = decimal(fields[3], -200, 10), peak = decimal(fields[4], 0, 1);
    if (!lufs || !peak) return std::nullopt;
    // As text() writes them, so that a line read back is judged the same.
    const pcm::Loudness loudness{asWritten(*lufs), asWritten(*peak)};
    // A peak of silence, or one too low for that loudness, came from no
    // measurement: trusted, it would raise a loud song by the whole boost.
    if (!pcm::plausible(loudness)) return std::nullopt;
    song.loudness = loudness;
    return song;
}

// Windows' letter case ignored: single-byte letters only, never a second byte.
std::string foldedPath(const std::string& path) {
    std::string folded = path;
    for (std::size_t i = 0; i < folded.size(); i = ansi::nextCharacter(folded, i))
        if (folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
    return folded;
}

}  // namespace

std::uint64_t fingerprintOf(const std::string& head, const std::string& tail) {
    // 64-bit FNV-1a over both ends.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string* part : {&head, &tail})
        for (unsigned char byte : *part) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

LoudnessCache::LoudnessCache(const LoudnessCache& other) : songs_(other.songs_) { index(); }

LoudnessCache& LoudnessCache::operator=(const LoudnessCache& other) {
    if (this != &other) {
        songs_ = other.songs_;
        index();
    }
    return *this;
}

void LoudnessCache::index() {
    byPath_.clear();
    for (auto song = songs_.begin(); song != songs_.end(); ++song) byPath_[foldedPath(song->path)] = song;
}

// No string streams: they would bring the runtime's whole locale machinery
// into the static exe, twice its size for these few lines.
void LoudnessCache::read(const std::string& text) {
    songs_.clear();
    byPath_.clear();
    std::size_t length = text.size();
    if (length > kMostBytes) {  // cut: up to the last whole line within the limit
        const std::size_t lastBreak = text.rfind('\n', kMostBytes - 1);
        length = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    }
    std::size_t at = 0, lines = 0;
    for (bool header = true; at < length && lines < kMostEntries; header = false) {
        const std::size_t end = std::min(text.find('\n', at), length);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line.rfind(kHeader, 0) != 0) return;
            continue;
        }
        ++lines;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto song = songOfLine(line)) put(std::move(*song));
    }
}

std::string LoudnessCache::text() const {
    std::string out = std::string(kHeader) + "\r\n";
    for (const MeasuredSong& song : songs_) {
        char stamp[80];
        std::snprintf(stamp, sizeof stamp, "%llu\t%llu\t%016llx\t", static_cast<unsigned long long>(song.stamp.size),
                      static_cast<unsigned long long>(song.stamp.time),
                      static_cast<unsigned long long>(song.stamp.fingerprint));
        out += stamp;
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

const MeasuredSong* LoudnessCache::find(const std::string& path) const {
    const auto found = byPath_.find(foldedPath(path));
    return found == byPath_.end() ? nullptr : &*found->second;
}

void LoudnessCache::put(MeasuredSong song) {
    const std::string key = foldedPath(song.path);
    if (const auto old = byPath_.find(key); old != byPath_.end()) {
        songs_.erase(old->second);
        byPath_.erase(old);
    }
    // A line break in a path would split its line: such a path is not kept.
    if (song.path.find_first_of("\r\n") != std::string::npos) return;
    byPath_[key] = songs_.insert(songs_.end(), std::move(song));
    if (songs_.size() > kMostEntries) {
        byPath_.erase(foldedPath(songs_.front().path));
        songs_.pop_front();
    }
}

}  // namespace platform
