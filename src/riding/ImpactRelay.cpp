#include "riding/ImpactRelay.h"

#include "riding/MotoStatus.h"

namespace TarvelScripts {

void ImpactRelay::OnCollisionEnter(const engine::Collision& collision) {
    if (MotoStatus* target = status.get()) target->OnCollisionEnter(collision);
}

}  // namespace TarvelScripts
