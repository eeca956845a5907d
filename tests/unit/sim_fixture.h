#pragma once
// A main window loaded on the headless platform, as at program start.
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "app/main_window.h"
#include "platform/sim/sim_platform.h"

class LoadedWindow : public ::testing::Test {
protected:
    void load() { sim.loadWindow(app::mainForm(), window); }

    platform::sim::SimPlatform sim;
    app::MainWindow window{sim};
    app::SlotTable& slots = window.slots();
};
