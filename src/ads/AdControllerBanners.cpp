// Banner and medium rectangle of the ad controller.
#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AdsIds.h"
#include "platform/core/Debug.h"
#include "platform/render/Screen.h"

using engine::MediationAdFormat;
using engine::MediationSdk;

namespace {

// Creates, shows and hides the banner and the medium rectangle, tracking each with a loading flag,
// a showing flag and a count of failed loads. The initializers register listeners and create the
// views; the SDK's load callbacks then settle the flags that the show methods changed. A failed
// banner load schedules another by name, while the medium rectangle's failure handler only updates
// its state. The flags feed the availability checks, so they must be kept in step with the
// callbacks.
constexpr const char* kLoadBanner = "LoadBanner";

}  // namespace

bool AdController::IsBannerAdReadyToLoad() const {
    return !AdsIds::BannerAdUnitId().empty() && AdConstants::showBannerAd && isSdkInitialized;
}

// True means permitted and with no load in progress; it does not mean that a banner has been
// loaded.
bool AdController::IsBannerAdAvailable() const { return IsBannerAdReadyToLoad() && !isBannerAdisbeingLoaded; }

bool AdController::IsMRecBannerAdReadToLoad() const {
    return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::showNativeBannerAd && isSdkInitialized;
}

// Like the banner check, this looks at the settings and the loading flag and does not ask the SDK
// whether an ad is there.
bool AdController::IsMRecBannerAdAvailable() const { return IsMRecBannerAdReadToLoad() && !isMRECBannerAdisbeingLoaded; }

void AdController::InitializeBannerAds() {
    if (!useBannerAd || !IsBannerAdReadyToLoad()) return;
    engine::Debug::Log("-------- Initializing Banner ad --------");
    Listen(MediationAdFormat::Banner, listeners_[static_cast<int>(MediationAdFormat::Banner)]);
    isBannerAdShowing = false;
    const std::string& unit = AdsIds::BannerAdUnitId();
    MediationSdk::CreateAdView(MediationAdFormat::Banner, unit, bannerPosition);
    // Set ahead of LoadBanner so that the first request is already made with it.
    if (isAdaptiveBanner) MediationSdk::SetExtraParameter("adaptive_banner", "true");
    // Without this setting the view is only created here, and no banner is requested yet.
    if (showBannerOnIntialization) LoadBanner();
}

