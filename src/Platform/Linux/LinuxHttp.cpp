#include "Platform/Linux/LinuxHttp.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace velto {

LinuxHttp::LinuxHttp() = default;

LinuxHttp::~LinuxHttp() {
    context_.reset();
    manager_.reset();
}

void LinuxHttp::get(const std::string& url, std::function<void(HttpResponse)> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        context_ = std::make_unique<QObject>();
    }
    QNetworkReply* reply = manager_->get(QNetworkRequest(QUrl(QString::fromStdString(url))));
    QObject::connect(reply, &QNetworkReply::finished, context_.get(),
                     [reply, completion = std::move(completion)] {
                         HttpResponse response;
                         QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         response.statusCode = status.isValid() ? status.toInt() : 0;
                         QByteArray body = reply->readAll();
                         response.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
                         // An HTTP error status is still a response; only a transport failure has no status.
                         if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
                             response.error = reply->errorString().toStdString();
                         }
                         reply->deleteLater();
                         if (completion) {
                             completion(std::move(response));
                         }
                     });
}

} // namespace velto
