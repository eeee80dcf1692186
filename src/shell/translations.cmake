# The translations of the desktop application and of the core's messages:
# `cmake --build build --target update_translations` refreshes the .ts files
# from the sources (lupdate); every build compiles them into .qm files
# (lrelease) beside the program, and they install under share/orlisk.
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(ORLISK_TS_FILES
  ${PROJECT_SOURCE_DIR}/resources/translations/orlisk_en.ts
  ${PROJECT_SOURCE_DIR}/resources/translations/orlisk_de.ts)
set_source_files_properties(${ORLISK_TS_FILES} PROPERTIES
  OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/translations)

file(GLOB_RECURSE ORLISK_TRANSLATED_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/shell/*.cpp ${PROJECT_SOURCE_DIR}/src/shell/*.h
  ${PROJECT_SOURCE_DIR}/src/document/*.cpp ${PROJECT_SOURCE_DIR}/src/macros/*.cpp
  ${PROJECT_SOURCE_DIR}/src/rendering/*.cpp ${PROJECT_SOURCE_DIR}/src/job/*.cpp
  ${PROJECT_SOURCE_DIR}/src/batch/*.cpp)
list(FILTER ORLISK_TRANSLATED_SOURCES EXCLUDE REGEX "/tests/")

qt_add_lupdate(orlisk TS_FILES ${ORLISK_TS_FILES} SOURCES ${ORLISK_TRANSLATED_SOURCES}
               OPTIONS -no-obsolete -locations none)
# Where qt_add_lupdate leaves its project, which the catalogue check reuses.
set(ORLISK_LUPDATE_PROJECT ${CMAKE_CURRENT_BINARY_DIR}/.lupdate/orlisk_project.cmake)
qt_add_lrelease(orlisk TS_FILES ${ORLISK_TS_FILES} QM_FILES_OUTPUT_VARIABLE ORLISK_QM_FILES)
install(FILES ${ORLISK_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/orlisk/translations)
