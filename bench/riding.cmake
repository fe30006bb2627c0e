bike_bench(bench_riding ${CMAKE_CURRENT_LIST_DIR}/riding_bench.cpp bike_scenes bike_riding bike_game bike_ads
           platform_physics platform_input platform_ui platform_camera platform_store PkgConfig::BULLET)
