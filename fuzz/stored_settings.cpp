// Feeds any bytes to the readers of stored and tool-provided texts: the bang and alias lists, key
// combinations, the panel placement, the Shortcuts listing, script headers and URLs. No crash, no sanitizer
// report.
#include "Base/Url.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Index/ShortcutsIndex.hpp"
#include "Model/Bang.hpp"
#include "Model/PanelPlacement.hpp"
#include "Model/ScriptCommand.hpp"
#include "Model/URLAlias.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static velto::SimPlatform sim;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)velto::Bang::decodeList(text);
    (void)velto::URLAlias::decodeList(text);
    (void)velto::KeyCombo::fromStorageValue(text);
    (void)velto::PanelPlacement::fromStorageValue(text);
    (void)velto::ShortcutsIndex::parse(text);
    (void)velto::ScriptCommand::parse(text, "/scripts/fuzzed.sh");
    (void)velto::Url::parse(text);
    return 0;
}
