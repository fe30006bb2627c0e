#pragma once
// Kinds of banner view; NATIVE is the medium rectangle (defined beside the analytics that
// reports them).
#include "services/AdKinds.h"
