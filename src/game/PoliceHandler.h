#pragma once
// The city's police chase. So far only the calls the bike makes: a violation starts a chase,
// a contact with the car ends it.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class PoliceHandler : public engine::Component {
public:
    engine::Ref<engine::Transform> Target;  // The chased object's transform
    bool isChasing = false;                 // A chase is running

    // Ignored while a chase runs.
    virtual void StartChase(engine::GameObject& target, std::string_view violation);
    virtual void StopChase(bool playerSurvived);
};
