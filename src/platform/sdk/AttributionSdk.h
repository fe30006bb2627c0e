#pragma once
// Stand-in for the install-attribution SDK: one handle per key, the store type, connect, its
// own subscription to the mediation SDK's impression revenue, and the native method that takes
// an ad-network impression as JSON. Everything it is given is recorded in analytics.db (source
// "attribution"); the key itself is never stored or logged. Thread-safe: the native method is
// called on the ad-network SDK's thread.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

enum class AppStoreType { unspecified, googleplay, amazon, other };

class AttributionHandle {
public:
    explicit AttributionHandle(std::string key) : key_(std::move(key)) {}
    ~AttributionHandle();

    void SetAppStoreType(AppStoreType type);
    void Connect();
    // From now on every mediation impression (MediationRevenue::Paid) is recorded.
    void SubscribeMediationImpressions();
    // The native method "eventAdImpressionAdMob".
    void eventAdImpressionAdMob(const std::string& json);

    AppStoreType appStoreType() const;
    int connectCount() const;
    bool followsMediation() const;
    // The calls in the order they came, by name ("setAppStoreType", "connect", ...), for tests.
    std::vector<std::string> calls() const;
    std::vector<std::string> forwardedImpressions() const;

private:
    void Record(std::string_view name, std::string params);

    std::string key_;
    mutable std::mutex mutex_;
    AppStoreType storeType_ = AppStoreType::unspecified;
    int connects_ = 0;
    ListenerId mediationListener_ = 0;
    std::vector<std::string> calls_;
    std::vector<std::string> impressions_;
};

class AttributionSdk {
public:
    // The same handle for the same key for the life of the process.
    static std::shared_ptr<AttributionHandle> getInstance(const std::string& key);
    // Forgets every handle (tests).
    static void Reset();
};

}  // namespace engine
