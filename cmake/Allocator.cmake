# mimalloc serves every allocation of the program's text and arrays: each executable
# gets the translation unit that routes operator new/delete to it (xyzwsv_link_allocator).
# Natively this is Debian's libmimalloc-dev; for the Windows build the static library
# that scripts/build-mimalloc-mingw.sh cross-compiles (found via CMAKE_PREFIX_PATH).
if(XYZWSV_USE_MIMALLOC)
  find_package(mimalloc REQUIRED)
  if(TARGET mimalloc-static AND (WIN32 OR NOT TARGET mimalloc))
    set(XYZWSV_MIMALLOC_TARGET mimalloc-static)
  else()
    set(XYZWSV_MIMALLOC_TARGET mimalloc)
  endif()
  add_library(xyzwsv_allocator OBJECT "${CMAKE_CURRENT_LIST_DIR}/../app/mimalloc_new_delete.cpp")
  target_link_libraries(xyzwsv_allocator PUBLIC ${XYZWSV_MIMALLOC_TARGET})
  target_compile_definitions(xyzwsv_allocator PUBLIC XYZWSV_USE_MIMALLOC=1)
endif()

function(xyzwsv_link_allocator target)
  if(XYZWSV_USE_MIMALLOC)
    target_link_libraries(${target} PRIVATE xyzwsv_allocator)
  endif()
endfunction()
