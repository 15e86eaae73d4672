# The system's module folders, in one place: the build (CMakeLists.txt) makes zumbel_modules of
# their sources, and the include check (check_includes.cmake) holds them to the seam. The
# library modules are those that never include the screens (app/).
set(ZUMBEL_MODULE_DIRS app LIBS video xms sound)
set(ZUMBEL_LIBRARY_MODULE_DIRS LIBS video xms sound)
