#pragma once
// The on-foot world with the game HUD, a scene controller, an ad facade and parked bikes.
#include <functional>
#include <string>
#include <vector>

#include "OnFootFixture.h"
#include "ads/AdsManager.h"
#include "ads/IAdController.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/UIManager.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/prefabs/GameHud.h"
#include "services/LumoRemoteConfig.h"

namespace hudtest {

// Records what the HUD asks of the ad layer; a rewarded ad grants its reward when ready.
class FakeAds : public IAdController {
public:
    bool rewardedReady = true;
    std::vector<std::string> interstitials, rewarded, mrecs;
    int mrecHides = 0;

    bool CheckInterTimer() override { return false; }
    bool IsInterstitialAdAvailable() override { return true; }
    void ShowAd(AdType, const std::string& placement) override { interstitials.push_back(placement); }
    bool IsRewardedAdAvailable() override { return rewardedReady; }
    void ShowRewardedAd(std::function<void()> reward, const std::string& placement) override {
        rewarded.push_back(placement);
        if (reward) reward();
    }
    void ShowBannerAd(BannerAdTypes, const std::string& placement) override { mrecs.push_back(placement); }
    void HideBannerAd(BannerAdTypes) override { ++mrecHides; }
    void LoadAd(AdType) override {}
};

struct BikeSpec {
    int id = 3;
    int price = 100;
    bool unlocked = false;  // free in the scene
};

class HudFixture : public onfoottest::OnFootFixture {
protected:
    HudFixture() {
        services::LumoRemoteConfig::ResetToDefaults();
        IAdController::current = nullptr;
        hud_ = scenes::BuildGameHud();
        game_ = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        walker_ = &Spawn();
    }
    ~HudFixture() override {
        IAdController::current = nullptr;
        services::LumoRemoteConfig::ResetToDefaults();
    }

    UIManager& ui() { return *hud_.ui; }

    // A facade, and a controller unless the test wants none.
    void Ads(bool withController = true) {
        engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        if (withController) {
            ads_ = engine::GameObject::Create("AdController")->AddComponent<FakeAds>();
            IAdController::current = ads_;
        }
        Run(0.05);
    }

    // A parked bike far from the player: a trigger, the bike model (child 0), the lock marker
    // (child 1), and templates for the ridden copy and the minimap marker.
    BikePlaceholder& Park(const BikeSpec& spec, glm::vec3 position = {30.0f, 0.0f, 0.0f}) {
        engine::GameObject* go = engine::GameObject::Create("BikePlaceholder");
        go->transform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        engine::GameObject* model = engine::GameObject::Create("Bike", &go->transform());
        engine::GameObject::Create("Lock", &go->transform());
        auto* placeholder = go->AddComponent<BikePlaceholder>();
        placeholder->BikeRefID = spec.id;
        placeholder->BikeName = "Bike " + std::to_string(spec.id);
        placeholder->BikePrice = spec.price;
        placeholder->IsBikeUnlocked = spec.unlocked;
        placeholder->BikeRef = model;
        placeholder->MinimapMarker = {"Marker", [](engine::GameObject&) {}};
        placeholder->BikeOrignal = {"RiddenBike", [](engine::GameObject& root) { root.tag = "Player"; }};
        Run(0.05);
        return *placeholder;
    }

    // The placeholder as the physics engine calls it when the on-foot character walks in.
    void WalkIn(BikePlaceholder& p) { p.OnTriggerEnter(*walker_->GetComponent<engine::CharacterController>()); }
    void WalkOut(BikePlaceholder& p) { p.OnTriggerExit(*walker_->GetComponent<engine::CharacterController>()); }

    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    static bool LockShown(BikePlaceholder& p) { return p.transform().GetChild(1)->gameObject().activeSelf(); }

    scenes::GameHud hud_;
    GameManager* game_ = nullptr;
    OnFootController* walker_ = nullptr;
    FakeAds* ads_ = nullptr;
};

}  // namespace hudtest
