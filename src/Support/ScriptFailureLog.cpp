#include "Support/ScriptFailureLog.hpp"

#include "Base/Uuid.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>

namespace velto {

ScriptFailureLog& ScriptFailureLog::shared() {
    static ScriptFailureLog log;
    return log;
}

void ScriptFailureLog::record(const std::string& name, const std::string& fileName, int status,
                              const std::string& detail) {
    auto failures = failures_.get();
    std::erase_if(failures, [&](const Failure& f) { return f.fileName == fileName; });
    failures.insert(failures.begin(),
                    Failure{Uuid::random(), name, fileName, status, detail, platform().clock().now()});
    if (failures.size() > maximumFailures) {
        failures.resize(maximumFailures);
    }
    failures_.set(std::move(failures));
}

void ScriptFailureLog::dismiss(const Failure& failure) {
    auto failures = failures_.get();
    std::erase_if(failures, [&](const Failure& f) { return f.id == failure.id; });
    failures_.set(std::move(failures));
}

} // namespace velto
