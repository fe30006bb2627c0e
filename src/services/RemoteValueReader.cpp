#include "services/RemoteValueReader.h"

namespace services {

namespace {
std::shared_ptr<RemoteValueReader>& Slot() {
    static std::shared_ptr<RemoteValueReader> reader = std::make_shared<RemoteValueReader>();
    return reader;
}
}  // namespace

RemoteValueReader& RemoteValueReader::Current() { return *Slot(); }

void RemoteValueReader::Install(std::shared_ptr<RemoteValueReader> reader) {
    Slot() = reader ? std::move(reader) : std::make_shared<RemoteValueReader>();
}

}  // namespace services
