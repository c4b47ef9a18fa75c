#include "Platform/Linux/LoopbackHttpServer.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>

namespace velto::test {

LoopbackHttpServer::LoopbackHttpServer() {
    ensureApplication();
    server_ = std::make_unique<QTcpServer>();
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("no loopback port");
    }
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { onConnection(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_->close();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server_->serverPort()) + path;
}

void LoopbackHttpServer::respond(const std::string& path, int status, const std::string& body,
                                 const std::string& extraHeaders) {
    std::string reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 302 ? "Found"
                                         : "Status";
    respondRaw(path, "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extraHeaders +
                         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                         body);
}

void LoopbackHttpServer::respondRaw(const std::string& path, std::string bytes) {
    routes_[path] = std::move(bytes);
}

void LoopbackHttpServer::stall(const std::string& path) {
    routes_[path] = std::nullopt;
}

void LoopbackHttpServer::onConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(server_.get());
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n")) {
                return;
            }
            ++requests_;
            // "GET /path HTTP/1.1"
            QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            std::string path = words.size() >= 2 ? words[1].toStdString() : "/";
            request->clear();
            auto route = routes_.find(path);
            if (route == routes_.end()) {
                std::string body = "<html><body>No such page</body></html>";
                socket->write(("HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body)
                                  .c_str());
                socket->disconnectFromHost();
                return;
            }
            if (!route->second) {
                return; // stalled: the connection stays open, unanswered
            }
            socket->write(route->second->data(), static_cast<qint64>(route->second->size()));
            socket->disconnectFromHost();
        });
    }
}

} // namespace velto::test
