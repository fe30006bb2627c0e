bike_bench(bench_frame_loop ${CMAKE_CURRENT_LIST_DIR}/frame_loop_bench.cpp platform_core)
