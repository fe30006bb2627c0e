#pragma once
// The part of a bike's engine sound that the sound switch reaches: its audio source. The
// engine sound component derives from this, so the switchboard needs nothing of the bike.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class EngineSoundSwitch : public engine::Component {
public:
    // The engine's audio source, or null before it has one.
    virtual engine::AudioSource* EngineSource() const = 0;
};
