#pragma once
// Asks an IP-geolocation service once for the device's country. The answer "RU" closes the
// country gate for the ad-network managers (banner and app-open) for the rest of the process.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/net/WebRequest.h"

namespace CountryCheck {

class CountryChecker : public engine::Component {
public:
    // Set by an answer of exactly "RU" (after trimming); never cleared while the process runs.
    static inline bool russiaCountry = false;
    static constexpr const char* kPath = "/country";
    static constexpr const char* kGateCountry = "RU";

    // Scheme and host of the service ("https://ipapi.example.com"); an empty host is offline.
    std::string serviceHost;

    void Start() override;

private:
    engine::Routine GetCountryFromIP();

    std::unique_ptr<engine::WebRequest> request_;  // Aborted with the component
};

// White space trimmed from both ends.
std::string TrimWhiteSpace(const std::string& text);

}  // namespace CountryCheck
