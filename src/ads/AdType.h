#pragma once
// Kinds of advertisement the controller loads and shows.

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
