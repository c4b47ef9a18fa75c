#pragma once
// A small HTTP server on 127.0.0.1 for the tests of the real network code: started by the test on a free
// port, answering each path with the bytes the test gave it, or never answering. Stops when it goes. Main
// thread, driven by the Qt event loop.

#include <map>
#include <memory>
#include <optional>
#include <string>

class QTcpServer;

namespace velto::test {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path) const;

    // A complete response: the status line with its reason, the headers (Content-Length added) and the body.
    void respond(const std::string& path, int status, const std::string& body,
                 const std::string& extraHeaders = "Content-Type: application/xml\r\n");
    // Raw bytes sent as they are, the connection then closed.
    void respondRaw(const std::string& path, std::string bytes);
    // Reads the request and then says nothing, keeping the connection open.
    void stall(const std::string& path);

    int requests() const { return requests_; }

private:
    void onConnection();

    std::unique_ptr<QTcpServer> server_;
    std::map<std::string, std::optional<std::string>> routes_; // none: stall
    int requests_ = 0;
};

} // namespace velto::test
