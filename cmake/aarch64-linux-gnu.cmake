# Cross build for 64-bit ARM with Debian's g++-aarch64-linux-gnu. The arm64 libraries the tests
# need (MPFR, GMP) come from Debian's multiarch packages in /usr/lib/aarch64-linux-gnu; the C and
# C++ libraries of the cross compiler live under /usr/aarch64-linux-gnu, where qemu-user finds
# them too, so that ctest and GoogleTest's discovery run every test program under emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# pkg-config reads the arm64 packages' .pc files and none of the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
