/*
 * Plays the part of an ad-mediation SDK: it takes load and show requests and answers through
 * events, as the profile dictates. Requests change the one shared State at once, while answers
 * wait in its schedule until the host object's Update calls Pump. A full-screen ad goes from
 * LoadAd to ready, through ShowAd to OpenFullScreen, and ends with the hidden event; banner views
 * go through LoadView and RefreshView. Loading needs InitializeSdk to have finished first. The
 * state is used without a lock, so calls belong on one thread.
 */
#include "platform/sdk/MediationSdk.h"

#include <algorithm>
#include <optional>

#include <glm/vec2.hpp>
#include <random>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/BannerAdView.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/SdkSchedule.h"

namespace engine {

namespace {

// The SDK's own object: it delivers the SDK's events each frame and keeps the game's time
// stopped while a full-screen ad covers it.
class MediationSdkHost : public Component {
public:
    void Update() override { MediationSdk::Pump(); }
};

// One ad unit of one format, serving both full-screen ads and views. For a full-screen ad ready is
// used up by a show; a view stays ready once loaded, until Reset. viewShowing is what the game
// asked for, and view is what is really on screen.
struct UnitState {
    bool loading = false;
    bool ready = false;
    bool viewCreated = false;
    bool viewShowing = false;
    AdViewPosition position = AdViewPosition::BottomCenter;
    std::optional<glm::vec2> topLeftDp;  // placed by coordinates instead of an anchor
    std::string placement;
    Ref<BannerAdView> view;
};

struct State {
    MediationAdProfile profile;
    bool profileRead = false;
    std::mt19937 rng{1};
    bool initialized = false;
    bool initializing = false;
    bool consent = false;
    bool doNotSell = false;
    std::map<std::string, std::string> extras;
    // Keyed by format and unit name, so one name used for two formats gives two entries. A
    // std::map keeps references to its entries valid while others are added, which code holding a
    // UnitState& across an event relies on.
    std::map<std::pair<int, std::string>, UnitState> units;
    SdkSchedule schedule;
    Ref<GameObject> host;
    Ref<FullScreenAdView> showing;
    // Set by ShowAd before the view exists, so a second ShowAd in the same frame is already
    // refused.
    bool fullScreenOpen = false;  // from the show until the hidden event went out
    float timeScaleToRestore = 1.0f;
    std::uint32_t impressions = 0;
    std::vector<std::string> calls;
    MediationAdEvents events[kMediationFormatCount];
};

// Created on first use and kept for the life of the process, which is why Reset has to clear it
// field by field.
State& S() {
    static State state;
    return state;
}

// Makes the host when it is first needed, and again if the old one was destroyed. With no engine
// running there is no host, and queued actions wait until something else calls Pump.
void EnsureHost() {
    State& s = S();
    if (s.host || !Engine::Current()) return;
    GameObject* host = GameObject::Create("MediationSdk");
    DontDestroyOnLoad(host);
    host->AddComponent<MediationSdkHost>();
    s.host = host;
}

// Even a delay of 0 goes through the schedule, so listeners do not run inside the call that caused
// the event.
void Later(double seconds, std::function<void()> action) {
    EnsureHost();
    S().schedule.Later(seconds, std::move(action));
}

void Record(std::string call) { S().calls.push_back(std::move(call)); }

// Adds a blank entry for a unit not seen before. The queries use find instead, so asking about a
// unit does not create it.
UnitState& Unit(MediationAdFormat format, const std::string& unit) {
    return S().units[{static_cast<int>(format), unit}];
}

const MediationFormatProfile& FormatProfile(MediationAdFormat format) { return MediationSdk::Profile().of(format); }

// Certain outcomes draw no random number and so do not shift the sequence for other formats. With
// a fill of 0.3, a draw of 0.25 fills and one of 0.3 does not.
bool Fills(MediationAdFormat format) {
    const double fill = FormatProfile(format).fill;
    if (fill >= 1.0) return true;
    if (fill <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(S().rng) < fill;
}

AdImpressionRecord Impression(MediationAdFormat format, const std::string& unit) {
    const MediationFormatProfile& p = FormatProfile(format);
    return AdImpressionRecord{unit, MediationFormatLabel(format), p.network, p.revenue};
}

// Reports one impression twice over: to the format's own listeners, then to
// MediationRevenue::Paid, which AttributionHandle follows.
void PayRevenue(MediationAdFormat format, const std::string& unit) {
    const AdImpressionRecord record = Impression(format, unit);
    MediationSdk::Events(format).OnAdRevenuePaid.Invoke(unit, record);
    MediationRevenue::Paid.Invoke(record);
}

// The app goes behind the ad as on a phone: focus lost, paused, its time stopped.
void CoverGame() {
    State& s = S();
    // Must be read before the next line sets the scale to 0, or the close would give back a
    // stopped game.
    s.timeScaleToRestore = Time::timeScale();
    Time::SetTimeScale(0.0f);
    Application::SetCoveredInApp(true);
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
}

// The time scale comes back before the notifications, so code that reacts to them sees the game's
// own value. Pause and focus are undone in the reverse of the order CoverGame set them.
void UncoverGame() {
    State& s = S();
    Time::SetTimeScale(s.timeScaleToRestore);
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    Application::SetCoveredInApp(false);
}

const char* FullScreenName(MediationAdFormat format) {
    switch (format) {
        case MediationAdFormat::Rewarded: return "Rewarded";
        case MediationAdFormat::AppOpen: return "App open";
        default: return "Interstitial";
    }
}

// Runs from the schedule after ShowAd has accepted the request. The game is covered before the
// view is built, and the displayed event goes out before the revenue.
void OpenFullScreen(MediationAdFormat format, const std::string& unit) {
    State& s = S();
    const MediationFormatProfile& p = FormatProfile(format);
    CoverGame();
    FullScreenAdSpec spec;
    spec.formatName = FullScreenName(format);
    spec.networkName = p.network;
    // Gives successive impressions different seeds: with profile seed 1 the first is 7919 + 1 =
    // 7920 and the next 7921. Unsigned arithmetic wraps, so a large profile seed is fine.
    spec.creativeSeed = s.profile.seed * 7919u + ++s.impressions;
    spec.seconds = p.seconds;
    // The close button comes no later than the end: a close time of 8 s on a 5 s ad becomes 5 s.
    spec.closeAfterSeconds = std::min(p.closeAfterSeconds, p.seconds);
    spec.rewarded = format == MediationAdFormat::Rewarded;
    // Decided when the ad opens, so a profile set while it runs does not change whether this one
    // pays.
    const bool pays = spec.rewarded && p.reward;
    spec.onCompleted = [format, unit, pays] {
        if (pays) Later(0.0, [format, unit] { MediationSdk::Events(format).OnAdReceivedReward.Invoke(unit); });
    };
    spec.onClicked = [format, unit] {
        Later(0.0, [format, unit] { MediationSdk::Events(format).OnAdClicked.Invoke(unit); });
    };
    spec.onClosed = [format, unit] {
        Later(0.0, [format, unit] {
            // Cleared before the event so that a hidden listener may call ShowAd for the next ad.
            // That call only schedules the opening, so the new ad covers the game after
            // UncoverGame below has finished.
            S().fullScreenOpen = false;
            MediationSdk::Events(format).OnAdHidden.Invoke(unit);
            UncoverGame();
        });
    };
    s.showing = FullScreenAdView::Show(std::move(spec));
    MediationSdk::Events(format).OnAdDisplayed.Invoke(unit);
    PayRevenue(format, unit);
}

// Brings the view on screen in line with the flags: it exists exactly when it is both wanted and
// loaded. Calling it again without a change does nothing, so it can follow any change of
// viewShowing or ready.
void RefreshView(MediationAdFormat format, const std::string& unit) {
    UnitState& u = Unit(format, unit);
    const bool show = u.viewShowing && u.ready;
    if (show && !u.view) {
        // The seed draws on the same impression counter as full-screen ads. Anchor and coordinates
        // are read only here, when the view is built.
        u.view = BannerAdView::Show(format == MediationAdFormat::MRec, u.position, S().profile.seed * 104729u + ++S().impressions,
                                    FormatProfile(format).network);
        if (u.topLeftDp) u.view->PlaceAt(*u.topLeftDp, MediationSdk::ScreenDensity());
    }
    if (!show && u.view) {
        Destroy(&u.view->gameObject());
        // Emptied at once, so IsAdViewShowing reports false right away and the next show builds a
        // new view.
        u.view = nullptr;
    }
}

// Unlike LoadAd, it also loads when an ad is already there, which acts as a refresh: the existing
// view stays, and a successful load counts another impression if the view is wanted. A failed
// refresh leaves ready as it was, so a view on screen remains.
void LoadView(MediationAdFormat format, const std::string& unit) {
    UnitState& u = Unit(format, unit);
    if (u.loading) return;
    u.loading = true;
    Later(FormatProfile(format).loadSeconds, [format, unit] {
        // Looked up anew, as this runs after the delay and carries only the format and unit name
        // across it.
        UnitState& v = Unit(format, unit);
        v.loading = false;
        if (!Fills(format)) {
            MediationSdk::Events(format).OnAdLoadFailed.Invoke(unit, FormatProfile(format).errorCode);
            return;
        }
        v.ready = true;
        MediationSdk::Events(format).OnAdLoaded.Invoke(unit);
        RefreshView(format, unit);
        // Read after the loaded event, so a listener that hid the view prevents the payment.
        if (v.viewShowing) PayRevenue(format, unit);
    });
}

}  // namespace

void MediationAdEvents::RemoveAllListeners() {
    OnAdLoaded.RemoveAllListeners();
    OnAdLoadFailed.RemoveAllListeners();
    OnAdDisplayed.RemoveAllListeners();
    OnAdDisplayFailed.RemoveAllListeners();
    OnAdClicked.RemoveAllListeners();
    OnAdHidden.RemoveAllListeners();
    OnAdReceivedReward.RemoveAllListeners();
    OnAdRevenuePaid.RemoveAllListeners();
}

MediationAdEvents& MediationSdk::Events(MediationAdFormat format) { return S().events[static_cast<int>(format)]; }

// Returns the state to that of a fresh process. An open ad is destroyed directly and not closed,
// so no hidden event is sent.
void MediationSdk::Reset() {
    State& s = S();
    // Objects can only be destroyed while an engine runs; without one, just the references are
    // dropped further down.
    if (Engine::Current()) {
        if (s.showing) Destroy(&s.showing->gameObject());
        for (auto& [key, unit] : s.units) {
            if (unit.view) Destroy(&unit.view->gameObject());
        }
        if (s.host) Destroy(s.host.get());
    }
    // Must come before fullScreenOpen is cleared below, since that flag tells whether the game was
    // covered.
    if (s.fullScreenOpen) Application::SetCoveredInApp(false);
    for (MediationAdEvents& e : s.events) e.RemoveAllListeners();
    OnSdkInitialized.RemoveAllListeners();
    s.profile = MediationAdProfile{};
    s.profileRead = false;
    // The same seed as the default profile and the generator's initial value, so a run after Reset
    // repeats a first run.
    s.rng.seed(1);
    s.initialized = s.initializing = s.consent = s.doNotSell = false;
    s.extras.clear();
    s.units.clear();
    // Pending answers are dropped too; otherwise an old load could report into the new state.
    s.schedule.Clear();
    s.host = nullptr;
    s.showing = nullptr;
    s.fullScreenOpen = false;
    s.timeScaleToRestore = 1.0f;
    s.impressions = 0;
    s.calls.clear();
}

void MediationSdk::SetProfile(const MediationAdProfile& profile) {
    State& s = S();
    s.profile = profile;
    s.profileRead = true;
    // Reseeding makes the fill decisions start over, so setting the same profile again repeats the
    // same sequence.
    s.rng.seed(profile.seed);
}

const MediationAdProfile& MediationSdk::Profile() {
    State& s = S();
    // Until the launch hands over the configured profile, the SDK answers with the defaults.
    return s.profile;
}

void MediationSdk::SetHasUserConsent(bool consent) {
    S().consent = consent;
    Record(consent ? "SetHasUserConsent true" : "SetHasUserConsent false");
}

void MediationSdk::SetDoNotSell(bool doNotSell) {
    S().doNotSell = doNotSell;
    Record(doNotSell ? "SetDoNotSell true" : "SetDoNotSell false");
}

void MediationSdk::SetExtraParameter(const std::string& key, const std::string& value) {
    S().extras[key] = value;
    Record("SetExtraParameter " + key + "=" + value);
}

// An unknown key and a key set to an empty value both give an empty string.
std::string MediationSdk::ExtraParameter(const std::string& key) {
    auto it = S().extras.find(key);
    return it == S().extras.end() ? std::string() : it->second;
}

void MediationSdk::InitializeSdk() {
    State& s = S();
    Record("InitializeSdk");
    // A repeated call is recorded but starts nothing and sends no second event.
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    const MediationAdProfile& p = Profile();
    // initializing stays true here, so later calls return early as well and the SDK stays unready
    // until Reset.
    if (!p.initializes) return;  // never reports ready
    Later(p.initSeconds, [] {
        // Set before the event, so a listener can call LoadAd straight away.
        S().initialized = true;
        S().initializing = false;
        OnSdkInitialized.Invoke();
    });
}

bool MediationSdk::IsInitialized() { return S().initialized; }

void MediationSdk::ShowMediationDebugger() {
    Record("ShowMediationDebugger");
    Debug::Log("MediationSdk: the mediation debugger has nothing to show in this build");
}

// The call is recorded even when it is ignored. An empty unit, a missing initialization, or a load
// that is running or already done gives no event at all, so a caller must not wait for one.
void MediationSdk::LoadAd(MediationAdFormat format, const std::string& unit) {
    Record(std::string("LoadAd ") + MediationFormatKey(format) + " " + unit);
    if (unit.empty() || !S().initialized) return;
    UnitState& u = Unit(format, unit);
    if (u.loading || u.ready) return;
    u.loading = true;
    Later(FormatProfile(format).loadSeconds, [format, unit] {
        UnitState& v = Unit(format, unit);
        // Both flags are settled before an event goes out: a listener to the failure can load
        // again, and one to the success can call ShowAd.
        v.loading = false;
        if (Fills(format)) {
            v.ready = true;
            Events(format).OnAdLoaded.Invoke(unit);
        } else {
            Events(format).OnAdLoadFailed.Invoke(unit, FormatProfile(format).errorCode);
        }
    });
}

bool MediationSdk::IsAdReady(MediationAdFormat format, const std::string& unit) {
    if (unit.empty() || !S().initialized) return false;
    auto it = S().units.find({static_cast<int>(format), unit});
    return it != S().units.end() && it->second.ready;
}

void MediationSdk::ShowAd(MediationAdFormat format, const std::string& unit, const std::string& placement) {
    Record(std::string("ShowAd ") + MediationFormatKey(format) + " " + unit + " " + placement);
    State& s = S();
    std::string error;
    // The order decides what an attempt costs. An ad refused because another is open stays ready
    // for later, while one that fails with the profile's displayError is used up and must be
    // loaded again.
    if (!IsAdReady(format, unit)) {
        error = "AD_NOT_READY";
    } else if (s.fullScreenOpen) {
        error = "FULLSCREEN_AD_ALREADY_SHOWING";
    } else {
        Unit(format, unit).ready = false;  // an ad is shown once
        error = FormatProfile(format).displayError;
    }
    if (!error.empty()) {
        // Failures are answered through the schedule like successes, so the caller sees the same
        // order of events either way.
        Later(0.0, [format, unit, error] { Events(format).OnAdDisplayFailed.Invoke(unit, error); });
        return;
    }
    s.fullScreenOpen = true;
    Later(0.0, [format, unit] { OpenFullScreen(format, unit); });
}

// The first call starts the load; ShowAdView decides whether the view appears. A later call only
// stores the new anchor, which takes effect when a view is next built, and does not move one on
// screen.
void MediationSdk::CreateAdView(MediationAdFormat format, const std::string& unit, AdViewPosition position) {
    Record(std::string("CreateAdView ") + MediationFormatKey(format) + " " + unit);
    if (unit.empty() || !S().initialized) return;
    UnitState& u = Unit(format, unit);
    u.position = position;
    if (u.viewCreated) return;
    u.viewCreated = true;
    LoadView(format, unit);
}

// Stores the coordinates first and leaves the rest to CreateAdView, so the trace holds both calls.
// The coordinates outlast this call and win over the anchor whenever the view is built.
void MediationSdk::CreateAdViewAt(MediationAdFormat format, const std::string& unit, float x, float y) {
    Record(std::string("CreateAdViewAt ") + MediationFormatKey(format) + " " + unit);
    if (unit.empty() || !S().initialized) return;
    Unit(format, unit).topLeftDp = glm::vec2(x, y);
    CreateAdView(format, unit, AdViewPosition::TopLeft);
}

// Pixels per density-independent unit, with 160 dpi as 1: a screen of 240 dpi gives 1.5, and one
// of 96 dpi is held at 1.
float MediationSdk::ScreenDensity() { return std::max(1.0f, Screen::dpi() / 160.0f); }

// 0 until the view is created; after that the format's height, even while the view is hidden or
// still loading.
float MediationSdk::AdViewHeight(MediationAdFormat format, const std::string& unit) {
    auto it = S().units.find({static_cast<int>(format), unit});
    if (it == S().units.end() || !it->second.viewCreated) return 0.0f;
    return format == MediationAdFormat::MRec ? 250.0f : 50.0f;
}

void MediationSdk::LoadAdView(MediationAdFormat format, const std::string& unit) {
    Record(std::string("LoadAdView ") + MediationFormatKey(format) + " " + unit);
    if (unit.empty() || !Unit(format, unit).viewCreated) return;
    LoadView(format, unit);
}

void MediationSdk::ShowAdView(MediationAdFormat format, const std::string& unit, const std::string& placement) {
    Record(std::string("ShowAdView ") + MediationFormatKey(format) + " " + unit + " " + placement);
    if (unit.empty()) return;
    UnitState& u = Unit(format, unit);
    // A repeated show keeps the first placement and counts no further impression.
    if (u.viewShowing) return;
    u.viewShowing = true;
    u.placement = placement;
    // The wish is kept in viewShowing: once CreateAdView's load fills, LoadView's callback shows
    // the view and pays for it.
    if (!u.viewCreated) return;  // shown once a created view has loaded
    if (!u.ready) LoadView(format, unit);
    RefreshView(format, unit);
    // Only for a view that was loaded earlier. A load started above has not answered yet, and its
    // callback does the paying.
    if (u.ready) Later(0.0, [format, unit] { PayRevenue(format, unit); });
}

// The view stays created and loaded, so the next ShowAdView puts it up at once and counts a new
// impression.
void MediationSdk::HideAdView(MediationAdFormat format, const std::string& unit) {
    Record(std::string("HideAdView ") + MediationFormatKey(format) + " " + unit);
    if (unit.empty()) return;
    UnitState& u = Unit(format, unit);
    u.viewShowing = false;
    RefreshView(format, unit);
}

bool MediationSdk::IsAdViewShowing(MediationAdFormat format, const std::string& unit) {
    auto it = S().units.find({static_cast<int>(format), unit});
    // Tests the view itself and not the request, so it is false while a requested view is still
    // loading.
    return it != S().units.end() && it->second.view;
}

FullScreenAdView* MediationSdk::ShowingFullScreenAd() { return S().showing.get(); }

const std::vector<std::string>& MediationSdk::Calls() { return S().calls; }

void MediationSdk::Pump() {
    State& s = S();
    // A phone's game does not run behind a full-screen ad: whatever set the time scale meanwhile
    // is what the close gives back.
    if (s.fullScreenOpen && s.showing && Time::timeScale() != 0.0f) {
        // If the game sets 0.5 during the ad, 0.5 is kept for the close and time stops again. This
        // comes before RunDue, since a close delivered there restores the kept value in the same
        // frame.
        s.timeScaleToRestore = Time::timeScale();
        Time::SetTimeScale(0.0f);
    }
    s.schedule.RunDue();
}

}  // namespace engine
