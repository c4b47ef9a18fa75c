#pragma once
// HTTP through Qt's network access, with its default redirect policy and time-outs. The completion runs on
// the main thread; requests still open when this object goes are dropped unanswered. Main thread only;
// made after the application object, owned by the platform.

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

    void get(const std::string& url, std::function<void(HttpResponse)> completion) override;

private:
    SequenceChecker sequence_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<QObject>
        context_; // declared after the manager: gone first, so aborted replies answer no one
};

} // namespace velto
