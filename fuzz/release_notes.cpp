// Feeds any bytes to the rendering of release notes, as Markdown and as HTML: no crash, no sanitizer report,
// and no link in the result that may not be opened.
#include "Support/NoteRendering.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(const velto::RichText& text) {
    for (const auto& run : text.runs) {
        if (run.link && !velto::NoteRendering::isOpenableLink(*run.link)) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view notes(reinterpret_cast<const char*>(data), size);
    check(velto::NoteRendering::markdown(notes));
    if (auto html = velto::NoteRendering::html(notes)) {
        check(*html);
    }
    return 0;
}
