#pragma once
// One table of private-profile cases, run against our own profile text
// (native tests) and the system's profile functions (under Wine), so that
// both keep a pack file the same way.
#include <string>
#include <vector>

namespace profile_cases {

struct Step {
    enum Kind { Write, Read, Sections, FileHasInOrder } kind;
    std::string section, key, value;  // Write: the value; Read: the expected value
    std::vector<std::string> expected;  // Sections: names; FileHasInOrder: byte runs
};

struct Case {
    std::string name;
    bool fileExists;
    std::string initialFile;
    std::vector<Step> steps;
    // False where the names are no valid code page 936 text: the system's
    // functions go through Unicode and store such bytes otherwise, so only
    // each side's own reading is compared.
    bool validText = true;
};

std::vector<Case> cases();

// What a case runs against.
class ProfileApi {
public:
    virtual ~ProfileApi() = default;
    virtual std::string read(const std::string& section, const std::string& key) = 0;
    virtual bool write(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual std::vector<std::string> sections() = 0;
    virtual std::string fileBytes() = 0;
};

// Runs a case's steps; returns the failures, one line each (empty: passed).
std::vector<std::string> run(const Case& c, ProfileApi& api);

}  // namespace profile_cases
