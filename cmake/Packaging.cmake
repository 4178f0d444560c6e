# `make package` in the build directory: a Debian package of everything the
# install rules put in place. Its library dependencies come from
# dpkg-shlibdeps; the Qt platform plugin, loaded at run time, is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnel developers")
set(CPACK_PACKAGE_CONTACT "Tarnel developers <tarnel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "linear programming tool with a modelling wizard")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no symbols (Debian policy; lintian checks it).
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnel developers <tarnel@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tarnel/tarnel")
# CPack puts the summary above this text and indents each line as a Debian
# extended description; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarnel enters a linear program of up to 1000 variables and 1000
constraints through a three-page wizard, solves it with the two-phase
simplex method and shows the written-out model with its outcome. Models
are saved in .lpd files; reports can be printed or exported as PDF and
text. The program's texts are in Simplified Chinese. tarnel-cli solves
saved models on the command line.

License: GPL-3.0-or-later.")
include(CPack)
