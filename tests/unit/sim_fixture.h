#pragma once
// A main window loaded on the headless platform, as at program start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_form.h"
#include "app/main_window.h"
#include "platform/sim/sim_platform.h"

class LoadedWindow : public ::testing::Test {
protected:
    // The program's folder exists, as it does for a real start.
    LoadedWindow() { std::filesystem::create_directories(sim.hostPath(sim.runDirectory())); }
    void load() { sim.loadWindow(app::mainForm(), window); }
    // A test song placed on the stand-in's D: drive; its path there.
    std::string song(const std::string& name) {
        const std::filesystem::path host = sim.hostPath("D:\\" + name);
        std::filesystem::create_directories(host.parent_path());
        std::filesystem::copy_file(std::string(TEST_SONGS_DIR) + "/" + name, host,
                                   std::filesystem::copy_options::overwrite_existing);
        return "D:\\" + name;
    }

    platform::sim::SimPlatform sim;
    app::MainWindow window{sim};
    model::SlotTable& slots = window.slots();
};
