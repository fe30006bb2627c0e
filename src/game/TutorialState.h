#pragma once
// Whether the first-run tutorial is on: the persisted "IsTutorial" flag is set and the ad
// facade that carries it exists (a scene started directly from the command line has none).
bool InTutorial();
