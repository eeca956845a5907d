/*
 * Builds the shared table of private-profile cases and runs any one of them against a ProfileApi.
 * Each Case may start from an existing file and lists steps that write, read, list sections or
 * look for byte runs in the file. run performs the steps in their listed order on the same api, so
 * later reads see earlier writes. It does not stop at a failed step; it gathers one message per
 * failed step for the caller to report.
 */
#include "tests/shared/profile_cases.h"

namespace profile_cases {
namespace {

// Code page 936 bytes, so that names and paths in the cases hold two-byte characters the way a
// pack file does.
const std::string kHotkey = "\xbf\xec\xbd\xdd\xbc\xfc";  // 快捷键
const std::string kPath = "\xc2\xb7\xbe\xb6";            // 路径
const std::string kShallow = "\x9c\x5c";                 // 淺, second byte 5C
const std::string kSong = "\xb8\xe8";                    // 歌

// A Write step keeps the value to store in `value`; its `expected` list stays empty.
Step write(std::string section, std::string key, std::string value) {
    return {Step::Write, std::move(section), std::move(key), std::move(value), {}};
}
// A Read step reuses `value` for the text the read must return; an absent key is expected to give
// "".
Step read(std::string section, std::string key, std::string expected) {
    return {Step::Read, std::move(section), std::move(key), std::move(expected), {}};
}
// Sections and FileHasInOrder steps carry their list in `expected` and leave section, key and
// value empty.
Step sections(std::vector<std::string> names) { return {Step::Sections, {}, {}, {}, std::move(names)}; }
Step inOrder(std::vector<std::string> runs) { return {Step::FileHasInOrder, {}, {}, {}, std::move(runs)}; }

// Wraps each item in brackets so that messages show where names start and end: {"A","B"} gives
// "[A][B]", and an empty list gives "".
std::string join(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& item : items) s += "[" + item + "]";
    return s;
}

}  // namespace

