/*
 * Tests how a parked bike's trigger drives the offer made to a character on foot. Walking in
 * publishes the placeholder in game_->bikePlaceholder and shows either the get-on or the unlock
 * button; walking out takes back only that placeholder's own offer. The last cases cover which
 * stored values unlock a bike and how long its minimap marker lives.
 */
#include <optional>

#include "HudFixture.h"

namespace hudtest {
namespace {

using Placeholders = HudFixture;

TEST_F(Placeholders, OnFootCharacterGetsTheOfferOfItsBikeAndLosesItOnLeaving) {
    struct Case {
        bool unlocked;
        bool getOn, unlock;
    };
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        BikePlaceholder& bike = Park({.id = 7, .price = 100, .unlocked = c.unlocked});
        WalkIn(bike);
        EXPECT_EQ(Shown(ui().GetonBikeBtn), c.getOn) << c.unlocked;
        EXPECT_EQ(Shown(ui().UnlockBikeBtn), c.unlock) << c.unlocked;
        EXPECT_EQ(game_->bikePlaceholder.get(), &bike);
        WalkOut(bike);
        EXPECT_FALSE(Shown(ui().GetonBikeBtn));
        EXPECT_FALSE(Shown(ui().UnlockBikeBtn));
        EXPECT_EQ(game_->bikePlaceholder.get(), nullptr);
        // Both passes park a bike with id 7, so the first is handed over for destruction before
        // the second is parked.
        engine::Destroy(&bike.gameObject());
    }
}

TEST_F(Placeholders, LeavingOneOfTwoOverlappingTriggersKeepsTheOtherBikesOffer) {
    BikePlaceholder& free = Park({.id = 1, .unlocked = true});
    BikePlaceholder& locked = Park({.id = 2, .unlocked = false});
    WalkIn(free);
    WalkIn(locked);  // the later trigger's offer replaces the first
    EXPECT_FALSE(Shown(ui().GetonBikeBtn));
    EXPECT_TRUE(Shown(ui().UnlockBikeBtn));

    // The offer on show belongs to the other bike by now. An exit that cleared it without
    // comparing placeholders would leave the walker inside the locked bike's trigger with no
    // button.
    WalkOut(free);
    EXPECT_FALSE(Shown(ui().GetonBikeBtn));
    EXPECT_TRUE(Shown(ui().UnlockBikeBtn));
    EXPECT_EQ(game_->bikePlaceholder.get(), &locked);

    WalkOut(locked);
    EXPECT_FALSE(Shown(ui().UnlockBikeBtn));
    EXPECT_EQ(game_->bikePlaceholder.get(), nullptr);
}

TEST_F(Placeholders, RiddenBikeTaggedPlayerIsIgnored) {
    BikePlaceholder& parked = Park({.unlocked = true});
    engine::GameObject* ridden = engine::GameObject::Create("RiddenBike");
    // The tag alone cannot tell the walker from a ridden bike, because both carry it.
    ridden->tag = "Player";
    auto* body = ridden->AddComponent<engine::BoxCollider>();
    parked.OnTriggerEnter(*body);
    EXPECT_FALSE(Shown(ui().GetonBikeBtn));
    EXPECT_EQ(game_->bikePlaceholder.get(), nullptr);

    WalkIn(parked);
    parked.OnTriggerExit(*body);  // riding out of another trigger keeps the walker's offer
    EXPECT_TRUE(Shown(ui().GetonBikeBtn));
    EXPECT_EQ(game_->bikePlaceholder.get(), &parked);
}

TEST_F(Placeholders, RealTriggerSeesTheCharacterWalkIn) {
    // Parked right where the walker stands, so the overlap is found by the running engine and not
    // reported by a direct call.
    BikePlaceholder& bike = Park({.unlocked = false}, walker_->transform().position());
    Run(0.2);
    EXPECT_TRUE(Shown(ui().UnlockBikeBtn));
    EXPECT_EQ(game_->bikePlaceholder.get(), &bike);
}

TEST_F(Placeholders, StoredUnlockCountsOnlyWhenExactlyOne) {
    struct Case {
        std::optional<int> stored;
        bool sceneUnlocked, unlocked;
    };
    // Only a stored 1 changes anything: it turns a locked scene bike into an unlocked one. A
    // stored 0 does not lock a bike that the scene has unlocked.
    const Case cases[] = {
        {std::nullopt, false, false}, {0, false, false}, {2, false, false}, {-1, false, false},
        {1, false, true},             {0, true, true},   {2, true, true},
    };
    int id = 20;
    for (const Case& c : cases) {
        // The rows use ids 21 to 27, each with its own key, so a value stored for one row cannot
        // reach the next.
        ++id;
        if (c.stored) engine::PlayerPrefs::SetInt(BikePlaceholder::UnlockKey(id), *c.stored);
        BikePlaceholder& bike = Park({.id = id, .unlocked = c.sceneUnlocked});
        EXPECT_EQ(bike.IsBikeUnlocked, c.unlocked) << id;
        EXPECT_EQ(LockShown(bike), !c.unlocked) << id;
    }
    // The key names saved data, so another format would lose the unlocks players already have.
    EXPECT_EQ(BikePlaceholder::UnlockKey(3), "Bike_3_Unlocked");
}

TEST_F(Placeholders, MinimapMarkerLivesWhileParkedAndIsNeverTheLockMarker) {
    engine::GameObject* go = engine::GameObject::Create("BikePlaceholder");
    // Kept inactive until the child and MinimapMarker are in place, so that the component starts
    // with both present.
    go->SetActive(false);
    engine::GameObject::Create("Bike", &go->transform());
    auto* bike = go->AddComponent<BikePlaceholder>();
    bike->MinimapMarker = {"Marker", [](engine::GameObject&) {}};
    go->SetActive(true);  // the marker copy becomes child 1 before start looks for a lock marker
    Run(0.05);
    ASSERT_TRUE(bike->minimap);
    EXPECT_TRUE(bike->minimap->activeSelf());
    EXPECT_EQ(&bike->minimap->transform().parent()->gameObject(), go);

    // A Ref reads as null once its object is destroyed, so the last check proves that the marker
    // is gone and not just hidden.
    engine::Ref<engine::GameObject> marker = bike->minimap;
    go->SetActive(false);
    Run(0.05);
    EXPECT_FALSE(marker);
}

}  // namespace
}  // namespace hudtest
