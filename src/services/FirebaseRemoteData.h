#pragma once
// A registered remote key with a typed value and the event raised when the key arrives.
#include <cstdint>
#include <string>

#include "platform/core/Event.h"

namespace services {

struct FirebaseRemoteData {
    enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };

    std::string name;                    // the remote key
    DataType type = DataType::NUMBER;    // which value field is used
    std::int32_t DefaultValue_Number = 0;
    std::string DefaultValue_String;
    bool DefaultValue_Boolean = false;
    std::string DefaultValue_Json;       // JSON text
    // Raised with the record after a fetched value was copied into it.
    engine::Event<FirebaseRemoteData&> onFetched;
};

}  // namespace services
