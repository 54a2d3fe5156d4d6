# Prints the size of each built program, so a build shows what an owner downloads.
foreach(file IN LISTS FILES)
  file(SIZE ${file} size)
  math(EXPR kib "(${size} + 1023) / 1024")
  get_filename_component(name ${file} NAME)
  message("${name}: ${size} bytes (${kib} KiB)")
endforeach()
