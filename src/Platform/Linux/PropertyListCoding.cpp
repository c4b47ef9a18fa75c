#include "Platform/Linux/PropertyListCoding.hpp"

#include "Base/Text.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include <expat.h>
#include <fmt/format.h>

namespace velto::PropertyListCoding {

namespace {

// Seconds from 1970 to 2001, the property list's own origin.
constexpr double referenceOffset = 978307200.0;

// What one list may decode to, whatever its form: a value or a byte of text per input byte and a few over,
// and hard ceilings so that even the largest file a caller lets through stays in memory comfortably.
class Budget {
public:
    explicit Budget(std::size_t inputSize)
        : nodes_(std::min<std::size_t>(4 * inputSize + 1024, std::size_t{1} << 20)),
          bytes_(std::min<std::size_t>(16 * inputSize + (64u << 10), std::size_t{64} << 20)) {}

    bool takeNode() {
        if (nodes_ == 0) {
            return false;
        }
        --nodes_;
        return true;
    }
    bool takeBytes(std::size_t count) {
        if (count > bytes_) {
            return false;
        }
        bytes_ -= count;
        return true;
    }

private:
    std::size_t nodes_;
    std::size_t bytes_;
};

bool hasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// --- Binary form ----------------------------------------------------------------------------------------
// "bplist00": objects, then a table of their offsets, then a 32-byte trailer saying how wide offsets and
// references are, how many objects there are, which is the top one and where the table starts. Objects
// refer to each other by index, so one object may be reached from many places; it is decoded again at
// each, against the budget.

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes), budget_(bytes.size()) {}

    std::optional<PropertyValue> read() {
        constexpr std::size_t trailerSize = 32;
        if (bytes_.size() < 8 + 1 + 1 + trailerSize || bytes_.substr(0, 8) != "bplist00") {
            return std::nullopt;
        }
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = static_cast<std::uint8_t>(bytes_[trailer + 6]);
        referenceSize_ = static_cast<std::uint8_t>(bytes_[trailer + 7]);
        const auto count = number(trailer + 8, 8);
        const auto top = number(trailer + 16, 8);
        const auto table = number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8 || !count ||
            !top || !table || *count == 0 || *top >= *count || *table < 9 || *table >= trailer ||
            *count > (trailer - *table) / offsetSize_) {
            return std::nullopt;
        }
        objectCount_ = *count;
        tableStart_ = static_cast<std::size_t>(*table);
        onPath_.assign(static_cast<std::size_t>(objectCount_), false);
        auto result = object(*top, 0);
        if (!result.ok || !result.value) {
            return std::nullopt;
        }
        return std::move(result.value);
    }

