/*
 * Tests the pack settings file pz.ini beside the executable. readSetting, writeSetting and
 * listSections are run against the shared profile cases through the SimProfile adapter. Further
 * tests cover blank skipping in names, byte-for-byte keeping of other lines, a cap on value
 * length, refused writes and hostile content. The fixture creates the file's folder and works on
 * its host path.
 */
#include "packs/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile_text.h"
#include "platform/sim/sim_platform.h"
#include "tests/shared/profile_cases.h"

namespace {

using platform::sim::SimPlatform;

class SettingsFile : public ::testing::Test {
protected:
    // The folder must exist before place() can write the file.
    SettingsFile() { std::filesystem::create_directories(std::filesystem::path(file()).parent_path()); }
    std::string file() { return sim.hostPath(packs::settingsPath(sim)); }
    void place(const std::string& bytes) { std::ofstream(file(), std::ios::binary) << bytes; }
    std::string bytes() {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    SimPlatform sim;
};

// Adapts the packs functions to ProfileApi so profile_cases can drive them with the same script;
// fileBytes returns the raw file.
class SimProfile : public profile_cases::ProfileApi {
public:
    explicit SimProfile(SimPlatform& sim) : sim_(sim) {}
    std::string read(const std::string& section, const std::string& key) override {
        return packs::readSetting(sim_, section, key);
    }
    bool write(const std::string& section, const std::string& key, const std::string& value) override {
        return packs::writeSetting(sim_, section, key, value);
    }
    std::vector<std::string> sections() override { return packs::listSections(sim_); }
    std::string fileBytes() override {
        std::ifstream in(sim_.hostPath(packs::settingsPath(sim_)), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    SimPlatform& sim_;
};

TEST_F(SettingsFile, KeepsPacksAsTheSystemsProfileFunctionsDo) {
    // Each case starts from a removed file, so a case with fileExists false sees no file. Failures
    // are reported under the case name.
    for (const auto& c : profile_cases::cases()) {
        std::filesystem::remove(file());
        if (c.fileExists) place(c.initialFile);
        SimProfile api(sim);
        for (const auto& failure : profile_cases::run(c, api)) ADD_FAILURE() << c.name << ": " << failure;
    }
}

TEST_F(SettingsFile, SettingsPathIsBesideTheExecutable) {
    EXPECT_EQ(packs::settingsPath(sim), "C:\\Games\\Tool\\pz.ini");
}

TEST_F(SettingsFile, LeadingBlanksAreSkippedAndAnEmptyNameReadsNothing) {
    place("[pad]\r\nk=1\r\n");
    // Leading spaces and tabs are skipped in both section and key, so "  \tpad" and " k" find
    // [pad] and k.
    EXPECT_EQ(packs::readSetting(sim, "  \tpad", " k"), "1");
    // profileReads counts file accesses. An unchanged count proves an empty or all-blank name
    // returns "" without reading. "\x01\x1f " counts as blank too.
    const int before = sim.profileReads(packs::settingsPath(sim));
    EXPECT_EQ(packs::readSetting(sim, "", "k"), "");
    EXPECT_EQ(packs::readSetting(sim, "   ", "k"), "");
    EXPECT_EQ(packs::readSetting(sim, "pad", "\x01\x1f "), "");
    EXPECT_EQ(sim.profileReads(packs::settingsPath(sim)), before);  // the file was not consulted
    // A lead byte of 128 or more is not a blank.
    EXPECT_EQ(packs::readSetting(sim, "\xa1\xa1pad", "k"), "");
}

TEST_F(SettingsFile, APackNameWithLeadingBlanksIsWrittenAsItStands) {
    packs::writeSetting(sim, "  pad", "k", "1");
    // Writing keeps the blanks in the section header, and reading with the same name still finds
    // the value.
    EXPECT_EQ(bytes(), "[  pad]\r\nk=1\r\n");
    EXPECT_EQ(packs::readSetting(sim, "  pad", "k"), "1");
}

TEST_F(SettingsFile, OtherLinesStayByteForByteWhenAValueChanges) {
    const std::string before = "; my packs\r\n[P]\r\nfoo = bar ; note\r\n\r\nk=1\r\n\r\n[Q]\r\n  y = 2\r\n";
    place(before);
    // Lookup ignores case: "p"/"K" changes k=1 to k=9 and keeps the key's spelling. The new key is
    // placed after the section's last key, ahead of its trailing blank line.
    packs::writeSetting(sim, "p", "K", "9");
    packs::writeSetting(sim, "P", "new", "x");
    EXPECT_EQ(bytes(), "; my packs\r\n[P]\r\nfoo = bar ; note\r\n\r\nk=9\r\nnew=x\r\n\r\n[Q]\r\n  y = 2\r\n");
}

TEST_F(SettingsFile, ALongValueIsCutToTheBuffer) {
    place("[P]\r\nk=" + std::string(20000, 'v') + "\r\n");
    // A 20000-byte value reads back as 10239 bytes.
    EXPECT_EQ(packs::readSetting(sim, "P", "k"), std::string(10239, 'v'));
}

TEST_F(SettingsFile, ARefusedWriteLeavesTheFileAsItWas) {
    place("[P]\r\nk=1\r\n");
    sim.refuseWrites(true);
    // The write returns false and the file keeps its bytes.
    EXPECT_FALSE(packs::writeSetting(sim, "P", "k", "2"));
    EXPECT_EQ(bytes(), "[P]\r\nk=1\r\n");
}

TEST_F(SettingsFile, HostileFilesNeitherCrashNorHang) {
    std::string garbage;
    // Multiplying by 7919 mod 256 gives a fixed byte stream that covers every byte value.
    for (unsigned i = 0; i < 200000; ++i) garbage += static_cast<char>((i * 7919u) % 256);
    std::string manySections;
    for (int i = 0; i < 10000; ++i) manySections += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    const std::string cases[] = {
        garbage,
        std::string(50 * 1024 * 1024, 'x'),
        "[P]\r\nk=" + std::string(1024 * 1024, 'y'),
        std::string("[P]\r\nk=a\0b\r\nj=2\r\n", 18),
        "[P",
        "]]]][[[[==\r\n=\r\n[",
        manySections,
    };
    for (const auto& content : cases) {
        place(content);
        packs::listSections(sim);
        packs::readSetting(sim, "P", "k");
        EXPECT_TRUE(packs::writeSetting(sim, "Saved", "k", "1"));
        EXPECT_EQ(packs::readSetting(sim, "Saved", "k"), "1");
    }
    // The last content written was manySections, plus the Saved section, so 10000 + 1 = 10001
    // sections, and s9999 is still readable.
    EXPECT_EQ(packs::listSections(sim).size(), 10001u);
    EXPECT_EQ(packs::readSetting(sim, "s9999", "k"), "9999");
}

}  // namespace
