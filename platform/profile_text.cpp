/*
 * Reads and edits profile text held in a string, without changing any line it does not rewrite.
 * `linesOf` splits the text into byte ranges, and `find` walks those ranges once. It records the
 * first header whose trimmed name matches the wanted section, the first matching key line before
 * the next header, and the section's last non-blank line. The public functions then either read
 * the key's value or build new text by splicing around those indexes. The buffer-sized variants
 * cut the results the way a caller's fixed character buffer would.
 */
#include "platform/profile_text.h"

#include <optional>

#include "platform/ansi_text.h"

namespace platform {
namespace {

struct Line {
    std::size_t begin, end;  // the line's bytes without its line end
    std::size_t next;        // where the following line begins
};

// Empty text gives no lines, and a last line without a newline ends at the text's end. For
// example, "a\r\nb" gives {0,1,3} and {3,4,4]: the CR is dropped from `end`, but `next` still
// skips it.
std::vector<Line> linesOf(const std::string& text) {
    std::vector<Line> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t next = newline == std::string::npos ? text.size() : newline + 1;
        std::size_t end = newline == std::string::npos ? text.size() : newline;
        if (end > at && text[end - 1] == '\r') --end;
        lines.push_back({at, end, next});
        at = next;
    }
    return lines;
}


// A line is a header when its first non-blank byte is '['. The name runs to the first ']', or to
// the line's end when there is none, and is then trimmed again, so "[ Main ]" gives "Main".
std::optional<std::string> sectionName(const std::string& line) {
    const std::string t = ansi::trimBlanks(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const auto close = t.find(']');
    return ansi::trimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct Entry {
    std::string key, value;
};

// Blank lines, lines starting with ';' and lines without '=' are not entries. The key is
// everything before the first '=', so "a=b=c" gives key "a" and value "b=c".
std::optional<Entry> entryOf(const std::string& line) {
    const std::string t = ansi::trimBlanks(line);
    if (t.empty() || t[0] == ';') return std::nullopt;
    const auto equals = t.find('=');
    if (equals == std::string::npos) return std::nullopt;
    std::string value = ansi::trimBlanks(t.substr(equals + 1));
    // Only a matching pair of quotes is removed: "\"x\"" gives x, while "\"x'" is kept as it
    // stands.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return Entry{ansi::trimBlanks(t.substr(0, equals)), value};
}

struct Found {
    std::optional<std::size_t> section;  // index of the section's line
    std::optional<std::size_t> entry;    // index of the key's line
    std::size_t lastContent = 0;         // last non-blank line of the section
};

// Only the first section with the wanted name is searched: the loop stops at the next header after
// it.
Found find(const std::string& text, const std::vector<Line>& lines, const std::string& section,
           const std::string& key) {
    Found found;
    const std::string wantedSection = ansi::trimBlanks(section), wantedKey = ansi::trimBlanks(key);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (const auto name = sectionName(line)) {
            if (found.section) break;  // the section ended
            // The header line itself becomes `lastContent`, so an empty section still has a line
            // to insert after.
            if (ansi::equalIgnoringCase(*name, wantedSection)) found.section = found.lastContent = i;
            continue;
        }
        if (!found.section) continue;
        // Comment lines also count as content, so a new key goes after a trailing comment.
        if (!ansi::trimBlanks(line).empty()) found.lastContent = i;
        const auto entry = entryOf(line);
        // If a key appears twice, the first occurrence wins, for both reading and replacing.
        if (!found.entry && entry && ansi::equalIgnoringCase(entry->key, wantedKey)) found.entry = i;
    }
    return found;
}

}  // namespace

std::string profileValue(const std::string& text, const std::string& section, const std::string& key) {
    const auto lines = linesOf(text);
    const Found found = find(text, lines, section, key);
    // A missing section or key reads as an empty string, the same as a present key with an empty
    // value.
    if (!found.entry) return {};
    const Line& line = lines[*found.entry];
    return entryOf(text.substr(line.begin, line.end - line.begin))->value;
}

std::string withProfileValue(const std::string& text, const std::string& section, const std::string& key,
                             const std::string& value) {
    const auto lines = linesOf(text);
    const Found found = find(text, lines, section, key);
    // A missing section is appended with CRLF line ends and a blank line before it. For example,
    // "a=1" becomes "a=1\r\n\r\n[S]\r\nk=v\r\n". Empty text gets only the new section.
    if (!found.section) {
        std::string result = text;
        if (!result.empty() && result.back() != '\n') result += "\r\n";
        if (!result.empty()) result += "\r\n";
        return result + "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    }
    if (found.entry) {
        const Line& line = lines[*found.entry];
        // The key is written back as it was stored, with its original case, and only the bytes
        // from `begin` to `end` are replaced, so the old line end remains.
        const std::string storedKey = entryOf(text.substr(line.begin, line.end - line.begin))->key;
        return text.substr(0, line.begin) + storedKey + "=" + value + text.substr(line.end);
    }
    const Line& last = lines[found.lastContent];
    // Only the file's final line can lack a newline. In that case a CRLF is added before the new
    // key so that it starts a line of its own.
    const bool lineEnded = last.next > 0 && text[last.next - 1] == '\n';
    return text.substr(0, last.next) + (lineEnded ? "" : "\r\n") + key + "=" + value + "\r\n" +
           text.substr(last.next);
}

std::vector<std::string> profileSections(const std::string& text) {
    std::vector<std::string> names;
    for (const Line& line : linesOf(text))
        if (auto name = sectionName(text.substr(line.begin, line.end - line.begin))) names.push_back(*name);
    return names;
}

std::string profileString(const std::string& text, const std::string& section, const std::string& key,
                          std::size_t bufferSize) {
    // A zero buffer holds nothing, not even the closing zero.
    if (bufferSize == 0) return {};
    std::string value = profileValue(text, section, key);
    // One character is kept for the zero: with `bufferSize` 5, "abcdefg" becomes "abcd".
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

std::vector<std::string> profileSectionNames(const std::string& text, std::size_t bufferSize) {
    std::vector<std::string> names;
    std::size_t used = 0;
    for (std::string& name : profileSections(text)) {
        // With `bufferSize` 10 and names "ab", "cde", "f", "g": "ab" needs 4 and `used` becomes 3,
        // "cde" needs 8 and `used` becomes 7, "f" needs 10 and `used` becomes 9, and "g" would
        // need 12, so the list stops there. Shorter names later in the list are not tried.
        if (used + name.size() + 2 > bufferSize) break;  // each name and its zero, then the closing zero
        used += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace platform
