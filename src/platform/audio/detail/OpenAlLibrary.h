#pragma once
// OpenAL is loaded when a sound device is first opened, not when the game starts: runs that
// play no sound (headless runs, most tests) never load it, and a windowed run loads it on the
// thread that opens the device, away from the first frame.
#include <string>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace engine::openal {

#define BIKE_OPENAL_FUNCTIONS(X)                                                                                  \
    X(alcOpenDevice) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext) X(alcMakeContextCurrent)          \
    X(alcGetIntegerv) X(alcGetProcAddress) X(alcIsExtensionPresent) X(alIsExtensionPresent) X(alDistanceModel)    \
    X(alListenerf) X(alListener3f) X(alListenerfv) X(alGetError) X(alGenBuffers) X(alDeleteBuffers)               \
    X(alBufferData) X(alGenSources) X(alDeleteSources) X(alSourcef) X(alSourcei) X(alSource3f) X(alSourcePlay)    \
    X(alSourceStop)

struct Api {
#define BIKE_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
    BIKE_OPENAL_FUNCTIONS(BIKE_OPENAL_POINTER)
#undef BIKE_OPENAL_POINTER
};

// The library's functions, loaded on the first call (from any thread) and kept for the
// process. Null, with the reason in `error`, when the library or one of them is missing.
const Api* Load(std::string& error);

}  // namespace engine::openal
