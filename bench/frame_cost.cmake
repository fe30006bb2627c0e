# Helpers the paired benchmarks share: the Bullet mirror, the ridden-scene harness, spawning.
add_library(bench_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/support/BulletMirror.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/SceneHarness.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/Spawn.cpp)
target_include_directories(bench_support PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bench_support PUBLIC PkgConfig::BULLET PRIVATE bike_scenes bike_game bike_riding platform_app platform_physics platform_render
                      platform_input platform_ui platform_camera platform_anim platform_audio platform_store)

bike_bench(bench_frame_cost ${CMAKE_CURRENT_LIST_DIR}/frame_cost_bench.cpp bench_support platform_core)

# The bare window is the floor the game's start-up is measured against; not a bench_ program itself.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(bare_window PRIVATE SDL2::SDL2 PkgConfig::EPOXY)
bike_bench(bench_start_up ${CMAKE_CURRENT_LIST_DIR}/start_up_bench.cpp bench_support nlohmann_json::nlohmann_json)
target_compile_definitions(bench_start_up PRIVATE BIKEGAME_EXE="$<TARGET_FILE:bikegame>"
                           BARE_WINDOW_EXE="$<TARGET_FILE:bare_window>")
add_dependencies(bench_start_up bikegame bare_window)

bike_bench(bench_render_stats ${CMAKE_CURRENT_LIST_DIR}/render_stats_bench.cpp bench_support platform_render)
