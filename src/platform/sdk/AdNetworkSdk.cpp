#include "platform/sdk/AdNetworkSdk.h"

#include <algorithm>
#include <chrono>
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

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The SDK's own thread: runs tasks in the order they fall due.
class SdkThread {
public:
    ~SdkThread() { Stop(); }

    void Post(double delaySeconds, std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(std::max(0.0, delaySeconds)));
        tasks_.push_back({due, order_++, std::move(work)});
        wake_.notify_all();
    }

    // Runs everything handed over so far (also while held), then holds as before.
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        const bool held = held_;
        held_ = false;
        wake_.notify_all();
        idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
        held_ = held;
    }

    void SetHeld(bool held) {
        std::lock_guard lock(mutex_);
        held_ = held;
        wake_.notify_all();
    }

    void Stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            tasks_.clear();
            held_ = false;
            wake_.notify_all();
            worker = std::move(thread_);
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex_);
        stop_ = false;
    }

private:
    struct Task {
        Clock::time_point due;
        long long order;
        std::function<void()> work;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (held_) {
                wake_.wait(lock);
                continue;
            }
            if (tasks_.empty()) {
                idle_.notify_all();
                wake_.wait(lock);
                continue;
            }
            auto next = tasks_.begin();
            for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
                if (it->due < next->due || (it->due == next->due && it->order < next->order)) next = it;
            }
            if (next->due > Clock::now()) {
                // A copy: the wait lets go of the lock, and a Post meanwhile may move the tasks.
                const Clock::time_point due = next->due;
                wake_.wait_until(lock, due);
                continue;
            }
            std::function<void()> work = std::move(next->work);
            tasks_.erase(next);
            busy_ = true;
            lock.unlock();
            detail::Guarded("ad-network SDK callback", work);
            lock.lock();
            busy_ = false;
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Task> tasks_;
    long long order_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    bool held_ = false;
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

// The SDK's object on the main loop: it turns the window's minimise and restore into
// application-state changes. The game's own full-screen ads pause it without the process
// leaving the foreground, so those are not passed on.
class AdNetworkSdkHost : public Component {
public:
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

void AdNetworkSdk::RunOnSdkThread(double delaySeconds, std::function<void()> work) { Thread().Post(delaySeconds, std::move(work)); }

void AdNetworkSdk::WaitIdle() { Thread().WaitIdle(); }

void AdNetworkSdk::SetHeld(bool held) { Thread().SetHeld(held); }

void AdNetworkSdk::Reset() {
    Thread().Stop();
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
