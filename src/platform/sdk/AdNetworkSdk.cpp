#include "platform/sdk/AdNetworkSdk.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkSchedule.h"

namespace engine {

namespace {

// The SDK's own thread. Callbacks run there, as a real network's do, but only when the main
// loop hands one over at its pump and waits for it: the thread never runs beside a frame, so
// what it does lands in the same frame, in the same order, on every run.
class SdkThread {
public:
    ~SdkThread() { Stop(); }

    // Main loop: runs `work` on the SDK thread and returns once it has run.
    void Run(std::function<void()>& work) {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            stop_ = false;
            thread_ = std::thread([this] { Loop(); });
        }
        work_ = &work;
        wake_.notify_all();
        done_.wait(lock, [this] { return work_ == nullptr; });
    }

    bool IsCurrent() const { return std::this_thread::get_id() == id_.load(); }

    void Stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            wake_.notify_all();
            worker = std::move(thread_);
        }
        if (worker.joinable()) worker.join();
    }

private:
    void Loop() {
        id_ = std::this_thread::get_id();
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || work_ != nullptr; });
            if (work_ != nullptr) {
                // The main loop holds still until this is done, so the lock may stay held.
                detail::Guarded("ad-network SDK callback", *work_);
                work_ = nullptr;
                done_.notify_all();
                continue;
            }
            if (stop_) break;
        }
        id_ = std::thread::id();
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()>* work_ = nullptr;
    bool stop_ = false;
    std::atomic<std::thread::id> id_{};
    std::thread thread_;
};

struct State {
    std::mutex mutex;
    MediationAdProfile profile;
    std::mt19937 rng[3];
    std::deque<AdNetworkLoadScript> scripts[3];
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> completions;
    std::uint32_t creatives = 0;

    State() { Seed(); }
    void Seed() {
        for (int f = 0; f < 3; ++f) rng[f].seed(profile.seed * 2654435761u + static_cast<std::uint32_t>(f) * 40503u);
    }
};

// The SDK's object on the main loop: it hands the answers that are due to the SDK thread each
// frame, and turns the window's minimise and restore into
// application-state changes. The game's own full-screen ads pause it without the process
// leaving the foreground, so those are not passed on.
class AdNetworkSdkHost : public Component {
public:
    void Update() override { AdNetworkSdk::Pump(); }
    void OnApplicationPause(bool paused) override {
        if (Application::coveredInApp()) return;
        AdNetworkSdk::NotifyAppState(paused ? AppState::Background : AppState::Foreground);
    }
};

Ref<GameObject> host;

void EnsureHost() {
    if (host || !Engine::Current()) return;
    GameObject* object = GameObject::Create("AdNetworkSdk");
    DontDestroyOnLoad(object);
    object->AddComponent<AdNetworkSdkHost>();
    host = object;
}

State& S() {
    static State state;
    return state;
}

SdkThread& Thread() {
    static SdkThread thread;
    return thread;
}

SdkSchedule& Schedule() {
    static SdkSchedule schedule;
    return schedule;
}

MediationAdFormat ProfileFormat(AdNetworkFormat format) {
    switch (format) {
        case AdNetworkFormat::Banner: return MediationAdFormat::Banner;
        case AdNetworkFormat::AppOpen: return MediationAdFormat::AppOpen;
        case AdNetworkFormat::Native: return MediationAdFormat::MRec;
    }
    return MediationAdFormat::Banner;
}

}  // namespace

AdNetworkSize AdNetworkSize::AnchoredAdaptiveFullWidth() {
    // The network picks about an eighth of the width, between a phone banner and a tablet's.
    const int width = std::max(1, Screen::width());
    return {width, std::clamp(width / 8, 50, 90), true};
}

std::string AdNetworkError::ToString() const {
    std::string text = fmt::format("Code: {}, Domain: {}, Message: {}", code, domain, message);
    if (responseInfo) text += fmt::format(", Response id: {}", responseInfo->responseId);
    return text;
}

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

void AdNetworkSdk::Initialize(std::function<void()> completion) {
    EnsureHost();
    State& s = S();
    double delay = 0.0;
    {
        std::lock_guard lock(s.mutex);
        if (completion) s.completions.push_back(std::move(completion));
        if (s.initializing) return;
        s.initializing = true;
        delay = s.initialized ? 0.0 : s.profile.initSeconds;
    }
    RunOnSdkThread(delay, [] {
        State& st = S();
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard lock(st.mutex);
            st.initialized = true;
            st.initializing = false;
            ready.swap(st.completions);
        }
        for (auto& c : ready) detail::Guarded("ad-network initialisation completion", c);
    });
}

bool AdNetworkSdk::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

void AdNetworkSdk::NotifyAppState(AppState state) {
    RunOnSdkThread(0.0, [state] { AppStateChanged.Invoke(state); });
}

void AdNetworkSdk::SetProfile(const MediationAdProfile& profile) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.profile = profile;
    s.Seed();
}

MediationAdProfile AdNetworkSdk::Profile() {
    std::lock_guard lock(S().mutex);
    return S().profile;
}

void AdNetworkSdk::ScriptNextLoad(AdNetworkFormat format, AdNetworkLoadScript script) {
    std::lock_guard lock(S().mutex);
    S().scripts[static_cast<int>(format)].push_back(std::move(script));
}

void AdNetworkSdk::RunOnSdkThread(double delaySeconds, std::function<void()> work) {
    if (!Thread().IsCurrent()) EnsureHost();
    Schedule().Later(delaySeconds, std::move(work));
}

void AdNetworkSdk::Pump() {
    Schedule().RunDue([](std::function<void()>& work) { Thread().Run(work); });
}

void AdNetworkSdk::Reset() {
    Thread().Stop();
    Schedule().Clear();
    if (host && Engine::Current()) Destroy(host.get());
    host = nullptr;
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.profile = MediationAdProfile{};
    s.Seed();
    for (auto& q : s.scripts) q.clear();
    s.initialized = false;
    s.initializing = false;
    s.completions.clear();
    s.creatives = 0;
}

AdNetworkLoadScript AdNetworkSdk::DecideLoad(AdNetworkFormat format) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const int f = static_cast<int>(format);
    if (!s.scripts[f].empty()) {
        AdNetworkLoadScript script = std::move(s.scripts[f].front());
        s.scripts[f].pop_front();
        return script;
    }
    const MediationFormatProfile& p = s.profile.of(ProfileFormat(format));
    AdNetworkLoadScript out;
    out.fill = p.fill >= 1.0 || std::uniform_real_distribution<double>(0.0, 1.0)(s.rng[f]) < p.fill;
    out.errorMessage = p.errorCode;
    return out;
}

MediationFormatProfile AdNetworkSdk::FormatProfile(AdNetworkFormat format) {
    std::lock_guard lock(S().mutex);
    return S().profile.of(ProfileFormat(format));
}

AdValue AdNetworkSdk::PaidValue(AdNetworkFormat format) {
    const MediationFormatProfile p = FormatProfile(format);
    return AdValue{static_cast<std::int64_t>(std::llround(p.revenue * 1'000'000.0)), "USD", AdValuePrecision::Precise};
}

std::uint32_t AdNetworkSdk::NextCreativeSeed() {
    std::lock_guard lock(S().mutex);
    return S().profile.seed * 15485863u + ++S().creatives;
}

}  // namespace engine
