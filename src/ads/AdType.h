#pragma once
// Kinds of advertisement the controller loads and shows (defined beside the analytics that
// reports them).
#include "services/AdKinds.h"
