# Every dependency comes from a Debian package installed by scripts/setup.

# Qml for the view models' QML module, which needs no GUI.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Concurrent Network Qml)
if(KELVARIN_BUILD_APP)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets Quick QuickControls2 OpenGL LinguistTools)
  qt_standard_project_setup()
endif()

find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(RapidJSON REQUIRED)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(asio INTERFACE)
target_include_directories(asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
# Asio picks std::aligned_alloc or operator new by what the including file saw before it, so
# two files could allocate and free one handler's memory by different means; one choice for all.
target_compile_definitions(asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_DISABLE_STD_ALIGNED_ALLOC)
if(KELVARIN_SANITIZE STREQUAL "thread")
  # Asio's reference counts and fenced blocks use std::atomic_thread_fence, which GCC
  # warns about under ThreadSanitizer; its mutex-based scheduler orders our handlers anyway.
  target_compile_options(asio INTERFACE -Wno-tsan)
endif()

if(KELVARIN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()
if(KELVARIN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
