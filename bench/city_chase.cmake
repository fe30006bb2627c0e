bike_bench(bench_city_chase ${CMAKE_CURRENT_LIST_DIR}/city_chase_bench.cpp bike_scenes bike_ai bike_riding bike_game
           bike_ads platform_physics platform_input platform_ui platform_camera platform_anim platform_store
           PkgConfig::BULLET)
