file(GLOB_RECURSE TARMAC_GAME_SRCS CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/vehicle/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/menus/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/ads/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/remote/*.cpp")
add_library(tarmac_game STATIC ${TARMAC_GAME_SRCS})
target_include_directories(tarmac_game PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(tarmac_game PUBLIC tarmac_core OpenSSL::Crypto nlohmann_json::nlohmann_json tarmac_storage tarmac_input tarmac_ui tarmac_audio tarmac_traffic tarmac_physics tarmac_vehicle tarmac_render)
