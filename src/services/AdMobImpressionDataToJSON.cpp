/*
 * Serialises one paid ad event into a compact JSON string.
 */
#include "services/AdMobImpressionDataToJSON.h"

#include <nlohmann/json.hpp>

namespace services {

std::string AdMobImpressionDataToJSON::ToJson() const {
    // Keeps insertion order, where plain nlohmann::json would sort the keys by name.
    nlohmann::ordered_json j;
    j["currency_code"] = currency_code;
    j["ad_unit_id"] = ad_unit_id;
    j["response_id"] = response_id;
    j["precision_type"] = precision_type;
    j["mediation_adapter_class_name"] = mediation_adapter_class_name;
    j["value_micros"] = value_micros;
    return j.dump();
}

}  // namespace services
