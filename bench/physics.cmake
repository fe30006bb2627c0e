bike_bench(bench_physics ${CMAKE_CURRENT_SOURCE_DIR}/physics_bench.cpp platform_physics PkgConfig::BULLET)
target_include_directories(bench_physics PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
