#pragma once
// The record forwarded to the attribution SDK for one paid event of an ad-network ad. Its JSON
// text is one compact object with the keys in field order; absent texts are "".
#include <cstdint>
#include <string>

namespace services {

struct AdMobImpressionDataToJSON {
    std::string currency_code;
    std::string ad_unit_id;
    std::string response_id;
    std::string precision_type;  // "Unknown", "Estimated", "PublisherProvided" or "Precise"
    std::string mediation_adapter_class_name;
    std::int64_t value_micros = 0;

    std::string ToJson() const;
};

}  // namespace services
