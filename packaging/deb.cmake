# `cpack -G DEB` in the build folder: a Debian package of the installation. The libraries the
# programs link come from dpkg-shlibdeps; what Qt loads at run time as a plug-in cannot be seen
# there and is named by hand: the SQLite driver of the saved searches.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "virelo")
set(CPACK_PACKAGE_VENDOR "Virelo-Projekt")
set(CPACK_PACKAGE_CONTACT "Virelo-Projekt <kontakt@virelo.de>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.virelo.de")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Blitzschnelle Suche bei eBay")
set(CPACK_PACKAGE_DESCRIPTION
    "Virelo durchsucht die eBay-Marktplätze mit einer ausführlichen Suchmaske, Tippfehlersuche,\n"
    "Suchbegriffs-Assistent, gespeicherten Suchen und einer Ergebnisliste mit Countdown.\n"
    "Dazu virelo-cli (dieselbe Suche ohne Fenster) und virelo-sandbox (ein lokaler,\n"
    "eBay-kompatibler Dienst zum Ausprobieren ohne eBay-Zugangsdaten).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
include(CPack)