void AdController::LoadBanner() {
    engine::Debug::Log("-------- Loading Banner ad --------");
    isBannerAdisbeingLoaded = true;
    MediationSdk::LoadAdView(MediationAdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::ShowBanner(const std::string& placement) {
    engine::Debug::Log("-------- Showing Banner ad --------");
    // IsBannerAdAvailable turns false here, until OnBannerLoaded or OnBannerLoadFailed clears the
    // flag.
    isBannerAdisbeingLoaded = true;
    MediationSdk::ShowAdView(MediationAdFormat::Banner, AdsIds::BannerAdUnitId(), placement);
}

void AdController::HideBanner() {
    isBannerAdShowing = false;
    engine::Debug::Log("-------- Hiding Banner ad --------");
    // The view is hidden, not destroyed, so ShowBanner can bring it back without another
    // InitializeBannerAds.
    MediationSdk::HideAdView(MediationAdFormat::Banner, AdsIds::BannerAdUnitId());
}

void AdController::OnBannerLoaded() {
    ReportKind(BannerAdTypes::BANNER);
    engine::Debug::Log("-------- Banner ad loaded --------");
    isBannerAdisbeingLoaded = false;
    isBannerAdShowing = true;
    bannerRetryAttempt = 0;
    // Shows the start-up banner on the first successful load. The setting has to be read before
    // the next line clears it, which keeps later loads from showing the banner again.
    if (showBannerOnIntialization) ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
    showBannerOnIntialization = false;
}

void AdController::OnBannerLoadFailed(const std::string& code) {
    engine::Debug::Log("-------- Banner ad failed to load with error code: " + code + " --------");
    isBannerAdisbeingLoaded = false;
    isBannerAdShowing = false;
    ++bannerRetryAttempt;
    // The count was raised first, so the first failure waits 2 s, the second 4 s and the third 8
    // s; a successful load sets it back to zero.
    Invoke(kLoadBanner, RetryDelay(bannerRetryAttempt), [this] { LoadBanner(); });
    // A failed first load also ends the automatic show: the retry may load a banner, but
    // OnBannerLoaded will then not show it by itself.
    showBannerOnIntialization = false;
}

void AdController::InitializeMRecAds() {
    const std::string& unit = AdsIds::MRECBannerAdUnitId();
    if (unit.empty()) return;
    engine::Debug::Log("-------- Initializing MRec Banner Ad  --------");
    Listen(MediationAdFormat::MRec, listeners_[static_cast<int>(MediationAdFormat::MRec)]);
    isMRECBannerAdShowing = false;
    // A computed position needs explicit coordinates, so it uses CreateAdViewAt; otherwise the SDK
    // places the view by the named NativeBannerPos.
    if (customMrecPosition) {
        const float density = MediationSdk::ScreenDensity();
        const glm::vec2 at = ComputedMRecPosition(density, static_cast<float>(engine::Screen::width()),
                                                  static_cast<float>(engine::Screen::height()),
                                                  MediationSdk::AdViewHeight(MediationAdFormat::Banner, AdsIds::BannerAdUnitId()));
        MediationSdk::CreateAdViewAt(MediationAdFormat::MRec, unit, at.x, at.y);
    } else {
        MediationSdk::CreateAdView(MediationAdFormat::MRec, unit, NativeBannerPos);
    }
}

// For density 2, a 1080 by 1920 px area and an offset of 70, x is (1080 - 600) * 0.5 / 2 = 120. At
// the top y is 70; at the bottom it is (1920 - 500) / 2 - 70 = 640. With
// useBannerHeightForMrecOffset and a 50 dp banner the offset becomes 65 instead.
glm::vec2 AdController::ComputedMRecPosition(float density, float safeWidthPx, float safeHeightPx,
                                             float bannerHeightDp) const {
    // Both axes divide by the density, so zero or a negative value is replaced by 1.
    if (density <= 0.0f) density = 1.0f;
    const float banner = bannerHeightDp == 0.0f ? 60.0f : bannerHeightDp;
    const float offset = useBannerHeightForMrecOffset ? 1.3f * banner : mrecOffset;
    // The rectangle is 300 by 250 units; its size is scaled to pixels to match the area, and the
    // result is divided back into units.
    const float x = (safeWidthPx - 300.0f * density) * 0.5f / density;
    const float y = MrecPosition == CustomMrecPos::Top ? offset : (safeHeightPx - 250.0f * density) / density - offset;
    return {x, y};
}

void AdController::ShowMRec(const std::string& placement) {
    const std::string& unit = AdsIds::MRECBannerAdUnitId();
    if (unit.empty()) return;
    // Both flags describe a pending ad from here: OnMRecLoaded swaps them, and OnMRecLoadFailed
    // clears the two.
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    engine::Debug::LogWarning("$$Tag: Showing MRec ");
    MediationSdk::ShowAdView(MediationAdFormat::MRec, unit, placement);
}

void AdController::HideMRec() {
    isMRECBannerAdShowing = false;
    MediationSdk::HideAdView(MediationAdFormat::MRec, AdsIds::MRECBannerAdUnitId());
}

void AdController::OnMRecLoaded() {
    ReportKind(BannerAdTypes::NATIVE);
    engine::Debug::Log("-------- MRec ad loaded --------");
    isMRECBannerAdisbeingLoaded = false;
    isMRECBannerAdShowing = true;
    mRecRetryAttempt = 0;
}

void AdController::OnMRecLoadFailed(const std::string& code) {
    engine::Debug::Log("-------- MRec ad failed to load with error code: " + code + " --------");
    // With the loading flag down, IsMRecBannerAdAvailable can be true again, so a caller may try
    // another show; no retry is scheduled here.
    isMRECBannerAdisbeingLoaded = false;
    isMRECBannerAdShowing = false;
    ++mRecRetryAttempt;
}