private:
    // ok with no value: an object the program has no type for, left out by its container.
    struct Decoded {
        bool ok = false;
        std::optional<PropertyValue> value;
    };
    static Decoded failed() { return {}; }
    static Decoded skipped() { return {true, std::nullopt}; }
    static Decoded decoded(PropertyValue value) { return {true, std::move(value)}; }

    // A big-endian unsigned number of width bytes at position; none past the end.
    std::optional<std::uint64_t> number(std::size_t position, std::size_t width) const {
        if (position > bytes_.size() || width > bytes_.size() - position) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | static_cast<std::uint8_t>(bytes_[position + i]);
        }
        return value;
    }

    // The length in an object's marker and where its contents begin; a length of 15 means an integer
    // object follows that holds the real length.
    bool lengthOf(std::size_t position, std::uint64_t* length, std::size_t* contents) const {
        const unsigned low = static_cast<std::uint8_t>(bytes_[position]) & 0x0f;
        if (low != 0x0f) {
            *length = low;
            *contents = position + 1;
            return true;
        }
        if (position + 1 >= tableStart_) {
            return false;
        }
        const unsigned marker = static_cast<std::uint8_t>(bytes_[position + 1]);
        if ((marker & 0xf0) != 0x10 || (marker & 0x0f) > 3) {
            return false;
        }
        const std::size_t width = std::size_t{1} << (marker & 0x0f);
        const auto value = number(position + 2, width);
        if (!value || position + 2 + width > tableStart_) {
            return false;
        }
        *length = *value;
        *contents = position + 2 + width;
        return true;
    }

    // Whether count units of unitSize bytes fit between contents and the offset table.
    bool fits(std::size_t contents, std::uint64_t count, std::size_t unitSize) const {
        return contents <= tableStart_ && count <= (tableStart_ - contents) / unitSize;
    }

    static double real(std::uint64_t bits, std::size_t width) {
        if (width == 4) {
            auto narrow = static_cast<std::uint32_t>(bits);
            float f = 0;
            std::memcpy(&f, &narrow, sizeof f);
            return f;
        }
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    Decoded object(std::uint64_t index, int depth) {
        if (index >= objectCount_ || depth > maximumDepth || onPath_[index] || !budget_.takeNode()) {
            return failed();
        }
        const auto offset = number(tableStart_ + static_cast<std::size_t>(index) * offsetSize_, offsetSize_);
        if (!offset || *offset < 8 || *offset >= tableStart_) {
            return failed();
        }
        const auto position = static_cast<std::size_t>(*offset);
        const unsigned marker = static_cast<std::uint8_t>(bytes_[position]);
        const unsigned low = marker & 0x0f;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                return decoded(PropertyValue(marker == 0x09));
            }
            return marker == 0x00 || marker == 0x0f ? skipped() : failed();
        case 0x1: {
            // 1, 2 and 4 bytes are unsigned, 8 signed; of 16 the low 8 are kept, as other readers do.
            if (low > 4) {
                return failed();
            }
            const std::size_t width = std::size_t{1} << low;
            const auto value = number(position + 1 + (low == 4 ? 8 : 0), low == 4 ? 8 : width);
            if (!value || !fits(position + 1, width, 1)) {
                return failed();
            }
            return decoded(PropertyValue(static_cast<std::int64_t>(*value)));
        }
        case 0x2:
        case 0x3: {
            const bool isDate = marker == 0x33;
            if (!isDate && low != 2 && low != 3) {
                return failed();
            }
            if ((marker >> 4) == 0x3 && !isDate) {
                return failed();
            }
            const std::size_t width = std::size_t{1} << low;
            const auto bits = number(position + 1, width);
            if (!bits || !fits(position + 1, width, 1)) {
                return failed();
            }
            const double value = real(*bits, width);
            return isDate ? decoded(PropertyValue(PropertyDate{value + referenceOffset}))
                          : decoded(PropertyValue(value));
        }
        case 0x4:
        case 0x5:
        case 0x6: {
            std::uint64_t length = 0;
            std::size_t contents = 0;
            const std::size_t unit = (marker >> 4) == 0x6 ? 2 : 1;
            if (!lengthOf(position, &length, &contents) || !fits(contents, length, unit) ||
                !budget_.takeBytes(static_cast<std::size_t>(length) * (unit == 2 ? 3 : 2))) {
                return failed();
            }
            const std::string_view raw = bytes_.substr(contents, static_cast<std::size_t>(length) * unit);
            if ((marker >> 4) == 0x4) {
                PropertyData data;
                data.bytes.assign(raw.begin(), raw.end());
                return decoded(PropertyValue(std::move(data)));
            }
            if ((marker >> 4) == 0x5) {
                // Meant to be ASCII; other bytes are taken as Latin-1 rather than let invalid UTF-8 in.
                std::u32string wide(raw.begin(), raw.end());
                for (auto& c : wide) {
                    c = static_cast<unsigned char>(c);
                }
                return decoded(PropertyValue(Text::fromUtf32(wide)));
            }
            std::u16string units(raw.size() / 2, u'\0');
            for (std::size_t i = 0; i < units.size(); ++i) {
                units[i] = static_cast<char16_t>((static_cast<std::uint8_t>(raw[2 * i]) << 8) |
                                                 static_cast<std::uint8_t>(raw[2 * i + 1]));
            }
            return decoded(PropertyValue(Text::fromUtf16(units)));
        }
        case 0x8:
            // A keyed archive's identifier.
            return fits(position + 1, low + 1, 1) ? skipped() : failed();
        case 0xa:
        case 0xc:
        case 0xd:
            return container(marker >> 4, position, index, depth);
        default:
            return failed();
        }
    }

    Decoded container(unsigned type, std::size_t position, std::uint64_t index, int depth) {
        std::uint64_t count = 0;
        std::size_t contents = 0;
        const std::uint64_t references = type == 0xd ? 2 : 1;
        if (!lengthOf(position, &count, &contents) || count > std::numeric_limits<std::uint64_t>::max() / 2 ||
            !fits(contents, count * references, referenceSize_)) {
            return failed();
        }
        auto reference = [&](std::uint64_t i) {
            return *number(contents + static_cast<std::size_t>(i) * referenceSize_, referenceSize_);
        };
        onPath_[index] = true;
        struct Leave {
            std::vector<bool>& path;
            std::uint64_t index;
            ~Leave() { path[index] = false; }
        } leave{onPath_, index};
        if (type != 0xd) {
            PropertyArray array;
            for (std::uint64_t i = 0; i < count; ++i) {
                auto element = object(reference(i), depth + 1);
                if (!element.ok) {
                    return failed();
                }
                if (element.value) {
                    array.push_back(std::move(*element.value));
                }
            }
            return decoded(PropertyValue(std::move(array)));
        }
        PropertyDictionary dictionary;
        for (std::uint64_t i = 0; i < count; ++i) {
            auto key = object(reference(i), depth + 1);
            if (!key.ok || !key.value || !key.value->isString() || hasNul(*key.value->asString())) {
                return failed();
            }
            auto element = object(reference(count + i), depth + 1);
            if (!element.ok) {
                return failed();
            }
            if (element.value) {
                dictionary.insert_or_assign(std::move(std::get<std::string>(key.value->value)),
                                            std::move(*element.value));
            }
        }
        return decoded(PropertyValue(std::move(dictionary)));
    }

    std::string_view bytes_;
    Budget budget_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::size_t tableStart_ = 0;
    // The objects being decoded on the way down to the current one: reaching one again is a cycle.
    std::vector<bool> onPath_;
};

