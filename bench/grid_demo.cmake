bike_bench(bench_grid_demo ${CMAKE_CURRENT_LIST_DIR}/grid_demo_bench.cpp bike_grid_demo)
target_include_directories(bench_grid_demo PRIVATE ${PROJECT_SOURCE_DIR}/tests)
