// Feeds any bytes to percent-decoding and the encoders: decoding what was encoded gives the text back.
#include "Base/Text.hpp"
#include "Base/Url.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)velto::PercentEncoding::decode(text);
    // Decoding gives UTF-8 only, so only such texts come back whole.
    const auto decoded = velto::PercentEncoding::decode(velto::PercentEncoding::encodeUnreserved(text));
    if (velto::Text::isValidUtf8(text) && (!decoded || *decoded != text)) {
        std::abort();
    }
    (void)velto::PercentEncoding::decode(velto::PercentEncoding::encodeQuery(text));
    return 0;
}
