#pragma once
// The kinds of advertisement, shared by the ad controller (which shows them) and the analytics
// manager (which reports them); the ad layer sits above this one.

enum class AdType {
    STATIC = 0,
    INTERSTITIAL = 1,
    REWARDED = 2,
    REWARDED_INTERSTITIAL = 3,
    NO_AD = 4,
    OPEN_AD = 5,
    OPEN_AD_MAX = 6,
    INTERSTITIAL_LIMITED = 7,
};

// Kinds of banner view; NATIVE is the medium rectangle.
enum class BannerAdTypes {
    BANNER = 0,
    ADAPTIVE = 1,
    NATIVE = 2,
    IDLE_NATIVE = 3,
};