// --- XML form -------------------------------------------------------------------------------------------

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Decimal or "0x" hexadecimal, with a sign; values past the signed range up to 2^64 - 1 keep their bits.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return 0;
    }
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    if (negative) {
        if (magnitude > std::uint64_t{1} << 63) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(~magnitude + 1);
    }
    return static_cast<std::int64_t>(magnitude);
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return 0.0;
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return std::nullopt;
    }
    return value;
}

// "2024-02-29T13:45:00Z", optionally with a fraction of a second.
std::optional<double> parseDate(std::string_view text) {
    text = trimmed(text);
    auto field = [&text](std::size_t width, char after, int* out) {
        if (text.size() < width + (after ? 1 : 0)) {
            return false;
        }
        const auto [end, error] = std::from_chars(text.data(), text.data() + width, *out);
        if (error != std::errc() || end != text.data() + width || (after && text[width] != after)) {
            return false;
        }
        text.remove_prefix(width + (after ? 1 : 0));
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!field(4, '-', &y) || !field(2, '-', &mo) || !field(2, 'T', &d) || !field(2, ':', &h) ||
        !field(2, ':', &mi) || !field(2, 0, &s) || h > 23 || mi > 59 || s > 60) {
        return std::nullopt;
    }
    double fraction = 0;
    if (!text.empty() && text.front() == '.') {
        std::size_t digits = 1;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            ++digits;
        }
        if (digits == 1 || !parseReal(fmt::format("0{}", text.substr(0, digits)))) {
            return std::nullopt;
        }
        fraction = *parseReal(fmt::format("0{}", text.substr(0, digits)));
        text.remove_prefix(digits);
    }
    if (text != "Z") {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(mo)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    return static_cast<double>(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s + fraction;
}

constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::optional<PropertyData> parseData(std::string_view text) {
    PropertyData data;
    std::uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (char c : text) {
        if (isXmlSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const auto digit = base64Alphabet.find(c);
        if (digit == std::string_view::npos || padding > 0) {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(digit);
        if (++count == 4) {
            data.bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
            data.bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
            data.bytes.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 1 || padding > 2) {
        return std::nullopt;
    }
    if (count == 2) {
        data.bytes.push_back(static_cast<std::uint8_t>(bits >> 4));
    } else if (count == 3) {
        data.bytes.push_back(static_cast<std::uint8_t>(bits >> 10));
        data.bytes.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return data;
}

// Other writers put control characters into texts as they are, which XML does not allow and expat refuses.
// They are carried through the parse as the private-use characters U+E001 to U+E01F and put back in the
// texts afterwards. A document that already holds those characters, or holds NUL bytes (UTF-16, or
// nothing XML at all), is parsed as it is.
constexpr char32_t controlCarrier = 0xE000;

bool isBareControl(unsigned char c) {
    return c != 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

std::optional<std::string> carryingControls(const std::string& bytes) {
    if (std::none_of(bytes.begin(), bytes.end(),
                     [](char c) { return isBareControl(static_cast<unsigned char>(c)); }) ||
        bytes.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    for (std::size_t at = bytes.find("\xEE\x80"); at != std::string::npos;
         at = bytes.find("\xEE\x80", at + 1)) {
        if (at + 2 < bytes.size() && static_cast<unsigned char>(bytes[at + 2]) < 0xA0) {
            return std::nullopt;
        }
    }
    std::string carried;
    carried.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isBareControl(byte)) {
            carried += Text::fromCodePoint(controlCarrier + byte);
        } else {
            carried += c;
        }
    }
    return carried;
}

void restoreControls(std::string& text) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
        if (text[i] == '\xEE' && text[i + 1] == '\x80' && third >= 0x81 && third <= 0x9F) {
            text[out++] = static_cast<char>(third - 0x80);
            i += 2;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
}

class XmlReader {
public:
    explicit XmlReader(const std::string& bytes) : budget_(bytes.size()) {
        if (auto carried = carryingControls(bytes)) {
            carried_ = std::move(*carried);
            carrying_ = true;
        }
        bytes_ = carrying_ ? &carried_ : &bytes;
    }

    std::optional<PropertyValue> read() {
        if (bytes_->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                            &XML_ParserFree);
        if (!parser) {
            return std::nullopt;
        }
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlReader::onStart, &XmlReader::onEnd);
        XML_SetCharacterDataHandler(parser_, &XmlReader::onText);
        // A list has no business declaring entities: refusing them closes the expansion attacks outright.
        XML_SetEntityDeclHandler(parser_, &XmlReader::onEntity);
        XML_SetSkippedEntityHandler(parser_, &XmlReader::onSkippedEntity);
        const auto status = XML_Parse(parser_, bytes_->data(), static_cast<int>(bytes_->size()), XML_TRUE);
        if (status != XML_STATUS_OK || failed_ || !root_ || !frames_.empty()) {
            return std::nullopt;
        }
        return std::move(root_);
    }

private:
    enum class Kind { plist, array, dict, key, string, integer, real, date, data, boolean };

    struct Frame {
        Kind kind = Kind::plist;
        bool truth = false;
        PropertyValue container;
        std::string text;
        std::optional<std::string> key;
    };

    void fail() {
        if (!failed_) {
            failed_ = true;
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    static void onEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<XmlReader*>(self)->fail();
    }
    static void onSkippedEntity(void* self, const XML_Char*, int) { static_cast<XmlReader*>(self)->fail(); }

    static void onStart(void* self, const XML_Char* name, const XML_Char**) {
        static_cast<XmlReader*>(self)->start(name);
    }
    static void onEnd(void* self, const XML_Char*) { static_cast<XmlReader*>(self)->end(); }
    static void onText(void* self, const XML_Char* text, int length) {
        static_cast<XmlReader*>(self)->text(std::string_view(text, static_cast<std::size_t>(length)));
    }

    static std::optional<Kind> kindOf(std::string_view name) {
        static constexpr std::pair<std::string_view, Kind> kinds[] = {
            {"plist", Kind::plist},  {"array", Kind::array},   {"dict", Kind::dict},
            {"key", Kind::key},      {"string", Kind::string}, {"integer", Kind::integer},
            {"real", Kind::real},    {"date", Kind::date},     {"data", Kind::data},
            {"true", Kind::boolean}, {"false", Kind::boolean},
        };
        for (const auto& [text, kind] : kinds) {
            if (text == name) {
                return kind;
            }
        }
        return std::nullopt;
    }

    static bool holdsText(Kind kind) {
        return kind != Kind::plist && kind != Kind::array && kind != Kind::dict;
    }

    void start(const char* name) {
        if (failed_) {
            return;
        }
        const auto kind = kindOf(name);
        const bool outermost = frames_.empty();
        // Only the outermost element may be the plist wrapper, and only one value may stand at the top.
        if (!kind || (*kind == Kind::plist && !outermost) ||
            (!frames_.empty() && holdsText(frames_.back().kind)) || (outermost && root_) ||
            (frames_.size() == 1 && frames_.front().kind == Kind::plist && root_) ||
            (*kind == Kind::key && (frames_.empty() || frames_.back().kind != Kind::dict)) ||
            !budget_.takeNode()) {
            fail();
            return;
        }
        // The wrapper does not count as a level.
        const bool wrapped = !frames_.empty() && frames_.front().kind == Kind::plist;
        const auto depth = static_cast<int>(frames_.size()) - (wrapped ? 1 : 0);
        if (depth > maximumDepth) {
            fail();
            return;
        }
        Frame frame;
        frame.kind = *kind;
        frame.truth = std::string_view(name) == "true";
        if (*kind == Kind::array) {
            frame.container = PropertyValue(PropertyArray{});
        } else if (*kind == Kind::dict) {
            frame.container = PropertyValue(PropertyDictionary{});
        }
        frames_.push_back(std::move(frame));
    }

    void text(std::string_view text) {
        if (failed_ || frames_.empty()) {
            return;
        }
        Frame& frame = frames_.back();
        if (holdsText(frame.kind) && frame.kind != Kind::boolean) {
            if (!budget_.takeBytes(text.size())) {
                fail();
                return;
            }
            frame.text.append(text);
        } else if (!trimmed(text).empty()) {
            fail();
        }
    }

    std::optional<PropertyValue> valueOf(Frame& frame) {
        switch (frame.kind) {
        case Kind::array:
        case Kind::dict:
            if (frame.key) {
                return std::nullopt; // a key with no value
            }
            return std::move(frame.container);
        case Kind::key:
        case Kind::string:
            if (carrying_) {
                restoreControls(frame.text);
            }
            return PropertyValue(std::move(frame.text));
        case Kind::integer:
            if (auto value = parseInteger(frame.text)) {
                return PropertyValue(*value);
            }
            return std::nullopt;
        case Kind::real:
            if (auto value = parseReal(frame.text)) {
                return PropertyValue(*value);
            }
            return std::nullopt;
        case Kind::date:
            if (auto value = parseDate(frame.text)) {
                return PropertyValue(PropertyDate{*value});
            }
            return std::nullopt;
        case Kind::data:
            if (auto value = parseData(frame.text)) {
                return PropertyValue(std::move(*value));
            }
            return std::nullopt;
        case Kind::boolean:
            return PropertyValue(frame.truth);
        case Kind::plist:
            break;
        }
        return std::nullopt;
    }

    void end() {
        if (failed_ || frames_.empty()) {
            return;
        }
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (frame.kind == Kind::plist) {
            return;
        }
        auto value = valueOf(frame);
        if (!value) {
            fail();
            return;
        }
        if (frames_.empty() || frames_.back().kind == Kind::plist) {
            root_ = std::move(value);
            return;
        }
        Frame& parent = frames_.back();
        if (parent.kind == Kind::array) {
            std::get<PropertyArray>(parent.container.value).push_back(std::move(*value));
            return;
        }
        // In a dictionary keys and values alternate, starting with a key.
        if (frame.kind == Kind::key) {
            if (parent.key || hasNul(*value->asString())) {
                fail();
                return;
            }
            parent.key = std::move(std::get<std::string>(value->value));
            return;
        }
        if (!parent.key) {
            fail();
            return;
        }
        std::get<PropertyDictionary>(parent.container.value)
            .insert_or_assign(std::move(*parent.key), std::move(*value));
        parent.key.reset();
    }

    const std::string* bytes_ = nullptr;
    std::string carried_;
    bool carrying_ = false;
    Budget budget_;
    XML_Parser parser_ = nullptr;
    std::vector<Frame> frames_;
    std::optional<PropertyValue> root_;
    bool failed_ = false;
};

// --- Writing --------------------------------------------------------------------------------------------

bool isEncodableText(std::string_view text) {
    if (!Text::isValidUtf8(text)) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
        // U+FFFE and U+FFFF are no XML characters.
        if (c == 0xef && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xbf &&
            (static_cast<unsigned char>(text[i + 2]) & 0xfe) == 0xbe) {
            return false;
        }
    }
    return true;
}

bool isEncodableAt(const PropertyValue& value, int depth) {
    if (depth > maximumDepth) {
        return false;
    }
    if (const auto* text = value.asString()) {
        return isEncodableText(*text);
    }
    if (const auto* array = value.asArray()) {
        return std::all_of(array->begin(), array->end(), [depth](const PropertyValue& element) {
            return isEncodableAt(element, depth + 1);
        });
    }
    if (const auto* dictionary = value.asDictionary()) {
        return std::all_of(dictionary->begin(), dictionary->end(), [depth](const auto& entry) {
            return isEncodableText(entry.first) && isEncodableAt(entry.second, depth + 1);
        });
    }
    return true;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            // A bare carriage return would come back as a line feed.
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

void appendBase64(std::string& out, const std::vector<std::uint8_t>& bytes) {
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t bits = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) {
            out += base64Alphabet[(bits >> shift) & 0x3f];
        }
    }
    if (i + 1 == bytes.size()) {
        const std::uint32_t bits = bytes[i] << 16;
        out += base64Alphabet[(bits >> 18) & 0x3f];
        out += base64Alphabet[(bits >> 12) & 0x3f];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t bits = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += base64Alphabet[(bits >> 18) & 0x3f];
        out += base64Alphabet[(bits >> 12) & 0x3f];
        out += base64Alphabet[(bits >> 6) & 0x3f];
        out += '=';
    }
}

void appendDate(std::string& out, double secondsSince1970) {
    using namespace std::chrono;
    constexpr double first = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double last = 253402300799.0;  // 9999-12-31T23:59:59Z
    double seconds = std::isfinite(secondsSince1970) ? std::floor(secondsSince1970) : referenceOffset;
    seconds = std::clamp(seconds, first, last);
    const auto whole = static_cast<std::int64_t>(seconds);
    const std::int64_t days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    const std::int64_t rest = whole - days * 86400;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    out += fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), rest / 3600,
                       rest / 60 % 60, rest % 60);
}

void appendReal(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "nan";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-infinity" : "+infinity";
    } else {
        // {fmt} writes the shortest text that reads back exactly, with a point whatever the locale.
        out += fmt::format("{}", value);
    }
}

