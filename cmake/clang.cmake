# The clang build: pass -DCMAKE_TOOLCHAIN_FILE=cmake/clang.cmake to a fresh build folder
# (scripts/build-clang does). Everything else, warnings as errors included, stays as for GCC.
set(CMAKE_CXX_COMPILER clang++)
