bike_bench(bench_queries ${CMAKE_CURRENT_LIST_DIR}/queries_bench.cpp bench_support bike_game bike_riding platform_physics
           platform_camera platform_core PkgConfig::BULLET)
