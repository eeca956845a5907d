// The readers of texts from outside: key codes typed or stored, song paths,
// and the restart batch built around an executable's name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/key_code_text.h"
#include "packs/song_choice.h"
#include "platform/ansi_text.h"
#include "restart/self_restart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    model::keyCodeOfText(text);

    // The file name is what follows the last backslash that starts a character.
    const std::string name = packs::fileNameOfPath(text);
    if (name.size() > text.size() || text.compare(text.size() - name.size(), name.size(), name) != 0) std::abort();
    if (name.size() < text.size()) {
        const std::string folder = ansi::beforeLastBackslash(text);
        if (folder + "\\" + name != text) std::abort();
        if (ansi::lastCharacter(name, '\\') != std::string::npos) std::abort();
    }

    // The name lands whole in line 3, the count in line 2; a % that starts a
    // character is doubled, a byte after a lead byte (81 to FE) is not one.
    const int delay = size > 0 ? data[0] % 100 : 2;
    const std::string batch = restart::restartBatch(text, delay);
    std::string escaped;
    for (std::size_t i = 0; i < size; ++i) {
        escaped += text[i] == '%' ? "%%" : text.substr(i, 1);
        if (data[i] >= 0x81 && data[i] <= 0xFE && i + 1 < size) escaped += text[++i];
    }
    const std::string expected = "@echo off \r\n@ping 127.0.0.1 -n " + std::to_string(delay) +
                                 " >nul\r\nstart \"\" \"" + escaped + "\"\r\ndel Restart.bat";
    if (batch != expected) std::abort();
    return 0;
}
