# Assembles the demo CD (cmake -P). Inputs: TOOL (zumbel-cd), GEN (demo_gen), SRC (demo/),
# OUT (the CD's directory, rebuilt from scratch), WORK (scratch), ZIP (the archiver, may be
# empty: the ZIP archives are then left out; the ARJ ones demo_gen packs), DOS_TOOLS (drive Z:'s XCOPY.EXE, ARJ.EXE and
# PKUNZIP.EXE, which the CD carries as its install tools).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "demo CD: failed (${rc}): ${cmd}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT} ${WORK})
file(MAKE_DIRECTORY ${OUT}/DATOS ${OUT}/imagenes ${WORK})

# Pictures, icons and sounds, drawn and synthesized.
run(${GEN} ${WORK})
foreach(n RANGE 0 9)
  run(${TOOL} pcx ${WORK}/fondos/zumbel0${n}.png -o ${OUT}/zumbel0${n}.PCX --max-index 239 --zero-black)
endforeach()
file(GLOB pictures ${WORK}/imagenes/*.png)
foreach(png ${pictures})
  get_filename_component(name ${png} NAME)
  string(REGEX MATCH "^([A-Z0-9_]+)\\.(16|256)\\.png$" ok ${name})
  run(${TOOL} pcx ${png} -o ${OUT}/imagenes/${CMAKE_MATCH_1}.pcx --colors ${CMAKE_MATCH_2})
endforeach()
run(${TOOL} pcx ${WORK}/zumbel.cr1.png -o ${OUT}/zumbel.cr1)
file(COPY_FILE ${WORK}/ZUMBEL.cr2.wav ${OUT}/ZUMBEL.cr2)
run(${TOOL} icons ${WORK}/iconos -o ${OUT}/ZUMBEL2.IMG)
file(STRINGS ${WORK}/sonidos/ORDEN.TXT names)
set(effects)
foreach(name ${names})
  list(APPEND effects ${WORK}/sonidos/${name})
endforeach()
run(${TOOL} sndbank ${effects} -o ${OUT}/ZUMBEL.SND)

# Catalogs.
file(GLOB catalogs ${SRC}/catalogos/*.json)
foreach(json ${catalogs})
  get_filename_component(name ${json} NAME_WE)
  run(${TOOL} catalog build ${json} -o ${OUT}/DATOS/${name}.dat)
endforeach()

# The programs' directories, as they stand (executable bits kept), and the DOS programs.
file(GLOB tree ${SRC}/cd/* ${WORK}/programas/*)
file(COPY ${tree} DESTINATION ${OUT})

# The install tools: the very files of drive Z:, under the names the CD has always used.
file(MAKE_DIRECTORY ${OUT}/zumbel/compress)
foreach(pair "XCOPY.EXE=xcopy" "ARJ.EXE=ARJ" "PKUNZIP.EXE=PKUNZIP")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(NOT EXISTS ${DOS_TOOLS}/${from})
    message(FATAL_ERROR "demo CD: ${DOS_TOOLS}/${from} is missing")
  endif()
  file(COPY_FILE ${DOS_TOOLS}/${from} ${OUT}/zumbel/compress/${to})
  file(CHMOD ${OUT}/zumbel/compress/${to} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
# PKUNZIP's unpacker, the program beside drive Z:'s tools.
file(COPY_FILE ${DOS_TOOLS}/../zumbel-unpack ${OUT}/zumbel/compress/zumbel-unpack)
file(CHMOD ${OUT}/zumbel/compress/zumbel-unpack PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Archives: archivos/<directory on the CD>/<NAME.ZIP or NAME.ARJ>/ holds what goes inside.
file(GLOB_RECURSE members LIST_DIRECTORIES true ${SRC}/archivos/*)
foreach(dir ${members})
  if(IS_DIRECTORY ${dir} AND dir MATCHES "\\.(ZIP|ARJ)$")
    file(RELATIVE_PATH rel ${SRC}/archivos ${dir})
    set(archive ${OUT}/${rel})
    get_filename_component(parent ${archive} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(dir MATCHES "ZIP$" AND ZIP)
      execute_process(COMMAND ${ZIP} -q -r -X ${archive} . WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
    elseif(dir MATCHES "ARJ$")
      execute_process(COMMAND ${GEN} --arj ${archive} ${dir} RESULT_VARIABLE rc)
    else()
      message(WARNING "demo CD: ${rel} left out (no archiver)")
      set(rc 0)
    endif()
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "demo CD: could not make ${rel}")
    endif()
  endif()
endforeach()
