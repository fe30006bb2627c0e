/*
 * Runs one blocking HTTP exchange through the loaded libcurl functions. Perform checks the
 * address, sets up a handle, and lets libcurl call WriteBody, ReadHeader and Progress while
 * curl_easy_perform runs. Each callback reaches its state through a user pointer into Perform's
 * locals or the request's cancel flag, so those must stay alive until the transfer returns. The
 * outcome is then turned into a response and the libcurl objects are freed.
 */
#include "platform/net/HttpClient.h"

#include <fmt/format.h>

#include "platform/net/detail/CurlLibrary.h"

namespace engine {

namespace {

// WriteBody's state. The overflow flag lets Perform tell an oversized answer from other write
// failures, since libcurl reports both alike.
struct Sink {
    std::string* body;
    std::size_t maxBytes;
    bool overflow = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never grows past the cap, while an exact fit passes:
    // with a cap of 100 and 90 bytes held, 10 more are accepted and 11 abort.
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->overflow = true;
        return 0;  // aborts the transfer
    }
    sink->body->append(data, bytes);
    return bytes;
}

// libcurl calls this once per header line. The name is lowered before comparing because header
// names ignore case; "Retry-After: 120\r\n" stores "120". A repeated header overwrites the earlier
// value.
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* retryAfter = static_cast<std::string*>(user);
    std::string line(data, size * count);
    constexpr std::string_view kName = "retry-after:";
    if (line.size() > kName.size()) {
        std::string head = line.substr(0, kName.size());
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kName) {
            std::string value = line.substr(kName.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.pop_back();
            *retryAfter = value;
        }
    }
    // Returning anything but the full size would make libcurl abort the transfer.
    return size * count;
}

// A non-zero return aborts the transfer, which is how setting the cancel flag from another thread
// ends a blocked Perform.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

std::string HttpClient::ValidateUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
        for (char c : url) {
            if (static_cast<unsigned char>(c) <= ' ') return "the address holds a space or control character";
        }
        return {};
    }
    return "only http and https addresses are requested";
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    HttpResponse response;
    if (std::string why = ValidateUrl(request.url); !why.empty()) {
        response.error = why;
        return response;
    }
    std::string loadError;
    const curl::Api* api = curl::Load(loadError);
    if (!api) {
        response.error = "HTTP is not available (" + loadError + ")";
        return response;
    }
    CURL* handle = api->curl_easy_init();
    if (!handle) {
        response.error = "cannot start a transfer";
        return response;
    }
    Sink sink{&response.body, request.maxBytes};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // libcurl copies the string, so the temporary may die here; the returned pointer is the
        // list's head.
        headers = api->curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
    }
    api->curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    api->curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore comes back as an ordinary answer with its 3xx status.
    api->curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    api->curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    api->curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    api->curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM
    api->curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    api->curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    // This stops early when the size is announced up front; WriteBody enforces the same cap when
    // it is not.
    api->curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    api->curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
    api->curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    api->curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, ReadHeader);
    api->curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.retryAfter);
    if (request.cancel) {
        // libcurl leaves the progress callback uncalled unless this is switched off.
        api->curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        api->curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
        api->curl_easy_setopt(handle, CURLOPT_XFERINFODATA, request.cancel);
    }
    if (headers) api->curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        api->curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the body must live until the transfer
        // ends. The explicit size below lets it contain zero bytes.
        api->curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        api->curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode rc = api->curl_easy_perform(handle);
    // A 404 or 500 also lands here, since HTTP error statuses do not fail the transfer;
    // HttpResponse::ok() tells them apart.
    if (rc == CURLE_OK) {
        response.transportOk = true;
        api->curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = fmt::format("the answer is larger than {} bytes", request.maxBytes);
        response.body.clear();
    } else {
        response.error = api->curl_easy_strerror(rc);
        // Drops a partial body so that a failed transfer carries no text.
        response.body.clear();
    }
    // The handle refers to this list during the transfer, so it is freed only now; a null list is
    // fine.
    api->curl_slist_free_all(headers);
    api->curl_easy_cleanup(handle);
    return response;
}

}  // namespace engine
