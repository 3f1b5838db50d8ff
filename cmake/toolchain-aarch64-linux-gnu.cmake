# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries
# installed side by side with the host's (multiarch). scripts/build_arm64.sh installs both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# GCC notes on AArch64 that the passing of some pair<float, float> arguments changed in
# GCC 10.1: it concerns linking with code built by older compilers, which we never do.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
# Position-independent code throughout, as on the phone: the Android entry links the
# game's static libraries into a shared library (libmain.so).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Programs (pkg-config, the code generators) are the host's; libraries and headers the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
# Test discovery and ctest run the arm64 binaries under user-mode emulation, with the
# arm64 loader and libraries of the multiarch install.
find_program(TARMAC_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(TARMAC_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TARMAC_QEMU_AARCH64};-L;/")
endif()
