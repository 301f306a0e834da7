# Installs the build into a temporary prefix and checks the installed files: the programs, the
# delivered document where the installed program looks for it (../share/horalis beside bin/),
# the desktop entry and the icon, and nothing else.
# Arguments: DOSSIER_CONSTRUCTION, AVEC_HORALIS (0/1), AVEC_CLI (0/1).
set(prefixe ${DOSSIER_CONSTRUCTION}/installation-verifiee)
file(REMOVE_RECURSE ${prefixe})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${DOSSIER_CONSTRUCTION} --prefix ${prefixe}
  RESULT_VARIABLE resultat OUTPUT_QUIET)
if(NOT resultat EQUAL 0)
  message(FATAL_ERROR "cmake --install a échoué : ${resultat}")
endif()

set(attendus
  share/applications/horalis.desktop
  share/horalis/preferences_defaut.json
  share/icons/hicolor/scalable/apps/horalis.svg)
if(AVEC_HORALIS)
  list(APPEND attendus bin/horalis)
endif()
if(AVEC_CLI)
  list(APPEND attendus bin/horalis-cli)
endif()
list(SORT attendus)

file(GLOB_RECURSE installes RELATIVE ${prefixe} ${prefixe}/*)
list(SORT installes)
file(REMOVE_RECURSE ${prefixe})
if(NOT installes STREQUAL attendus)
  message(FATAL_ERROR "Fichiers installés : ${installes}\nattendus : ${attendus}")
endif()
