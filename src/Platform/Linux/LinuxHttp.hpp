#pragma once
// HTTP through Qt's network access. Redirects are checked one by one: only to http and https, never from
// https to http. A request's limits abort it when it runs too long or its body grows past the cap, so a
// stalled or endless transfer ends with a failure rather than waiting or buffering without end. The
// completion runs on the main thread; requests still open when this object goes are dropped unanswered. Main
// thread only; made after the application object, owned by the platform.

#include "Base/SequenceChecker.hpp"
#include "Platform/Http.hpp"

#include <memory>

class QNetworkAccessManager;
class QObject;

namespace velto {

class LinuxHttp final : public Http {
public:
    LinuxHttp();
    ~LinuxHttp() override;
    LinuxHttp(const LinuxHttp&) = delete;
    LinuxHttp& operator=(const LinuxHttp&) = delete;

    using Http::get;
    void get(const std::string& url, const HttpLimits& limits,
             std::function<void(HttpResponse)> completion) override;

private:
    SequenceChecker sequence_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<QObject>
        context_; // declared after the manager: gone first, so aborted replies answer no one
};

} // namespace velto
