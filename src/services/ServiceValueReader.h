#pragma once
// The holder's reader over the activated values of the remote-configuration service, each as
// the JSON value the source sent.
#include "services/RemoteValueReader.h"

namespace services {

class ServiceValueReader : public RemoteValueReader {
public:
    std::optional<nlohmann::json> Find(std::string_view key) override;
};

}  // namespace services
