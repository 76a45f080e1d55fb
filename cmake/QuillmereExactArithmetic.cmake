# SPDX-License-Identifier: MIT
# The engine's results must be the same bits on every machine and under the
# compiler and flags a user may choose (clang, -O3, -march=native in
# CMAKE_CXX_FLAGS): its targets carry the options that keep floating point
# exact themselves, after the user's flags on the command line, and pass them
# on to whatever compiles their inline code.
#  -ffp-contract=off  no fused multiply-adds (-march=native offers them, and
#                     GCC fuses across statements by default)
#  -fno-fast-math     undoes a -ffast-math among the compile flags: no
#                     reassociation, no assumed absence of infinities
# (-ffast-math on the link line still links code that flushes subnormals to
# zero at start-up: that cannot be undone per target, so it is not supported.)
function(quillmere_exact_arithmetic target)
  target_compile_options(${target} PUBLIC -ffp-contract=off -fno-fast-math)
endfunction()
