#pragma once
// Kinds of banner view; NATIVE is the medium rectangle.

enum class BannerAdTypes {
    BANNER = 0,
    ADAPTIVE = 1,
    NATIVE = 2,
    IDLE_NATIVE = 3,
};
