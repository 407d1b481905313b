# What a release holds, where `cmake --install` puts it and how CPack packs it; the package
# names carry the project version.
#   Windows: xyzwsv.exe, xyzwsv-cli.exe, LIESMICH.txt and, in Lizenzen/, the licence texts of
#            the other projects' code linked into the programs, all in one folder;
#            `cpack --preset windows` packs it as build/windows/xyzwsv-<version>-win64.zip.
#   Linux:   bin/xyzwsv-cli, its helpers libexec/xyzwsv/xyzwsv-scene (scene, with GDAL) and
#            libexec/xyzwsv/xyzwsv-atlas (atlas, with cairo), its manual page share/man/man1/xyzwsv-cli.1.gz and, in
#            share/doc/xyzwsv, the copyright file and the changelog;
#            `cpack --preset native` packs them as a Debian package that lintian accepts.
# The programs' own install rules stand beside their targets (app/, cli/, scene/).
include(GNUInstallDirs)
if(WIN32)
  set(XYZWSV_INSTALL_BINDIR .)
else()
  set(XYZWSV_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}")
endif()
# Where the helper programs go (cli/helper_program.h): programs for xyzwsv-cli, not for the
# user (no manual page).
set(XYZWSV_HELPER_INSTALL_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xyzwsv")

# xyzwsv_install_licence(NAME SOURCE PACKAGE): ships the licence text SOURCE, as this
# machine's Debian package PACKAGE holds it, as Lizenzen/NAME.
function(xyzwsv_install_licence name source package)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The licence text ${source} is missing: install the Debian package "
                        "${package} (scripts/install-deps.sh).")
  endif()
  install(FILES "${source}" DESTINATION Lizenzen RENAME "${name}")
endfunction()

if(WIN32)
  # The readme with Windows line ends and a UTF-8 byte order mark, so that every Windows
  # editor, old Notepad too, shows its umlauts.
  set(readme "${PROJECT_BINARY_DIR}/packaging/LIESMICH.txt")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/LIESMICH.txt.in" "${readme}.lf" @ONLY)
  file(READ "${readme}.lf" text)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 byte_order_mark)
  file(WRITE "${readme}.bom" "${byte_order_mark}${text}")
  file(COPY_FILE "${readme}.bom" "${readme}" ONLY_IF_DIFFERENT)
  install(FILES "${readme}" DESTINATION .)

  # Every .exe is linked statically (see the toolchain file), so it holds code of: mimalloc;
  # GCC's runtime libraries libstdc++ and libgcc (GPL 3 with the GCC Runtime Library
  # Exception, whose text the GCC copyright file includes); and the mingw-w64 runtime (start-up
  # code, libmingwex, winpthreads). The DLLs they import are Windows' own (kernel32, msvcrt,
  # advapi32, shell32; user32, gdi32, comctl32, ole32). The texts are Debian's copyright
  # files of the packages that provide those libraries.
  if(XYZWSV_USE_MIMALLOC)
    file(GLOB mimalloc_copyright /usr/share/doc/libmimalloc*/copyright)
    list(APPEND mimalloc_copyright /usr/share/doc/libmimalloc2.0/copyright)
    list(GET mimalloc_copyright 0 mimalloc_copyright)
    xyzwsv_install_licence(mimalloc.txt "${mimalloc_copyright}" libmimalloc-dev)
  endif()
  xyzwsv_install_licence(gcc-laufzeitbibliotheken.txt
                         /usr/share/doc/gcc-mingw-w64-base/copyright gcc-mingw-w64-base)
  xyzwsv_install_licence(GPL-3.txt /usr/share/common-licenses/GPL-3 base-files)
  xyzwsv_install_licence(mingw-w64.txt /usr/share/doc/mingw-w64-x86-64-dev/copyright
                         mingw-w64-x86-64-dev)
endif()

# What the Debian package says of its licence and who maintains it; set both at release.
set(XYZWSV_LICENCE "Alle Rechte vorbehalten; eine Lizenz ist nicht erteilt."
    CACHE STRING "The licence of xyzwsv, as the Debian package's copyright file names it")
# The copyright notice of the program: the owners' placeholder until they set their own
# (year and holder; Debian's tools look for a year beside the word Copyright).
set(XYZWSV_COPYRIGHT "2026 die Entwickler von xyzwsv (the xyzwsv authors)"
    CACHE STRING "Year and holder of xyzwsv's copyright, as the package's copyright file names them")
set(XYZWSV_PACKAGE_MAINTAINER "Die Entwickler von xyzwsv <xyzwsv@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <e-mail>")

# The Debian package's documentation, as Debian's policy wants it: the copyright file
# (the project's licence, and the CIE as the source of the locus table), a changelog and
# the manual page compressed with gzip -9n (no name, no time stamp: the same bytes on every
# build).
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  find_program(XYZWSV_GZIP gzip REQUIRED)
  set(docdir "${CMAKE_INSTALL_DATADIR}/doc/xyzwsv")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in"
                 "${PROJECT_BINARY_DIR}/packaging/copyright" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/packaging/copyright" DESTINATION "${docdir}")
  string(TIMESTAMP XYZWSV_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in"
                 "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
  execute_process(COMMAND "${XYZWSV_GZIP}" -9nf "${PROJECT_BINARY_DIR}/packaging/changelog"
                  RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the package's changelog")
  endif()
  install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz" DESTINATION "${docdir}")
endif()

set(CPACK_PACKAGE_NAME xyzwsv)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "die Entwickler von xyzwsv")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Farbkennzeichnung nach Zarev: Weiß-, Schwarz- und Vollfarbengehalt aus X, Y, Z")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "xyzwsv-${PROJECT_VERSION}-win64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${XYZWSV_PACKAGE_MAINTAINER}")
  # The text below the summary line, which CPack puts first.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "xyzwsv-cli kennzeichnet eine Farbe aus ihren Normfarbwerten X, Y, Z (CIE 1931,\n"
      "Weißpunkt E): Normfarbwertanteile, farbtongleiche Wellenlänge, Randpunkt,\n"
      "Weiß-, Schwarz- und Vollfarbengehalt nach Zarev, Farbanteile, Farbtonwinkel und\n"
      "Forel-Ule-Klasse. Befehle: report (Bericht zu einer Farbe), reference-tests\n"
      "(Vergleich mit Zarevs Tabellen), batch (CSV-Tabellen von Farben auf allen\n"
      "Kernen, mit --sensor aus Reflexionsgraden von Satellitenbändern), diagram\n"
      "(Normfarbtafel als SVG), spectrum (Farben gemessener Spektren aus CSV- und\n"
      "CGATS-Dateien), colour (Farbe aus ihrer Kennzeichnung), hue-page und atlas\n"
      "(Farbtonseiten und Farbatlas als SVG oder PDF).")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The dependencies (libc, libstdc++, libmimalloc, and libcairo where the build found it for
  # the atlas as PDF) as dpkg-shlibdeps reads them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
