#pragma once
// A main window on the headless platform with three output devices, its
// window menu as a user opens and chooses from it, and the files beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/output_devices.h"
#include "sim_fixture.h"

// A device as the system lists it, with an identifier made from its name.
inline platform::OutputDevice device(const std::string& name, bool connected = true) {
    return {"{0.0.0.00000000}.{" + name + "}", name, connected};
}
inline platform::DeviceChoice chosen(const std::string& name) { return {device(name).id, name}; }

class Options : public LoadedWindow {
protected:
    void SetUp() override { sim.setOutputDevices({device("Out: default"), device("Out: cable"), device("Out: headset")}); }
    void place(const std::string& name, const std::string& bytes) {
        std::ofstream(sim.hostPath("C:\\Games\\Tool\\" + name), std::ios::binary) << bytes;
    }
    std::string bytes(const std::string& name) {
        std::ifstream in(sim.hostPath("C:\\Games\\Tool\\" + name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The item reached by these texts, one per level of the menu as it opens now.
    const platform::MenuItem* item(std::initializer_list<std::string> path) {
        menu_ = sim.openWindowMenu();
        const std::vector<platform::MenuItem>* level = &menu_;
        const platform::MenuItem* found = nullptr;
        for (const std::string& text : path) {
            found = nullptr;
            for (const platform::MenuItem& i : *level)
                if (i.text == text) found = &i;
            if (!found) return nullptr;
            level = &found->items;
        }
        return found;
    }
    void choose(std::initializer_list<std::string> path) {
        const platform::MenuItem* picked = item(path);
        ASSERT_TRUE(picked && picked->command > 0);
        sim.chooseMenu(picked->command);
    }
    std::vector<std::string> checked(const std::string& submenu) {
        std::vector<std::string> texts;
        if (const platform::MenuItem* menu = item({submenu}))
            for (const platform::MenuItem& i : menu->items)
                if (i.checked) texts.push_back(i.text);
        return texts;
    }

    std::vector<platform::MenuItem> menu_;
};

