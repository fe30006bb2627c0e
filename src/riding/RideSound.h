#pragma once
// The scene's sound effects the bike triggers: crash, landing scratch, and the music stopping
// when the police catch the rider. The scene's sound switchboard implements it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {

class RideSound : public engine::Component {
public:
    // The newest switchboard; never cleared.
    static inline engine::Ref<RideSound> Current;

    virtual void PlayCrash() = 0;
    virtual void PlayScratch() = 0;
    virtual void StopMusic() = 0;

    static RideSound* Get() { return Current.get(); }
};

}  // namespace TarvelScripts
