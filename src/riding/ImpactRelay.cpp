/*
 * Sorts each new wheel contact in a fixed order: police first, so landing on a police car still
 * counts as police contact, then landings, then the rest, which goes to the rider state.
 */
#include "riding/ImpactRelay.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "riding/MotoStatus.h"
#include "riding/StuntsHandler.h"

namespace TarvelScripts {

bool ImpactRelay::IsLanding(const engine::Collision& collision) {
    if (collision.contacts.empty()) return false;
    float up = 0.0f;
    for (const engine::ContactPoint& point : collision.contacts) up += point.normal.y;
    // The normals are averaged, so up parts of 1.0 and 0.4 give 0.7, a landing, while 1.0 and 0.2
    // give 0.6, an impact.
    return up / static_cast<float>(collision.contacts.size()) > kLandingNormalUp;
}

void ImpactRelay::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && collision.collider->CompareTag("Police")) {
        if (StuntsHandler* rules = stunts.get()) rules->PoliceContact();
        return;
    }
    if (IsLanding(collision)) return;
    if (MotoStatus* target = status.get()) target->OnCollisionEnter(collision);
}

}  // namespace TarvelScripts
