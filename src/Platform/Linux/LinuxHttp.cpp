#include "Platform/Linux/LinuxHttp.hpp"

#include <fmt/format.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cmath>

namespace velto {

namespace {

bool isWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

std::string sizeText(std::size_t bytes) {
    constexpr double megabyte = 1024.0 * 1024.0;
    if (bytes >= 1024 * 1024) {
        return fmt::format("{:g} MB", std::round(static_cast<double>(bytes) / megabyte * 10) / 10);
    }
    return fmt::format("{} bytes", bytes);
}

std::string durationText(Nanoseconds timeout) {
    double secondsValue = std::chrono::duration<double>(timeout).count();
    return fmt::format("{:g} {}", secondsValue, secondsValue == 1 ? "second" : "seconds");
}

constexpr const char* notWebRedirect =
    "The server redirected the request to an address that is not http or https.";

// What one request keeps while it runs: the body read so far and, once it failed on our side, why.
struct Transfer {
    QByteArray body;
    std::optional<std::string> failure;
};

} // namespace

LinuxHttp::LinuxHttp() = default;

LinuxHttp::~LinuxHttp() {
    context_.reset();
    manager_.reset();
}

void LinuxHttp::get(const std::string& url, const HttpLimits& limits,
                    std::function<void(HttpResponse)> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        context_ = std::make_unique<QObject>();
    }
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = manager_->get(request);
    auto transfer = std::make_shared<Transfer>();
    auto fail = [reply, transfer](std::string why) {
        if (!transfer->failure) {
            transfer->failure = std::move(why);
            reply->abort();
        }
    };

    QObject::connect(reply, &QNetworkReply::redirected, context_.get(), [reply, fail](const QUrl& target) {
        const QUrl from = reply->url();
        if (!isWebScheme(target)) {
            fail(notWebRedirect);
        } else if (from.scheme() == QLatin1String("https") && target.scheme() == QLatin1String("http")) {
            fail("The server redirected the secure request to an insecure address.");
        } else {
            Q_EMIT reply->redirectAllowed();
        }
    });
    if (limits.maxBodyBytes > 0) {
        const std::size_t cap = limits.maxBodyBytes;
        auto tooLarge = [cap] { return fmt::format("The response is larger than {}.", sizeText(cap)); };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, context_.get(),
                         [reply, cap, fail, tooLarge] {
                             QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                             if (length.isValid() && length.toLongLong() > static_cast<long long>(cap)) {
                                 fail(tooLarge());
                             }
                         });
        // Read as the bytes arrive, so the cap holds whatever the server claims up front.
        QObject::connect(reply, &QNetworkReply::readyRead, context_.get(),
                         [reply, transfer, cap, fail, tooLarge] {
                             transfer->body += reply->readAll();
                             if (static_cast<std::size_t>(transfer->body.size()) > cap) {
                                 transfer->body.clear();
                                 fail(tooLarge());
                             }
                         });
    }
    if (limits.timeout > Nanoseconds(0)) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [fail, timeout = limits.timeout] {
            fail(fmt::format("The server did not answer within {}.", durationText(timeout)));
        });
        timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(limits.timeout));
    }

    QObject::connect(reply, &QNetworkReply::finished, context_.get(),
                     [reply, transfer, completion = std::move(completion)] {
                         HttpResponse response;
                         QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         response.statusCode = status.isValid() ? status.toInt() : 0;
                         // Qt does not even offer a redirect to another scheme; the answer still says where.
                         QByteArray target = reply->rawHeader("Location");
                         if (!transfer->failure && response.statusCode / 100 == 3 && !target.isEmpty() &&
                             !isWebScheme(reply->url().resolved(QUrl::fromEncoded(target)))) {
                             transfer->failure = notWebRedirect;
                         }
                         if (transfer->failure) {
                             response.statusCode = 0;
                             response.error = transfer->failure;
                         } else {
                             transfer->body += reply->readAll();
                             response.body.assign(transfer->body.constData(),
                                                  static_cast<std::size_t>(transfer->body.size()));
                             // An HTTP error status is still a response; only a transport failure has no
                             // status.
                             if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
                                 response.error = reply->errorString().toStdString();
                             }
                         }
                         reply->deleteLater();
                         if (completion) {
                             completion(std::move(response));
                         }
                     });
}

} // namespace velto
