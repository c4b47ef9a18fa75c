// Feeds any bytes, as another application's menu item would give them, to the key binding reader and the
// glyphs made of what it reads: no crash, no sanitizer report.
#include "Index/MenuBarIndex.hpp"
#include "Platform/Linux/AtSpiKeyBinding.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto shortcut = velto::AtSpiKeyBinding::parse(bytes)) {
        (void)velto::MenuBarIndex::shortcut(shortcut->key, shortcut->modifiers);
    }
    return 0;
}
