#pragma once
// The flag that a full-screen ad or a system dialog just covered the game, so the next return
// to the foreground shows no app-open ad (read and cleared by the ad controller). It lives here,
// below the ad layer, because the permission request sets it too; the ad layer's shared ad
// state refers to this one.
namespace services {

struct AppResumeFlags {
    static inline bool IsAdWasShowing = false;  // main loop only
};

}  // namespace services
