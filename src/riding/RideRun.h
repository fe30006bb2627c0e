#pragma once
// What the bike asks of the run it rides in: whether the run is over, whether it is the city
// run (crashes throw the rider off, violations call the police), crash protection, failing the
// run and the stunt bests. The game scene's controller implements it; a bare test ground has
// none and the bike rides without run rules.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "riding/FailScenario.h"

namespace TarvelScripts {

class RideRun : public engine::Component {
public:
    // The newest run controller; never cleared, so the next scene's controller takes over.
    static inline engine::Ref<RideRun> Current;

    // The run has failed; nothing of the bike brings it back.
    virtual bool RunOver() const = 0;
    // The city run, where a crash throws the rider off and violations start a chase.
    virtual bool InCity() const = 0;
    // Bought crash protection is running.
    virtual bool ProtectionOn() const = 0;
    // Ends the run with its result panel; only the first call acts.
    virtual void FailRun(FailScenario scenario) = 0;
    // A traffic violation by `bike`: starts a police chase in the city (repeats are ignored),
    // nothing elsewhere.
    virtual void ReportViolation(engine::GameObject& bike, std::string_view violation) = 0;
    // The police car touched the bike: the chase ends, the player did not get away.
    virtual void CaughtByPolice() = 0;
    // A stunt ended safely after `seconds` (s) and paid `paid` cash: the run's bests follow.
    virtual void StuntFinished(float seconds, int paid) = 0;

    // The current run, or null.
    static RideRun* Get() { return Current.get(); }
    // Whether the current run, if any, has failed.
    static bool CurrentRunOver() {
        RideRun* run = Get();
        return run && run->RunOver();
    }
};

}  // namespace TarvelScripts
