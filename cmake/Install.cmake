# `cmake --install` and the Debian package (`cpack -G DEB`), laid out as a Debian program: the
# programs in bin/, what only they load (the engine, the plug-ins, the outside libraries) in
# lib/<multiarch>/vorna/, the fiscal stand-in's demo fixtures in share/vorna/, the desktop
# entries in share/applications/. Each binary finds its libraries relative to itself, wherever
# the prefix is; the tests and benchmarks are not installed. The ERP's schema and demo scripts
# are built into the engine and need no files.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VORNA_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/vorna)
else()
  set(VORNA_INSTALL_LIBDIR lib/vorna)
endif()
# The programs look for the plug-ins there when they do not run from a build tree.
target_compile_definitions(rtl PRIVATE VORNA_INSTALL_LIBDIR="${VORNA_INSTALL_LIBDIR}")

foreach(t erp-host erp-sql fiscal-ws)
  if(TARGET ${t})
    set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN/../${VORNA_INSTALL_LIBDIR}")
    install(TARGETS ${t} RUNTIME DESTINATION bin)
  endif()
endforeach()
foreach(t vornadb Pastrel DllInscE32 Galdera Tovrine)
  if(TARGET ${t})
    set_target_properties(${t} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${t} LIBRARY DESTINATION ${VORNA_INSTALL_LIBDIR})
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/outside/fiscal_ws/demo/
        DESTINATION share/vorna/fiscal_ws/demo)

# The desktop entries start erp-host by its installed path, known only when installing; each
# install writes its own, so two installs at once never swap them.
if(TARGET erp-host)
  foreach(entry vorna-empresas vorna-tracebeef)
    install(CODE "set(VORNA_BINDIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
      set(VORNA_DESKTOP_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${entry}.desktop\")
      message(STATUS \"Installing: \${VORNA_DESKTOP_FILE}\")
      configure_file(\"${PROJECT_SOURCE_DIR}/host/desktop/${entry}.desktop.in\" \"\${VORNA_DESKTOP_FILE}\" @ONLY)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${VORNA_DESKTOP_FILE}\")")
  endforeach()
endif()

set(CPACK_PACKAGE_NAME vorna)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Vorna <suporte@vorna.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Vorna ERP: company register and Tracebeef links, with their host program")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The dependencies are the packages of the libraries the binaries link, as dpkg-shlibdeps finds
# them; the package's own libraries are found in its staging folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary links but the screens need: the icon theme of the tool-bar pictures (without
# it the buttons show Qt's own fallback pictures instead).
set(CPACK_DEBIAN_PACKAGE_DEPENDS adwaita-icon-theme)
include(CPack)
