/*
 * Lets a test script the answers of an HTTP server that it reaches over a real socket. The
 * server's threads pass each GET or POST to Handle, which records it and runs the current handler,
 * while the test's thread swaps handlers and reads the records. One mutex guards both the handler
 * and the records.
 */
#pragma once
// A real HTTP server on 127.0.0.1 at a free port, on a thread of its own, for the network
// tests. Each test sets what it answers; every request is recorded.
#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalHttpServer() {
        server_.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        server_.Post(".*", [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        // Bound before the thread starts, so the port is known and Url is valid once the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LocalHttpServer() {
        // Ends the listening loop; without it the join would wait forever. The constructor waits
        // until the server runs because a stop that comes earlier has no effect.
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    // Answers every request with this status and body.
    void Answer(int status, std::string body, std::string type = "application/json") {
        SetHandler([status, body, type](const httplib::Request&, httplib::Response& r) {
            r.status = status;
            r.set_content(body, type.c_str());
        });
    }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    void Handle(const httplib::Request& q, httplib::Response& r) {
        // Copied under the lock but called outside it, so a handler that blocks does not hold up
        // RequestCount or SetHandler.
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back({q.method, q.path, q.body});
            handler = handler_;
        }
        if (handler) handler(q, r);
        else r.status = 404;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<Request> requests_;
};

}  // namespace testsupport
