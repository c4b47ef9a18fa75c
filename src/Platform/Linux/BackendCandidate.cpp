#include "Platform/Linux/BackendCandidate.hpp"

#include "Platform/Linux/LinuxApplication.hpp"

namespace velto {

std::string BackendChoice::logLine(const std::string& service, const std::string& chosen,
                                   const std::vector<std::string>& unavailable) {
    std::string line = service + ": " + chosen;
    if (!unavailable.empty()) {
        line += " (not on this desktop: ";
        for (std::size_t i = 0; i < unavailable.size(); ++i) {
            line += (i ? ", " : "") + unavailable[i];
        }
        line += ")";
    }
    return line;
}

void BackendChoice::logChoice(Logging& logging, const std::string& service, const std::string& chosen,
                              const std::vector<std::string>& unavailable) {
    logging.log(LinuxApplication::identifier, logCategory, LogLevel::info,
                logLine(service, chosen, unavailable));
}

void BackendChoice::noBackend(Logging& logging, const std::string& service) {
    logging.log(LinuxApplication::identifier, logCategory, LogLevel::fault,
                service + ": no backend, not even the stand-in");
    std::abort();
}

} // namespace velto
