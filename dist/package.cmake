# The Debian package: `cpack --config <build>/CPackConfig.cmake` after a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (the paths compiled into the programs are the install prefix's).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pairview)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pairview developers")
set(CPACK_PACKAGE_CONTACT "${PAIRVIEW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare two folder trees file by file")
# CPack puts the summary first and indents every line of this text itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pairview pairs every file of one folder tree with every file of the same
name anywhere in another tree and judges each pair by date, size and content
(content comparison may skip byte sequences from an ignore list). The files
that match, or the files that differ, show in two side-by-side lists with a
Russian user interface. pairview-cli runs the same comparison on a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps; the rest is what the window uses at run time:
# Qt's Russian button texts, the Russian date locale (locales-all holds ru_RU.UTF-8 ready made;
# locales alone only offers to generate it), file type names and icons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, locales-all, shared-mime-info, adwaita-icon-theme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "meld")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)
