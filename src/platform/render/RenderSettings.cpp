/*
 * Puts the scene-wide render settings back to their starting values. The settings are copied once
 * at program start, and Reset assigns that copy back; a new setting has to be added to both the
 * snapshot and Reset, or it keeps its last value.
 */
#include "platform/render/RenderSettings.h"

namespace engine {

namespace {
// The statics are constant-initialised, so this copy taken during dynamic initialisation
// holds the defaults written in the header.
struct Snapshot {
    bool shadows = RenderSettings::shadows;
    int shadowMapSize = RenderSettings::shadowMapSize;
    float shadowDistance = RenderSettings::shadowDistance;
    Color fogColor = RenderSettings::fogColor;
    float fogDensity = RenderSettings::fogDensity;
    Color skyTop = RenderSettings::skyTop;
    Color skyHorizon = RenderSettings::skyHorizon;
    Color groundAmbient = RenderSettings::groundAmbient;
    float ambientIntensity = RenderSettings::ambientIntensity;
    int antiAliasing = RenderSettings::antiAliasing;
};
// Const, so repeated resets restore the same values whatever scenes have written since.
const Snapshot defaults;
}  // namespace

void RenderSettings::Reset() {
    shadows = defaults.shadows;
    shadowMapSize = defaults.shadowMapSize;
    shadowDistance = defaults.shadowDistance;
    fogColor = defaults.fogColor;
    fogDensity = defaults.fogDensity;
    skyTop = defaults.skyTop;
    skyHorizon = defaults.skyHorizon;
    groundAmbient = defaults.groundAmbient;
    ambientIntensity = defaults.ambientIntensity;
    antiAliasing = defaults.antiAliasing;
}

}  // namespace engine
