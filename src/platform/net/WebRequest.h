#pragma once
// One HTTP(S) GET sent off the main loop: the exchange runs on a worker thread of its own and
// its end is reported on the main loop, where a routine waits on `operation()`. Destroying the
// request aborts an exchange still running and joins its thread, so an owner that goes away
// never leaves a hung request behind.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Routine.h"

namespace engine {

class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    static std::unique_ptr<WebRequest> Get(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    std::chrono::milliseconds timeout{10000};  // Whole exchange (ms)
    std::size_t maxBytes = 64 * 1024;          // Larger answers fail

    // Starts the exchange once; the operation is done on the main loop frame after it ended.
    AsyncOperation SendWebRequest();

    // Main loop, once the operation is done.
    Result result() const { return result_; }
    const std::string& text() const { return text_; }
    // Why the request failed ("HTTP 500", a transport error); empty on success.
    const std::string& error() const { return error_; }
    long responseCode() const { return status_; }
    const std::string& url() const { return url_; }

private:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    struct Exchange;
    std::string url_;
    AsyncOperation operation_;
    std::shared_ptr<Exchange> exchange_;
    std::thread worker_;
    Result result_ = Result::InProgress;
    std::string text_;
    std::string error_;
    long status_ = 0;
    bool sent_ = false;
};

}  // namespace engine
