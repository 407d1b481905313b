# Results are fixed to the last printed digit, so the compiler must evaluate every
# floating-point expression exactly as written: no contraction into fused multiply-add,
# no reassociation, on every target and every toolchain (the engine refuses to compile
# under reordering maths).
if(MSVC)
  add_compile_options(/W4 /utf-8 /fp:precise /fp:contract-)
else()
  add_compile_options(-Wall -Wextra -ffp-contract=off -finput-charset=UTF-8 -fexec-charset=UTF-8)
endif()
