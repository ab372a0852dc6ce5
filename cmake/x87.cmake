# 32-bit x86 Linux computing floats as the product does: x87 maths, no SSE,
# the processor the 32-bit Windows compiler targets by default. Like the
# product, frame pointers are kept and the code is not position-independent,
# so the same registers are free and values are rounded where they are in the
# product. Its programs run under qemu-i386, which needs no 32-bit support
# from the kernel.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(x87_flags "-m32 -march=pentiumpro -mfpmath=387 -mno-sse -fno-omit-frame-pointer -fno-pie")
set(CMAKE_C_FLAGS_INIT "${x87_flags}")
set(CMAKE_CXX_FLAGS_INIT "${x87_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -no-pie")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L /)
