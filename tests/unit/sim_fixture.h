#pragma once
// A main window loaded on the headless platform, as at program start.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_form.h"
#include "app/main_window.h"
#include "platform/sim/sim_platform.h"

class LoadedWindow : public ::testing::Test {
protected:
    // The program's folder exists, as it does for a real start.
    LoadedWindow() { std::filesystem::create_directories(sim.hostPath(sim.runDirectory())); }
    void load() { sim.loadWindow(app::mainForm(), window); }

    platform::sim::SimPlatform sim;
    app::MainWindow window{sim};
    model::SlotTable& slots = window.slots();
};
