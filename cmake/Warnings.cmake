function(hockeys_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
    $<$<CONFIG:Debug>:-Werror>)
endfunction()
