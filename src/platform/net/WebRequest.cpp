/*
 * Carries one GET from the main loop to a worker thread and back. The worker blocks in
 * HttpClient::Perform, then posts a closure that copies the answer into the request on the main
 * loop. Both hold the Exchange by shared pointer, so it survives the request's destruction.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

namespace engine {

// What the worker and the main loop share; the main loop reads the answer only after the
// worker has handed it over through the main-loop queue.
struct WebRequest::Exchange {
    std::atomic<bool> cancel{false};
    std::atomic<WebRequest*> owner{nullptr};  // null once the request is gone
    HttpResponse response;
};

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return std::unique_ptr<WebRequest>(new WebRequest(std::move(url))); }

WebRequest::~WebRequest() {
    if (exchange_) {
        // Clearing the owner makes a closure still queued do nothing; cancelling before the join
        // keeps the join from waiting out the full timeout.
        exchange_->owner = nullptr;
        exchange_->cancel = true;
    }
    if (worker_.joinable()) worker_.join();
}

AsyncOperation WebRequest::SendWebRequest() {
    if (sent_) return operation_;
    sent_ = true;
    exchange_ = std::make_shared<Exchange>();
    exchange_->owner = this;
    HttpRequest request;
    request.url = url_;
    request.timeout = timeout;
    // A timeout of 2 s also limits connecting to 2 s; one of 10 s leaves it at 5 s.
    request.connectTimeout = std::min(timeout, std::chrono::milliseconds(5000));
    request.maxBytes = maxBytes;
    request.cancel = &exchange_->cancel;
    auto op = operation_.state();
    worker_ = std::thread([exchange = exchange_, request, op] {
        exchange->response = HttpClient::Perform(request);
        MainThreadQueue::Post([exchange, op] {
            WebRequest* self = exchange->owner;
            // The request was destroyed first: the answer is dropped and the operation is not
            // marked done.
            if (!self) return;
            const HttpResponse& r = exchange->response;
            self->status_ = r.status;
            if (!r.transportOk) {
                self->result_ = Result::ConnectionError;
                self->error_ = r.error.empty() ? "no answer" : r.error;
            } else if (!r.ok()) {
                self->result_ = Result::ProtocolError;
                self->error_ = fmt::format("HTTP {}", r.status);
                self->text_ = r.body;
            } else {
                self->result_ = Result::Success;
                self->text_ = r.body;
            }
            op->progress = 1.0f;
            // Set last, once the result fields are filled in.
            op->isDone = true;
        });
    });
    return operation_;
}

}  // namespace engine