void appendValue(std::string& out, const PropertyValue& value, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), '\t');
    struct Visitor {
        std::string& out;
        const std::string& pad;
        int indent;
        void operator()(bool b) const { out += b ? "<true/>" : "<false/>"; }
        void operator()(std::int64_t i) const { out += fmt::format("<integer>{}</integer>", i); }
        void operator()(double d) const {
            out += "<real>";
            appendReal(out, d);
            out += "</real>";
        }
        void operator()(const std::string& s) const {
            out += "<string>";
            appendEscaped(out, s);
            out += "</string>";
        }
        void operator()(const PropertyData& d) const {
            out += "<data>";
            appendBase64(out, d.bytes);
            out += "</data>";
        }
        void operator()(const PropertyDate& d) const {
            out += "<date>";
            appendDate(out, d.secondsSince1970);
            out += "</date>";
        }
        void operator()(const PropertyArray& a) const {
            if (a.empty()) {
                out += "<array/>";
                return;
            }
            out += "<array>\n";
            for (const auto& element : a) {
                out += pad + '\t';
                appendValue(out, element, indent + 1);
                out += '\n';
            }
            out += pad + "</array>";
        }
        void operator()(const PropertyDictionary& d) const {
            if (d.empty()) {
                out += "<dict/>";
                return;
            }
            out += "<dict>\n";
            for (const auto& [key, element] : d) {
                out += pad + "\t<key>";
                appendEscaped(out, key);
                out += "</key>\n" + pad + '\t';
                appendValue(out, element, indent + 1);
                out += '\n';
            }
            out += pad + "</dict>";
        }
    };
    std::visit(Visitor{out, pad, indent}, value.value);
}

} // namespace

std::optional<PropertyValue> decode(const std::string& bytes) {
    if (bytes.starts_with("bplist")) {
        return BinaryReader(bytes).read();
    }
    if (bytes.empty()) {
        return std::nullopt;
    }
    return XmlReader(bytes).read();
}

bool isEncodable(const PropertyValue& value) {
    return isEncodableAt(value, 0);
}

std::optional<std::string> encodeXML(const PropertyValue& value) {
    if (!isEncodable(value)) {
        return std::nullopt;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    appendValue(out, value, 0);
    out += "\n</plist>\n";
    return out;
}

} // namespace velto::PropertyListCoding
