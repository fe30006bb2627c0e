/*
 * OfferAd passes the caller's reward to the ad, and Run carries out the protection as a coroutine.
 * Run keeps references to `isOn` and its own object across the wait, so both must outlive it.
 */
#include "game/CrashProtection.h"

#include <utility>

#include "ads/AdsManager.h"
#include "game/GameManagerLog.h"
#include "game/UIManager.h"
#include "platform/anim/Tween.h"
#include "platform/core/Ref.h"
#include "platform/core/Shown.h"
#include "platform/ui/Image.h"

namespace {

// Counts the protection fill down with the protection, in scaled time.
void RunFill(const engine::Ref<engine::Image>& timer, engine::Component& owner, float seconds) {
    if (!timer) return;
    // The tween's functions hold this copy and test it at each call, as the image may go before
    // the countdown ends.
    engine::Ref<engine::Image> fill = timer;
    fill->SetFillAmount(1.0f);
    engine::Tween::To(
        owner, [fill] { return fill ? fill->fillAmount() : 0.0f; },
        [fill](float v) {
            if (fill) fill->SetFillAmount(v);
        },
        0.0f, seconds);
}

}  // namespace

void CrashProtection::OfferAd(engine::Component& owner, std::function<void()> grant) {
    if (!AdsManager::instance) {
        GameManagerWarning("no ad facade for the protection ad");
        return;
    }
    engine::Ref<engine::Component> self(owner);
    AdsManager::instance->ShowRewardedAd("protec_2min", [self, grant = std::move(grant)] {
        if (self) grant();
    });
}

engine::Routine CrashProtection::Run(engine::Component& owner, bool& isOn, float seconds) {
    const int run = ++latest_;
    engine::Tween::KillAll(owner);
    if (UIManager* ui = UIManager::Instance.get()) {
        engine::SetShown(ui->ProtectionActive, true);
        engine::SetShown(ui->ProtectionButton, false);
        RunFill(ui->ProtectionTimer, owner, seconds);
    }
    isOn = true;
    co_await engine::WaitForSeconds(seconds);
    // Of runs started at 0 s and 100 s, each 120 s long, the first wakes at 120 s, finds a newer
    // number and leaves everything on until 220 s.
    if (run != latest_) co_return;
    if (UIManager* ui = UIManager::Instance.get()) {
        engine::SetShown(ui->ProtectionActive, false);
        engine::SetShown(ui->ProtectionButton, true);
    }
    isOn = false;
}
