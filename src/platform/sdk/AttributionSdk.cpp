/*
 * Hands out one shared handle per key and turns the calls made on a handle into an in-memory trace
 * plus analytics events under the source "attribution". A call that changes state does so under
 * the handle's mutex, releases it, and then goes through Record, which locks the same mutex again
 * for the trace. Mediation revenue joins the same path through a listener, so it may arrive
 * between the game's own calls.
 */
#include "platform/sdk/AttributionSdk.h"

#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/AdImpression.h"
#include "platform/sdk/AnalyticsBackend.h"
#include "platform/sdk/AnalyticsEventStore.h"

namespace engine {

namespace {
std::mutex handlesMutex;
std::map<std::string, std::shared_ptr<AttributionHandle>> handles;

std::string_view StoreName(AppStoreType type) {
    switch (type) {
        case AppStoreType::unspecified: return "unspecified";
        case AppStoreType::googleplay: return "googleplay";
        case AppStoreType::amazon: return "amazon";
        case AppStoreType::other: return "other";
    }
    return "unspecified";
}
}  // namespace

// The listener captured a bare this, so it must be gone before the handle is. An id of 0 means no
// subscription was made.
AttributionHandle::~AttributionHandle() {
    if (mediationListener_) MediationRevenue::Paid.RemoveListener(mediationListener_);
}

// Callers must have released mutex_, since it is not recursive and is locked again here. The
// backend is called after the lock ends, so readers of the handle do not wait for it.
void AttributionHandle::Record(std::string_view name, std::string params) {
    {
        std::lock_guard lock(mutex_);
        calls_.emplace_back(name);
    }
    AnalyticsBackend::Record("attribution", name, params);
}

void AttributionHandle::SetAppStoreType(AppStoreType type) {
    {
        std::lock_guard lock(mutex_);
        storeType_ = type;
    }
    Record("setAppStoreType", nlohmann::ordered_json{{"store", StoreName(type)}}.dump());
}

void AttributionHandle::Connect() {
    {
        std::lock_guard lock(mutex_);
        connects_++;
    }
    Record("connect", "{}");
}

void AttributionHandle::SubscribeMediationImpressions() {
    {
        std::lock_guard lock(mutex_);
        // A second listener would record each impression twice, so a repeated call ends here and
        // leaves no trace entry either.
        if (mediationListener_) return;
        mediationListener_ = MediationRevenue::Paid.AddListener([this](const AdImpressionRecord& r) {
            Record("mediationImpression", nlohmann::ordered_json{{"ad_unit_id", r.adUnitIdentifier},
                                                                  {"ad_format", r.adFormat},
                                                                  {"network_name", r.networkName},
                                                                  {"revenue", r.revenue}}
                                              .dump());
        });
    }
    Record("subscribeMediationImpressions", "{}");
}

void AttributionHandle::eventAdImpressionAdMob(const std::string& json) {
    {
        std::lock_guard lock(mutex_);
        impressions_.push_back(json);
    }
    // Kept as given; a text that is not a JSON object is wrapped so the store stays readable.
    auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    // Parsing without exceptions gives a discarded value for broken text, which is not an object.
    // Valid JSON of another kind is wrapped too: [1] becomes {"text":"[1]"}.
    Record("eventAdImpressionAdMob",
           parsed.is_object() ? parsed.dump() : nlohmann::ordered_json{{"text", json}}.dump());
}

AppStoreType AttributionHandle::appStoreType() const {
    std::lock_guard lock(mutex_);
    return storeType_;
}
int AttributionHandle::connectCount() const {
    std::lock_guard lock(mutex_);
    return connects_;
}
bool AttributionHandle::followsMediation() const {
    std::lock_guard lock(mutex_);
    return mediationListener_ != 0;
}
std::vector<std::string> AttributionHandle::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}
std::vector<std::string> AttributionHandle::forwardedImpressions() const {
    std::lock_guard lock(mutex_);
    return impressions_;
}

std::shared_ptr<AttributionHandle> AttributionSdk::getInstance(const std::string& key) {
    std::lock_guard lock(handlesMutex);
    // A new key first gets an empty pointer, filled on the next line under the same lock, so two
    // threads asking at once share one handle.
    auto& handle = handles[key];
    if (!handle) handle = std::make_shared<AttributionHandle>(key);
    return handle;
}

// Drops only the map's references: a handle still held elsewhere lives on with its subscription,
// while the next getInstance builds a new one.
void AttributionSdk::Reset() {
    std::lock_guard lock(handlesMutex);
    handles.clear();
}

}  // namespace engine