// Fields are given in Case order: name, whether the file exists, its first bytes, the steps, and,
// where given, validText.
std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back({"missing file", false, "", {read("A", "k", ""), sections({})}});
    all.push_back({"first write creates file, section and key", false, "",
                   {write("A", "k", "v"), read("A", "k", "v"), sections({"A"}), inOrder({"[A]", "k=v"})}});

    // Writes 13 hotkey keys with values 101 to 113 and then 13 path keys. The expected runs follow
    // that writing order after "[Pack]", so the file must keep keys in the order they were first
    // written. Key 10 reads back as 110.
    Case pack{"26 keys in writing order", false, "", {}};
    std::vector<std::string> order{"[Pack]"};
    for (int k = 1; k <= 13; ++k) {
        pack.steps.push_back(write("Pack", kHotkey + std::to_string(k), std::to_string(100 + k)));
        order.push_back(kHotkey + std::to_string(k) + "=" + std::to_string(100 + k));
    }
    for (int k = 1; k <= 13; ++k) {
        pack.steps.push_back(write("Pack", kPath + std::to_string(k), "C:\\" + std::to_string(k) + ".mp3"));
        order.push_back(kPath + std::to_string(k) + "=C:\\" + std::to_string(k) + ".mp3");
    }
    pack.steps.push_back(read("Pack", kHotkey + "10", "110"));
    pack.steps.push_back(inOrder(order));
    all.push_back(pack);

    // Rewriting k1 must leave it ahead of k2 rather than moving it to the end.
    all.push_back({"replacing a value in place", false, "",
                   {write("A", "k1", "1"), write("A", "k2", "2"), write("A", "k1", "3"), read("A", "k1", "3"),
                    inOrder({"k1=3", "k2=2"})}});
    // The run ends in "\r\n", so the emptied key must stay as a line of its own instead of being
    // dropped.
    all.push_back({"the empty value is stored as key=", false, "",
                   {write("A", kPath + "3", "x"), write("A", kPath + "3", ""), read("A", kPath + "3", ""),
                    inOrder({kPath + "3=\r\n"})}});
    all.push_back({"sections differing only in letter case are one", false, "",
                   {write("Abc", "k", "1"), write("aBC", "k", "2"), read("ABC", "k", "2"), sections({"Abc"})}});
    all.push_back({"a new section follows the others", true, "[A]\r\nk=1\r\n",
                   {write("B", "k", "2"), sections({"A", "B"}), read("A", "k", "1"), read("B", "k", "2")}});
    all.push_back({"code page 936 bytes with a 5C second byte", false, "",
                   {write(kSong + kShallow, kPath + "1", "D:\\" + kSong + "\\a" + kShallow + ".mp3"),
                    read(kSong + kShallow, kPath + "1", "D:\\" + kSong + "\\a" + kShallow + ".mp3"),
                    sections({kSong + kShallow})}});
    all.push_back({"a hand-written file with blank lines, comments and spaces", true,
                   "; packs\r\n\r\n[ Pack ]\r\n  " + kHotkey + "1 = 112 \r\n\r\n; more\r\n[Other]\r\nx=1\r\n",
                   {read("Pack", kHotkey + "1", "112"), read("Other", "x", "1"), sections({"Pack", "Other"})}});
    all.push_back({"unknown keys keep their values on save", true, "[P]\r\nfoo=bar baz\r\n[Q]\r\ny=2\r\n",
                   {write("P", kHotkey + "1", "5"), read("P", "foo", "bar baz"), read("P", kHotkey + "1", "5"),
                    read("Q", "y", "2"), sections({"P", "Q"})}});
    all.push_back({"quoted values lose their quotes", true, "[P]\r\nk=\"a b\"\r\n", {read("P", "k", "a b")}});
    // Asking for "a" finds [A]'s k=1 and not [a]'s k=2: names match regardless of letter case, and
    // the first such section wins.
    all.push_back({"the first of two like-named sections counts", true, "[A]\r\nk=1\r\n[B]\r\nk=3\r\n[a]\r\nk=2\r\n",
                   {read("a", "k", "1")}});
    all.push_back({"no line end at the end of the file", true, "[A]\r\nk=1",
                   {write("A", "j", "2"), read("A", "k", "1"), read("A", "j", "2")}});
    all.push_back({"bare line feeds", true, "[A]\nk=1\n[B]\nj=2\n", {read("A", "k", "1"), read("B", "j", "2")}});
    all.push_back({"a section name ending in a lone lead byte", true, "4P[]\r\nk\n",
                   {write("\xfe\xff\xff\xc7", "k", "v"), read("\xfe\xff\xff\xc7", "k", "v")},
                   false});
    all.push_back({"a last line ending in a bare carriage return", true, "[P]\r\nz=1\r",
                   {write("P", "k", "2"), read("P", "k", "2"), read("P", "z", "1")}});
    all.push_back({"values lose blanks of every kind at their ends", true, "[P]\r\nk=\v x\f\r\n",
                   {read("P", "k", "x")}});
    all.push_back({"a line without equals sign is passed over", true, "[A]\r\nlonely\r\nk=1\r\n",
                   {read("A", "k", "1")}});
    return all;
}

// Each step only adds a message when it fails, so one run reports every failed step of a case.
std::vector<std::string> run(const Case& c, ProfileApi& api) {
    std::vector<std::string> failures;
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Write:
                if (!api.write(step.section, step.key, step.value)) failures.push_back("write refused: " + step.key);
                break;
            case Step::Read: {
                const std::string got = api.read(step.section, step.key);
                if (got != step.value)
                    failures.push_back("read " + step.section + "/" + step.key + ": got '" + got + "', want '" +
                                       step.value + "'");
                break;
            }
            case Step::Sections: {
                const auto got = api.sections();
                // The whole vector is compared, so both the order and the exact spelling of the
                // listed names count.
                if (got != step.expected)
                    failures.push_back("sections: got " + join(got) + ", want " + join(step.expected));
                break;
            }
            case Step::FileHasInOrder: {
                const std::string bytes = api.fileBytes();
                std::size_t at = 0;
                // Each run is searched from just past the previous match. For "[A]\r\nk=v\r\n",
                // "[A]" is found at 0, so the search resumes at 3 and finds "k=v" at 5. The first
                // run not found ends the step with one message.
                for (const std::string& run : step.expected) {
                    const auto found = bytes.find(run, at);
                    if (found == std::string::npos) {
                        failures.push_back("file lacks, or has out of order: " + run);
                        break;
                    }
                    at = found + run.size();
                }
                break;
            }
        }
    }
    return failures;
}

}  // namespace profile_cases
