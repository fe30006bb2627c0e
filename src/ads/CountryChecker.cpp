/*
 * Looks up the device's country once at start and closes a process-wide gate on one particular
 * answer. A failed or switched-off lookup leaves the gate as it was.
 */
#include "ads/CountryChecker.h"

#include "platform/core/Debug.h"

namespace CountryCheck {

// A space, RU and a newline give first 1 and last 2, so substr(1, 2) returns "RU"; text of only
// white space gives an empty string.
std::string TrimWhiteSpace(const std::string& text) {
    constexpr const char* kSpace = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

void CountryChecker::Start() { StartCoroutine(GetCountryFromIP()); }

engine::Routine CountryChecker::GetCountryFromIP() {
    if (serviceHost.empty()) {
        engine::Debug::Log("Country lookup is off: no address is set");
        co_return;
    }
    // Trailing slashes are dropped because kPath begins with one.
    std::string host = serviceHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    request_ = engine::WebRequest::Get(host + kPath);
    request_->maxBytes = 1024;  // a country code, not a page
    co_await engine::WaitForOperation(request_->SendWebRequest());
    if (request_->result() == engine::WebRequest::Result::Success) {
        const std::string country = TrimWhiteSpace(request_->text());
        engine::Debug::Log("Current country: " + country);
        // The match is case-sensitive: "ru" does not close the gate.
        if (country == kGateCountry) russiaCountry = true;
        else engine::Debug::Log("My country is not Russia");
    } else {
        engine::Debug::LogError("Error fetching country: " + request_->error());
    }
    request_.reset();
}

}  // namespace CountryCheck
