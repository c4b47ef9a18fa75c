#include "Platform/Linux/LinuxStandIns.hpp"

#include <map>

#include <QCoreApplication>

namespace velto {

const char* const LinuxApplication::version = VELTO_VERSION;

std::optional<std::string> LinuxApplication::infoValue(const std::string& key) const {
    static const std::map<std::string, std::string> info = [] {
        std::map<std::string, std::string> values = {
            {"CFBundleIdentifier", identifier},
            {"CFBundleName", "Velto"},
            {"CFBundleShortVersionString", version},
        };
        // A build without a feed has no address at all, rather than an empty one.
        if (std::string feed = VELTO_UPDATE_FEED_URL; !feed.empty()) {
            values.emplace("UpdateFeedURL", std::move(feed));
        }
        return values;
    }();
    auto it = info.find(key);
    if (it == info.end()) {
        return std::nullopt;
    }
    return it->second;
}

void LinuxApplication::terminate() {
    if (QCoreApplication::instance()) {
        QCoreApplication::quit();
    }
}

std::unique_ptr<EventTapHandle> UnavailableEventTap::create(std::function<TapDecision(const TapEvent&)>,
                                                            std::string* failureReason) {
    if (failureReason) {
        *failureReason = refusal;
    }
    return nullptr;
}

std::optional<std::string> USKeyboardLayout::characters(std::uint16_t keyCode) const {
    static const std::map<std::uint16_t, std::string> keys = {
        {0, "a"},   {1, "s"},  {2, "d"},  {3, "f"},  {4, "h"},  {5, "g"},  {6, "z"},  {7, "x"},
        {8, "c"},   {9, "v"},  {11, "b"}, {12, "q"}, {13, "w"}, {14, "e"}, {15, "r"}, {16, "y"},
        {17, "t"},  {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {22, "6"}, {23, "5"}, {24, "="},
        {25, "9"},  {26, "7"}, {27, "-"}, {28, "8"}, {29, "0"}, {30, "]"}, {31, "o"}, {32, "u"},
        {33, "["},  {34, "i"}, {35, "p"}, {37, "l"}, {38, "j"}, {39, "'"}, {40, "k"}, {41, ";"},
        {42, "\\"}, {43, ","}, {44, "/"}, {45, "n"}, {46, "m"}, {47, "."}, {50, "`"},
    };
    auto it = keys.find(keyCode);
    if (it == keys.end()) {
        return std::nullopt;
    }
    return it->second;
}

void DismissingAlerts::runModal(const AlertRequest&, std::function<void(int)> answer) {
    if (answer) {
        mainThread_.post([answer = std::move(answer)] { answer(-1); });
    }
}

} // namespace velto
