#pragma once
// HTTP(S) requests over libcurl. `Perform` blocks and is meant for worker threads owned by
// whoever asks (they join them on shutdown), never for the main loop. TLS is always
// verified, only http and https are spoken, redirects are not followed and every answer is
// capped in size and time, so a configured address cannot make the game hang or swell.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;            // sent with POST
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds timeout{10000};         // whole exchange
    std::chrono::milliseconds connectTimeout{5000};
    std::size_t maxBytes = 1 << 20;                   // larger answers fail
    const std::atomic<bool>* cancel = nullptr;        // set to abort the exchange (shutdown)
};

struct HttpResponse {
    bool transportOk = false;  // an answer arrived (any status)
    long status = 0;           // HTTP status; 0 when none arrived
    std::string body;
    std::string error;         // why no usable answer arrived
    std::string retryAfter;    // the Retry-After header, if any

    bool ok() const { return transportOk && status >= 200 && status < 300; }
};

class HttpClient {
public:
    // Blocks until the exchange ends; never throws.
    static HttpResponse Perform(const HttpRequest& request);
    // An empty string when the address may be requested, else the reason it may not.
    static std::string ValidateUrl(const std::string& url);
};

}  // namespace engine
